#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace pm::gif {

// The byte writer the GIF blocks are written through. It fails loudly: every write checks the
// stream, so a full disk or a closed file surfaces as an exception instead of a short file.
class GifOutput {
  public:
    // `name` only appears in error messages.
    GifOutput(std::ostream& stream, std::filesystem::path name);

    void writeByte(std::uint8_t value);
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeUInt16(std::uint16_t value);  // little-endian, as everywhere in GIF
    void writeAscii(std::string_view text);
    // Pushes buffered bytes to the stream's destination and checks that they arrived.
    void flush();

  private:
    void check();

    std::ostream& stream_;
    std::filesystem::path name_;
};

}  // namespace pm::gif
