#include "gif/gif_output.hpp"

#include <stdexcept>
#include <utility>

namespace pm::gif {

namespace {
// Large enough that a frame goes to the file in a few writes, small beside a frame's pixels.
constexpr std::size_t kFilePiece = 64 * 1024;
}  // namespace

GifOutput::GifOutput(std::ostream& stream, std::filesystem::path name)
    : stream_(&stream), name_(std::move(name)) {}

GifOutput::GifOutput(GifFile& file) : file_(&file) {
    pending_.reserve(kFilePiece);
}

void GifOutput::append(const void* data, std::size_t size) {
    if (stream_ != nullptr) {
        stream_->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        check();
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    pending_.insert(pending_.end(), bytes, bytes + size);
    if (pending_.size() >= kFilePiece) flush();
}

void GifOutput::writeByte(std::uint8_t value) {
    append(&value, 1);
}

void GifOutput::writeBytes(std::span<const std::uint8_t> bytes) {
    append(bytes.data(), bytes.size());
}

void GifOutput::writeUInt16(std::uint16_t value) {
    // Low byte first: 300 (0x012C) goes out as 0x2C, then 0x01.
    writeByte(static_cast<std::uint8_t>(value & 0xFFu));
    writeByte(static_cast<std::uint8_t>(value >> 8));
}

void GifOutput::writeAscii(std::string_view text) {
    append(text.data(), text.size());
}

void GifOutput::flush() {
    if (stream_ != nullptr) {
        stream_->flush();
        check();
        return;
    }
    if (pending_.empty()) return;
    file_->write(pending_);
    pending_.clear();
}

void GifOutput::check() {
    if (!*stream_) throw std::runtime_error("writing the GIF file " + name_.string() + " failed");
}

}  // namespace pm::gif
