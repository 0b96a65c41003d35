#pragma once
// A short name for a folder, the same in every run and every build of the program: what keeps
// one data folder's lock socket and reminder schedule apart from another's.

#include <filesystem>
#include <string>

namespace pm::platform::desktop {

// 16 hex digits of a stable hash of the folder's absolute path, with links and "." / ".."
// resolved as far as the folder exists.
[[nodiscard]] std::string folderKey(const std::filesystem::path& folder);
// The folder as folderKey sees it.
[[nodiscard]] std::filesystem::path canonicalFolder(const std::filesystem::path& folder);

}  // namespace pm::platform::desktop
