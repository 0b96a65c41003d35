#pragma once
// Reads a GIF (87a or 89a) one frame at a time: each next() draws the following image onto the
// logical screen, after undoing the previous one as its disposal asks, and the screen is then
// the picture to show for the frame's delay. Only the screen, a copy of it for "restore to
// previous" and one image's decoding state are held, so a long animation costs no more memory
// than a short one. The bytes come from memory or are read from a file as the frames are asked
// for.
//
// Pixels the images leave uncovered, those of a transparent colour and those a disposal clears
// are transparent black: the background colour is not drawn, as browsers show it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace pm::gif {

// The largest screen, and the largest image on it, read, in pixels: bigger ones are refused
// before anything is allocated, whatever their headers say.
inline constexpr std::uint64_t kMaxFramePixels = 4096u * 4096u;

// Every failure is a std::runtime_error beginning "not a readable GIF: " and saying what is
// wrong: bytes that are not a GIF, a screen of no pixels or too many, an image of too many, a
// file that ends outside an image's data, an unknown block, no image at all, or image data
// holding a code that cannot occur. Image data that ends early (a file cut short) leaves the
// rest of its image undrawn; the next frame then finds the end.
class GifFrameReader {
  public:
    // The bytes must outlive the reader.
    explicit GifFrameReader(std::span<const std::uint8_t> bytes);
    GifFrameReader(std::vector<std::uint8_t>&&) = delete;  // would be gone before the reading
    // Refuses anything but a regular file (a FIFO would block, a folder never ends).
    explicit GifFrameReader(const std::filesystem::path& file);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Draws the next frame; false at the trailer, the screen left as it was. Throws on damage.
    bool next();
    // Back to before the first frame, the screen cleared: next() then draws the first again.
    void rewind();

    // The screen as RGBA, width x height x 4 bytes, rows from the top.
    [[nodiscard]] const std::vector<std::uint8_t>& rgba() const { return screen_; }
    // The delay of the frame last drawn, in hundredths of a second (0 when it names none).
    [[nodiscard]] int delay() const { return delay_; }
    // Frames drawn since the start or the last rewind.
    [[nodiscard]] std::size_t framesDrawn() const { return frames_; }

  private:
    class Input;
    void readHeader();
    void drawImage(int disposal, int transparent);
    void undoLast();

    std::unique_ptr<Input> in_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::array<std::uint8_t, 3>> global_;
    std::uint64_t firstBlock_ = 0;  // where the blocks after the header begin
    std::vector<std::uint8_t> screen_;
    std::vector<std::uint8_t> saved_;  // the screen before the last image, for its disposal 3
    int lastDisposal_ = 0;
    int lastLeft_ = 0, lastTop_ = 0, lastWidth_ = 0, lastHeight_ = 0;
    int delay_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace pm::gif
