#include "platform/common/file_log.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pm::platform {

FileLog::FileLog(const std::filesystem::path& file, bool echoToStderr)
    : file_(std::fopen(file.c_str(), "ae")), echo_(echoToStderr) {
    if (!file_)
        throw std::runtime_error("cannot open the log '" + file.string() +
                                 "': " + std::strerror(errno));
}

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
