#include "gif/gif_frame_reader.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace pm::gif {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr std::size_t kTableSize = std::size_t{1} << kMaxCodeBits;
// An index past the colour table's end: shown black rather than refused, as browsers do.
constexpr std::array<std::uint8_t, 3> kBlack{0, 0, 0};

[[noreturn]] void damaged(const std::string& why) {
    throw std::runtime_error("not a readable GIF: " + why);
}

// The stored row of each row index: interlaced images store every eighth row from 0, then every
// eighth from 4, every fourth from 2, every second from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr std::array<std::pair<int, int>, 4> kPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : kPasses)
        for (int y = start; y < height; y += step) rows.push_back(y);
    return rows;
}

}  // namespace

// The bytes, from memory or a file, read front to back; running past the end is damage except
// inside image data, which may be cut short.
class GifFrameReader::Input {
  public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit Input(const std::filesystem::path& file) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            throw std::runtime_error("not a regular file: " + file.string());
        if (!file_.open(file, std::ios::in | std::ios::binary))
            throw std::runtime_error("cannot open " + file.string());
        fromFile_ = true;
    }

    // The next byte, or -1 at the end.
    int get() {
        if (fromFile_) {
            const auto c = file_.sbumpc();
            if (c == std::filebuf::traits_type::eof()) return -1;
            ++at_;
            return static_cast<std::uint8_t>(c);
        }
        if (at_ >= bytes_.size()) return -1;
        return bytes_[at_++];
    }
    std::uint8_t byte() {
        const int c = get();
        if (c < 0) damaged("it ends early");
        return static_cast<std::uint8_t>(c);
    }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    void skip(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) byte();
    }
    [[nodiscard]] std::uint64_t offset() const { return at_; }
    void seek(std::uint64_t at) {
        if (fromFile_ && file_.pubseekpos(static_cast<std::streamoff>(at)) == std::streampos(-1))
            throw std::runtime_error("cannot go back to the first frame");
        at_ = at;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::filebuf file_;
    bool fromFile_ = false;
    std::uint64_t at_ = 0;
};

namespace {

using Palette = std::vector<std::array<std::uint8_t, 3>>;

template <typename In>
Palette colourTable(In& in, std::uint8_t packed) {
    Palette table(std::size_t{2} << (packed & 7));
    for (auto& c : table) c = {in.byte(), in.byte(), in.byte()};
    return table;
}

// The data sub-blocks of one image, a byte at a time; a file cut short ends them.
template <typename In>
class SubBlocks {
  public:
    explicit SubBlocks(In& in) : in_(in) {}
    // The next data byte, or -1 after the terminator or at the end of the file.
    int get() {
        while (!ended_ && left_ == 0) {
            const int n = in_.get();
            if (n <= 0) ended_ = true;
            left_ = n > 0 ? n : 0;
        }
        if (ended_) return -1;
        --left_;
        const int c = in_.get();
        if (c < 0) ended_ = true;
        return c;
    }
    // Past whatever the decoder did not need, up to the terminator.
    void finish() {
        while (get() >= 0) {
        }
    }

  private:
    In& in_;
    int left_ = 0;
    bool ended_ = false;
};

// GIF's variable-width LZW: codes least significant bit first, the width growing as the table
// fills, a clear code resetting it. Hands at most `count` colour indices to `put`; fewer when the
// data ends first.
template <typename Source, typename Put>
void decodeLzw(Source& data, int minCodeSize, std::size_t count, Put put) {
    if (minCodeSize < 2 || minCodeSize > 11)
        damaged("a minimum code size of " + std::to_string(minCodeSize));
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<std::uint16_t> prefix(kTableSize);
    std::vector<std::uint8_t> suffix(kTableSize);
    std::vector<std::uint8_t> stack(kTableSize + 1);
    for (int i = 0; i < clear; ++i)
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    std::size_t done = 0;
    int width = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::uint32_t bits = 0;
    int held = 0;
    while (done < count) {
        while (held < width) {
            const int c = data.get();
            if (c < 0) return;  // the data ends without an end code
            bits |= static_cast<std::uint32_t>(c) << held;
            held += 8;
        }
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return;
        if (previous < 0) {
            if (code > clear) damaged("image data that starts with an undefined code");
            first = static_cast<std::uint8_t>(code);
            put(first);
            ++done;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= static_cast<int>(kTableSize)))
            damaged("image data with an undefined code");
        const int incoming = code;
        std::size_t depth = 0;
        if (code == next) {  // the string just being defined: the previous one and its first byte
            stack[depth++] = first;
            code = previous;
        }
        while (code > end) {
            stack[depth++] = suffix[static_cast<std::size_t>(code)];
            code = prefix[static_cast<std::size_t>(code)];
        }
        first = static_cast<std::uint8_t>(code);
        stack[depth++] = first;
        while (depth > 0 && done < count) {
            put(stack[--depth]);
            ++done;
        }
        if (next < static_cast<int>(kTableSize)) {
            prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(next)] = first;
            ++next;
            if (next == (1 << width) && width < kMaxCodeBits) ++width;
        }
        previous = incoming;
    }
}

}  // namespace

GifFrameReader::GifFrameReader(std::span<const std::uint8_t> bytes)
    : in_(std::make_unique<Input>(bytes)) {
    readHeader();
}

