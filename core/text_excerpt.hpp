#pragma once
// Input quoted in a message: short and printable, whatever the input held. A message that
// repeated a damaged file whole would copy megabytes of it into the log on every launch.

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::core {

inline constexpr std::size_t kExcerptBytes = 80;

// `text` in single quotes: at most `maxBytes` of it (never cutting a UTF-8 sequence), control
// bytes and bytes that are not UTF-8 written as \xNN, a quote or backslash escaped, and a cut
// text followed by "... (N bytes)".
[[nodiscard]] std::string quotedExcerpt(std::string_view text,
                                        std::size_t maxBytes = kExcerptBytes);

}  // namespace pm::core
