#pragma once
// One Pressmark per data folder. Each running program keeps the day's total in memory, so two on
// one folder would overwrite each other's counts; the first takes a lock on the folder
// ("pressmark.lock" in it) and any later launch on the same folder finds it taken, writes nothing
// and asks the first, through a local socket named after the folder, to bring its window to the
// front. Another folder (--data-root) gets its own lock and runs side by side.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/desktop/file_lock.hpp"

namespace pm::platform::desktop {

class SingleInstance {
  public:
    enum class Role {
        First,           // this program holds the folder
        AlreadyRunning,  // another program holds it: write nothing
        Unguarded,       // no lock could be taken (see problem()); the program runs unguarded
    };

    explicit SingleInstance(const std::filesystem::path& dataRoot);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    [[nodiscard]] Role role() const { return role_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

    // As the first: `onRaise` runs (on a thread of this object's) whenever a later launch asks
    // for the window. Without a socket the requests are simply not heard; the lock still holds.
    void listen(std::function<void()> onRaise);
    // As a later launch: asks the first program to show its window; false when none answered.
    [[nodiscard]] bool askFirstToRaise() const;

    // The socket's name for a folder: the same folder gives the same name in every program.
    [[nodiscard]] static std::string socketName(const std::filesystem::path& dataRoot);

  private:
    void serve();

    std::string socketName_;
    std::unique_ptr<FileLock> lock_;
    Role role_ = Role::Unguarded;
    std::string problem_;
    std::function<void()> onRaise_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread server_;
};

}  // namespace pm::platform::desktop
