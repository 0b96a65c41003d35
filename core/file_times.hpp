#pragma once
// Setting a file's time back, so a file the app rewrites keeps the creation time readers order
// it by (the earlier of its modification and status-change times: see creationTimeUtc).

#include <cstdint>
#include <filesystem>

namespace pm::core {

// Sets the file's modification time to `unixNanos`; false when the system refuses.
[[nodiscard]] bool setModificationTime(const std::filesystem::path& path, std::int64_t unixNanos);

}  // namespace pm::core
