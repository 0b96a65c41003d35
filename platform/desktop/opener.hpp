#pragma once
// Opens a file or folder in the desktop's default application through xdg-open. The program is
// started with posix_spawn, the path as its one argument and no shell in between, so no
// character of a path is ever read as a command. Finished children are reaped on poll(); a start
// that fails, or an opener that exits with an error, is reported through `onFailure`.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pm::platform::desktop {

class Opener {
  public:
    // `program` is looked up on PATH; tests give one of their own.
    explicit Opener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    // Starts the opener; false (after onFailure) when it cannot be started.
    bool open(const std::filesystem::path& path);
    // Reaps the openers that have finished; call it once a frame.
    void poll();
    [[nodiscard]] std::size_t running() const { return children_.size(); }

    // The path, and why it could not be opened.
    std::function<void(const std::filesystem::path&, const std::string&)> onFailure;

  private:
    struct Child {
        pid_t pid;
        std::filesystem::path path;
    };
    void fail(const std::filesystem::path& path, const std::string& why) const;

    std::string program_;
    std::vector<Child> children_;
};

}  // namespace pm::platform::desktop
