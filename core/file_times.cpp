#include "core/file_times.hpp"

#include <chrono>
#include <system_error>

namespace pm::core {

bool setModificationTime(const std::filesystem::path& path, std::int64_t unixNanos) {
    using namespace std::chrono;
    const sys_time<nanoseconds> when{nanoseconds{unixNanos}};
    std::error_code ec;
    std::filesystem::last_write_time(
        path,
        time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(when)), ec);
    return !ec;
}

}  // namespace pm::core
