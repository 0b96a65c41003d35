/*
 * Passes GIF bytes to a borrowed stream, which must outlive the writer, and tests the stream's
 * state after each operation so that a failure throws at once.
 */
#include "gif/gif_output.hpp"

#include <stdexcept>
#include <utility>

namespace pm::gif {

GifOutput::GifOutput(std::ostream& stream, std::filesystem::path name)
    : stream_(stream), name_(std::move(name)) {}

void GifOutput::writeByte(std::uint8_t value) {
    stream_.put(static_cast<char>(value));
    check();
}

void GifOutput::writeBytes(std::span<const std::uint8_t> bytes) {
    // The character type of the stream is char; the bytes are written unchanged.
    stream_.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    check();
}

void GifOutput::writeUInt16(std::uint16_t value) {
    // Low byte first: 300 (0x012C) goes out as 0x2C, then 0x01.
    writeByte(static_cast<std::uint8_t>(value & 0xFFu));
    writeByte(static_cast<std::uint8_t>(value >> 8));
}

void GifOutput::writeAscii(std::string_view text) {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    check();
}

void GifOutput::flush() {
    stream_.flush();
    check();
}

void GifOutput::check() {
    // A stream's failure state stays set until cleared, so calls after a failed one throw too.
    if (!stream_) throw std::runtime_error("writing the GIF file " + name_.string() + " failed");
}

}  // namespace pm::gif
