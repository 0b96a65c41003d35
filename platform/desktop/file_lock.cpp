/*
 * Takes an exclusive flock on a file opened once in the constructor; lock() and unlock() then work
 * on that one descriptor, and held_ records the outcome.
 */
#include "platform/desktop/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pm::platform::desktop {

FileLock::FileLock(std::filesystem::path file) : file_(std::move(file)) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; O_NOFOLLOW: a link is not ours.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the lock file " + file_.string() + ": " +
                                 std::strerror(errno));
    struct stat st {};
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("the lock file " + file_.string() + " is not a regular file");
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool FileLock::lock(Wait wait) {
    // Locks are not counted: after two lock() calls one unlock() releases.
    if (held_) return true;
    int rc = 0;
    // A signal can interrupt the wait, which is then started again.
    do {
        rc = ::flock(fd_, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0));
    } while (rc != 0 && errno == EINTR);
    held_ = rc == 0;
    return held_;
}

void FileLock::unlock() {
    if (!held_) return;
    ::flock(fd_, LOCK_UN);
    held_ = false;
}

}  // namespace pm::platform::desktop
