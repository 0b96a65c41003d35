#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

namespace pm::gif {

// A GIF file under way. Its bytes only appear under the target's name once commit() succeeds;
// a file destroyed before that leaves nothing behind, and whatever stood at the name stays.
// write() and commit() throw when the bytes cannot be kept.
class GifFile {
  public:
    virtual ~GifFile() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    virtual void commit() = 0;
};

// Makes the file that will take `target`'s place.
using GifFileOpener = std::function<std::unique_ptr<GifFile>(const std::filesystem::path& target)>;

// What the standard library alone can do: a hidden file beside the target, created only if no
// file of that name exists, renamed over the target when whole. The standard library cannot
// flush a file to disk, so a power cut may still lose it; programs that have the app's file
// layer pass theirs instead. Throws std::filesystem::filesystem_error when it cannot be created.
std::unique_ptr<GifFile> openStandardGifFile(const std::filesystem::path& target);

}  // namespace pm::gif