GifFrameReader::GifFrameReader(const std::filesystem::path& file)
    : in_(std::make_unique<Input>(file)) {
    readHeader();
}

GifFrameReader::~GifFrameReader() = default;

void GifFrameReader::readHeader() {
    std::string sig;
    for (int i = 0; i < 6; ++i) sig += static_cast<char>(in_->byte());
    if (sig != "GIF87a" && sig != "GIF89a") damaged("no GIF signature");
    width_ = in_->word();
    height_ = in_->word();
    const std::uint8_t packed = in_->byte();
    in_->byte();  // background colour index: cleared pixels stay transparent instead
    in_->byte();  // pixel aspect ratio
    const auto pixels = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    if (pixels == 0) damaged("a screen of no pixels");
    if (pixels > kMaxFramePixels)
        damaged("a screen of " + std::to_string(width_) + " x " + std::to_string(height_));
    if (packed & 0x80) global_ = colourTable(*in_, packed);
    firstBlock_ = in_->offset();
    screen_.assign(static_cast<std::size_t>(pixels) * 4, 0);
}

void GifFrameReader::rewind() {
    in_->seek(firstBlock_);
    std::fill(screen_.begin(), screen_.end(), std::uint8_t{0});
    saved_.clear();
    lastDisposal_ = 0;
    lastWidth_ = lastHeight_ = 0;
    delay_ = 0;
    frames_ = 0;
}

void GifFrameReader::undoLast() {
    if (lastDisposal_ == 3 && !saved_.empty()) {
        screen_.swap(saved_);
    } else if (lastDisposal_ == 2) {
        // The image's rectangle, as far as it lies on the screen, back to the background.
        const int right = std::min(lastLeft_ + lastWidth_, width_);
        const int bottom = std::min(lastTop_ + lastHeight_, height_);
        for (int y = lastTop_; y < bottom; ++y) {
            const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            std::fill(
                screen_.begin() +
                    static_cast<long>((row + static_cast<std::size_t>(lastLeft_)) * 4),
                screen_.begin() + static_cast<long>((row + static_cast<std::size_t>(right)) * 4),
                std::uint8_t{0});
        }
    }
    lastDisposal_ = 0;
}

bool GifFrameReader::next() {
    // A graphic control block speaks for the one image after it.
    int disposal = 0;
    int transparent = -1;
    int delay = 0;
    for (;;) {
        const std::uint8_t block = in_->byte();
        if (block == 0x3B) {
            if (frames_ == 0) damaged("no image");
            return false;
        }
        if (block == 0x21) {
            const std::uint8_t label = in_->byte();
            std::size_t seen = 0;
            std::array<std::uint8_t, 4> control{};
            for (std::uint8_t n = in_->byte(); n != 0; n = in_->byte())
                for (std::uint8_t i = 0; i < n; ++i, ++seen) {
                    const std::uint8_t b = in_->byte();
                    if (label == 0xF9 && seen < control.size()) control[seen] = b;
                }
            if (label == 0xF9 && seen >= 4) {
                disposal = (control[0] >> 2) & 7;
                delay = control[1] | (control[2] << 8);
                transparent = (control[0] & 1) ? control[3] : -1;
            }
            continue;
        }
        if (block != 0x2C) damaged("an unknown block " + std::to_string(block));
        undoLast();
        delay_ = delay;
        drawImage(disposal, transparent);
        ++frames_;
        return true;
    }
}

void GifFrameReader::drawImage(int disposal, int transparent) {
    const int left = in_->word();
    const int top = in_->word();
    const int w = in_->word();
    const int h = in_->word();
    const std::uint8_t packed = in_->byte();
    const Palette local = (packed & 0x80) ? colourTable(*in_, packed) : Palette{};
    const Palette& palette = local.empty() ? global_ : local;
    // The image may differ from the screen in size; one larger than the limit is refused before
    // anything of it is allocated.
    if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kMaxFramePixels)
        damaged("an image of " + std::to_string(w) + " x " + std::to_string(h));
    const int minCodeSize = in_->byte();

    if (disposal == 3)
        saved_ = screen_;
    else
        saved_.clear();
    lastDisposal_ = disposal;
    lastLeft_ = std::min(left, width_);
    lastTop_ = std::min(top, height_);
    lastWidth_ = w;
    lastHeight_ = h;

    const std::vector<int> rows = rowOrder(h, (packed & 0x40) != 0);
    int x = 0;
    std::size_t row = 0;
    const auto put = [&](std::uint8_t index) {
        const int sx = left + x;
        const int sy = top + rows[row];
        if (++x == w) {
            x = 0;
            ++row;
        }
        // An image may reach past the screen; that part is not shown.
        if (index == transparent || sx >= width_ || sy >= height_) return;
        const auto at = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(sx)) *
                        4;
        const auto& colour = index < palette.size() ? palette[index] : kBlack;
        screen_[at] = colour[0];
        screen_[at + 1] = colour[1];
        screen_[at + 2] = colour[2];
        screen_[at + 3] = 255;
    };
    SubBlocks<Input> data(*in_);
    decodeLzw(data, minCodeSize, static_cast<std::size_t>(w) * static_cast<std::size_t>(h), put);
    data.finish();
}

}  // namespace pm::gif
