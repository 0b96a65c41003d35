#pragma once
// CRC-32 as zip files and PNG chunks use it (reflected polynomial 0xEDB88320).

#include <cstdint>
#include <span>

namespace pm::core {

// The CRC of `bytes`, continuing from `crc` (0 to start).
[[nodiscard]] std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace pm::core
