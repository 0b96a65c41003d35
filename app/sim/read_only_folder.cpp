/*
 * Takes the write bits from a folder and finds out by creating a file whether that worked, turning
 * to the immutable flag only if it did not. makeWritable undoes both steps in reverse order.
 */
#include "app/sim/read_only_folder.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pm::app::sim {
namespace {

namespace fs = std::filesystem;

// Sets or clears the immutable flag; false where the file system or the process cannot.
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The current flags are read first, so that the folder's other flags survive the change of
    // this one.
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool takesNewFiles(const fs::path& folder) {
    const fs::path probe = folder / ".probe";
    // O_EXCL makes the open fail on an existing .probe, so a file already there is neither opened
    // nor unlinked.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

void makeReadOnly(const fs::path& folder) {
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (takesNewFiles(folder)) setImmutable(folder, true);
    // This second trial decides the outcome, which is why the result of setImmutable is not looked
    // at.
    if (takesNewFiles(folder))
        throw Skipped("cannot make " + folder.string() + " unwritable on this machine");
}

void makeWritable(const fs::path& folder) noexcept {
    std::error_code ec;
    // The flag goes first, since the permissions of an immutable folder cannot be changed.
    setImmutable(folder, false);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace pm::app::sim
