#include "platform/common/file_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pm::platform {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("cannot open the log '" + file.string() + "': " + why);
}

// The log for appending, never through a link (whose target may be any file of the user's) and
// never waiting on a FIFO in its place; a new log is for the user alone whatever the umask.
std::FILE* openForAppending(const std::filesystem::path& file) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
    } else if (errno == EEXIST) {
        fd = ::open(file.c_str(), kFlags);
    }
    // ENXIO: a FIFO that no one reads.
    if (fd < 0)
        fail(file, errno == ELOOP   ? "it is a link"
                   : errno == ENXIO ? "not a regular file"
                                    : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(file, "not a regular file");
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        const int error = errno;
        ::close(fd);
        fail(file, std::strerror(error));
    }
    return f;
}

}  // namespace

FileLog::FileLog(const std::filesystem::path& file, bool echoToStderr)
    : file_(openForAppending(file)), echo_(echoToStderr) {}

FileLog::FileLog() : echo_(true) {}

void FileLog::log(std::string_view line) {
    // A log that fails to write must not take the app down with it: errors are ignored.
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

}  // namespace pm::platform
