#include "gif/gif_first_frame.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace pm::gif {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr std::size_t kTableSize = std::size_t{1} << kMaxCodeBits;

[[noreturn]] void damaged(const std::string& why) {
    throw std::runtime_error("not a readable GIF: " + why);
}

// The bytes, read front to back; running past the end is damage.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t byte() {
        if (at_ >= bytes_.size()) damaged("it ends early");
        return bytes_[at_++];
    }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        if (bytes_.size() - at_ < n) damaged("it ends early");
        const auto out = bytes_.subspan(at_, n);
        at_ += n;
        return out;
    }
    // A run of data sub-blocks up to its terminator, joined; or only skipped.
    std::vector<std::uint8_t> subBlocks(bool keep) {
        std::vector<std::uint8_t> out;
        for (std::uint8_t n = byte(); n != 0; n = byte()) {
            const auto block = take(n);
            if (keep) out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    // The image's data sub-blocks; a file cut short inside them gives what is there.
    std::vector<std::uint8_t> imageData() {
        std::vector<std::uint8_t> out;
        while (at_ < bytes_.size()) {
            const std::size_t n = bytes_[at_++];
            if (n == 0) break;
            const std::size_t have = std::min(n, bytes_.size() - at_);
            out.insert(out.end(), bytes_.begin() + static_cast<long>(at_),
                       bytes_.begin() + static_cast<long>(at_ + have));
            at_ += have;
        }
        return out;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

using Palette = std::vector<std::array<std::uint8_t, 3>>;

Palette colourTable(Reader& in, std::uint8_t packed) {
    Palette table(std::size_t{2} << (packed & 7));
    for (auto& c : table) {
        const auto rgb = in.take(3);
        c = {rgb[0], rgb[1], rgb[2]};
    }
    return table;
}

// GIF's variable-width LZW: codes least significant bit first, the width growing as the table
// fills, a clear code resetting it. Gives at most `count` colour indices; fewer when the data ends
// first.
std::vector<std::uint8_t> decodeLzw(const std::vector<std::uint8_t>& data, int minCodeSize,
                                    std::size_t count) {
    if (minCodeSize < 2 || minCodeSize > 11)
        damaged("a minimum code size of " + std::to_string(minCodeSize));
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::array<std::uint16_t, kTableSize> prefix{};
    std::array<std::uint8_t, kTableSize> suffix{};
    std::array<std::uint8_t, kTableSize> stack{};
    for (int i = 0; i < clear; ++i)
        suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    std::vector<std::uint8_t> out;
    out.reserve(count);
    int width = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t at = 0;
    while (out.size() < count) {
        while (held < width && at < data.size()) {
            bits |= static_cast<std::uint32_t>(data[at++]) << held;
            held += 8;
        }
        if (held < width) break;  // the data ends without an end code
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code > clear) damaged("image data that starts with an undefined code");
            first = static_cast<std::uint8_t>(code);
            out.push_back(first);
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
        while (depth > 0 && out.size() < count) out.push_back(stack[--depth]);
        if (next < static_cast<int>(kTableSize)) {
            prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(next)] = first;
            ++next;
            if (next == (1 << width) && width < kMaxCodeBits) ++width;
        }
        previous = incoming;
    }
    return out;
}

// The image's rows in the order they are stored: interlaced images store every eighth row from
// 0, then every eighth from 4, every fourth from 2, every second from 1.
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

FirstFrame readFirstFrame(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    const auto signature = in.take(6);
    const std::string sig(signature.begin(), signature.end());
    if (sig != "GIF87a" && sig != "GIF89a") damaged("no GIF signature");
    FirstFrame frame;
    frame.width = in.word();
    frame.height = in.word();
    const std::uint8_t screenPacked = in.byte();
    in.byte();  // background colour index: uncovered pixels stay transparent, as browsers show them
    in.byte();  // pixel aspect ratio
    const auto pixels =
        static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
    if (pixels == 0) damaged("a screen of no pixels");
    if (pixels > kMaxFirstFramePixels)
        damaged("a screen of " + std::to_string(frame.width) + " x " +
                std::to_string(frame.height));
    const Palette global = (screenPacked & 0x80) ? colourTable(in, screenPacked) : Palette{};

    int transparent = -1;
    for (;;) {
        const std::uint8_t block = in.byte();
        if (block == 0x3B) damaged("no image");
        if (block == 0x21) {
            const std::uint8_t label = in.byte();
            const auto data = in.subBlocks(label == 0xF9);
            // Graphic control: packed flags, delay, transparent index.
            if (label == 0xF9 && data.size() >= 4) transparent = (data[0] & 1) ? data[3] : -1;
            continue;
        }
        if (block != 0x2C) damaged("an unknown block " + std::to_string(block));
        const int left = in.word();
        const int top = in.word();
        const int w = in.word();
        const int h = in.word();
        const std::uint8_t packed = in.byte();
        const Palette local = (packed & 0x80) ? colourTable(in, packed) : Palette{};
        const Palette& palette = local.empty() ? global : local;
        // The image may differ from the screen in size; one larger than the limit is refused
        // before its pixels are allocated.
        if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kMaxFirstFramePixels)
            damaged("an image of " + std::to_string(w) + " x " + std::to_string(h));
        const int minCodeSize = in.byte();
        const auto data = in.imageData();
        const auto indices =
            decodeLzw(data, minCodeSize, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        frame.rgba.assign(static_cast<std::size_t>(pixels) * 4, 0);
        const std::vector<int> rows = rowOrder(h, (packed & 0x40) != 0);
        std::size_t i = 0;
        for (const int row : rows) {
            for (int x = 0; x < w; ++x, ++i) {
                if (i >= indices.size()) return frame;
                const int index = indices[i];
                const int sx = left + x;
                const int sy = top + row;
                // An image may reach past the screen; that part is not shown.
                if (index == transparent || sx >= frame.width || sy >= frame.height) continue;
                const auto at =
                    (static_cast<std::size_t>(sy) * static_cast<std::size_t>(frame.width) +
                     static_cast<std::size_t>(sx)) *
                    4;
                const auto colour = static_cast<std::size_t>(index) < palette.size()
                                        ? palette[static_cast<std::size_t>(index)]
                                        : std::array<std::uint8_t, 3>{0, 0, 0};
                std::copy(colour.begin(), colour.end(), frame.rgba.begin() + static_cast<long>(at));
                frame.rgba[at + 3] = 255;
            }
        }
        return frame;
    }
}

}  // namespace pm::gif
