#include "core/file_times.hpp"

#include <chrono>
#include <system_error>

namespace pm::core {
namespace {

using FileTime = std::filesystem::file_time_type;

// The file clock's time of a system time: exact where the library converts between the two
// (C++20's from_sys); else through both clocks' present, to within the microseconds between
// the two readings, which is all ordering by creation time needs.
template <class Clock>
FileTime fileTimeOf(std::chrono::sys_time<std::chrono::nanoseconds> when) {
    using namespace std::chrono;
    if constexpr (requires { Clock::from_sys(when); }) {
        return time_point_cast<FileTime::duration>(Clock::from_sys(when));
    } else {
        return time_point_cast<FileTime::duration>(Clock::now() + (when - system_clock::now()));
    }
}

}  // namespace

bool setModificationTime(const std::filesystem::path& path, std::int64_t unixNanos) {
    const std::chrono::sys_time<std::chrono::nanoseconds> when{std::chrono::nanoseconds{unixNanos}};
    std::error_code ec;
    std::filesystem::last_write_time(path, fileTimeOf<FileTime::clock>(when), ec);
    return !ec;
}

}  // namespace pm::core
