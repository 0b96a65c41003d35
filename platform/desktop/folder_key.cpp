/*
 * Turns a folder into a fixed-length key: the path is first brought to one canonical spelling,
 * then its bytes are hashed and printed in hex.
 */
#include "platform/desktop/folder_key.hpp"

#include <cstdint>
#include <cstdio>

namespace pm::platform::desktop {

std::filesystem::path canonicalFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    auto canonical = std::filesystem::weakly_canonical(absolute, ec);
    // When resolving fails the path is only tidied as text, so links stay unresolved.
    if (ec) canonical = absolute.lexically_normal();
    // "dir/" and "dir" are one folder.
    if (!canonical.has_filename() && canonical.has_parent_path() &&
        canonical != canonical.root_path())
        canonical = canonical.parent_path();
    return canonical;
}

std::string folderKey(const std::filesystem::path& folder) {
    // FNV-1a: the same in every build, unlike std::hash.
    std::uint64_t h = 14695981039346656037ULL;
    const std::filesystem::path canonical = canonicalFolder(folder);
    for (const char c : canonical.native()) {
        // The cast keeps bytes above 127 from being sign-extended over the upper bits of h.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // Sixteen digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace pm::platform::desktop
