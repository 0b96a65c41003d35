#pragma once
// An advisory lock held on a file for as long as the object lives (flock, so it is tied to the
// open file and goes with the process however it ends: a crash never leaves a stale lock).
// Locks taken through two FileLock objects exclude each other in one process too.

#include <filesystem>
#include <string>

namespace pm::platform::desktop {

class FileLock {
  public:
    enum class Wait { No, Yes };
    // Creates the lock file when missing (never its folder). Throws std::runtime_error naming the
    // file when it cannot be opened as a regular file: a link, a FIFO or a folder there is
    // refused rather than followed or blocked on.
    explicit FileLock(std::filesystem::path file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock; with Wait::No, false at once when another holder has it.
    bool lock(Wait wait);
    void unlock();
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool held_ = false;
};

// Holds a FileLock for a scope, waiting for it.
class ScopedFileLock {
  public:
    explicit ScopedFileLock(FileLock& lock) : lock_(lock) { lock_.lock(FileLock::Wait::Yes); }
    ~ScopedFileLock() { lock_.unlock(); }
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

  private:
    FileLock& lock_;
};

}  // namespace pm::platform::desktop
