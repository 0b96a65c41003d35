#pragma once
// Small helpers the backup view's files share.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/day_key.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "core/progress_days.hpp"

namespace pm::app::backup {

[[nodiscard]] inline bool isDayKey(std::string_view name) {
    return name.size() == core::kDayKeyLength && core::dayNumberOfKey(name).has_value();
}

// The file byte for byte (a text reader would drop a byte-order mark), refused past `maxBytes`.
[[nodiscard]] inline std::vector<std::uint8_t> bytesOfFile(const std::filesystem::path& path,
                                                           std::uintmax_t maxBytes) {
    if (std::filesystem::file_size(path) > maxBytes)
        throw std::runtime_error("larger than such a file can be");
    return core::readAllBytes(path);
}

// `forms` is a plural text as the catalog gives it for n, with "{n}" to fill in.
[[nodiscard]] inline std::string counted(const std::string& forms, std::size_t n) {
    return core::fillIn(forms, {{"n", std::to_string(n)}});
}

// Files read or written between two drawn frames, so a long backup or restore shows its progress
// and the app stays responsive.
inline constexpr std::size_t kFilesPerFrame = 16;

}  // namespace pm::app::backup
