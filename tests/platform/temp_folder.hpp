/*
 * Gives a test its own directory for as long as one object lives, with paths inside it built
 * through the `/` operator.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace pm::platform::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        // The process id keeps test programs running side by side apart; the random number
        // separates folders within one process.
        path_ = std::filesystem::temp_directory_path() /
                ("pressmark-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    // A copy would delete the same folder a second time, possibly while the other owner still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken away its own rights on the folder, which would block the removal.
        // Only the top folder's rights are restored.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace pm::platform::test
