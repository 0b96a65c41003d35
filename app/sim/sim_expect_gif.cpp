// The runner's expectations on written animations, read back with giflib: an independent
// decoder, so a fault in our writer cannot hide behind our own reading of it.
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/sim/sim_world.hpp"
#include "engine/widgets.hpp"

namespace pm::app::sim {

namespace {

// Checks what an `expect gif` command claims about a file. expectMedia picks one of three forms
// from the word count and the third word: the whole animation's shape, timing and looping, the
// colour at one point of a frame, or a widget showing a frame. Each form opens the file anew
// through readGif, which returns it fully decoded, so the helpers can index SavedImages directly.
// A claim that does not hold leaves as a Failure, a command that fits no form as a ScriptError.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

GifPtr readGif(const std::filesystem::path& file, const std::string& name) {
    int error = 0;
    // Until the file is open there is no GifFileType to ask, so an opening error comes back in
    // `error`; later ones are read from gif->Error.
    GifPtr gif(DGifOpenFileName(file.c_str(), &error));
    if (!gif) throw Failure(name + " does not open as a GIF: " + GifErrorString(error));
    // Opening reads little more than the header; DGifSlurp fills SavedImages and ImageCount with
    // all the frames. The GifPtr already owns the handle here, so a throw still closes it.
    if (DGifSlurp(gif.get()) != GIF_OK)
        throw Failure(name + " does not decode: " + GifErrorString(gif->Error));
    return gif;
}

// The frame's delay in hundredths, -1 without a graphic control block.
int delayOf(const SavedImage& image) {
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        GraphicsControlBlock block;
        // The function code is tested first because comments and application blocks share this
        // list; a control block of the wrong size fails the conversion and the search goes on.
        if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(static_cast<std::size_t>(image.ExtensionBlocks[i].ByteCount),
                               image.ExtensionBlocks[i].Bytes, &block) == GIF_OK)
            return block.DelayTime;
    }
    return -1;
}

// A NETSCAPE2.0 loop count of 0 (for ever) or 65535, the most it can say: either plays on.
// giflib files the blocks before the first image with that image.
bool loops(const GifFileType& gif) {
    // Without a frame there is no SavedImages[0] to look at.
    if (gif.ImageCount == 0) return false;
    const SavedImage& first = gif.SavedImages[0];
    // The application block and its data are two neighbouring entries, so they are tested as a
    // pair; `i + 1` keeps the second in range, and a count of 0 or 1 skips the loop.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const auto& app = first.ExtensionBlocks[i];
        const auto& sub = first.ExtensionBlocks[i + 1];
        // The 11 name bytes have no closing zero, hence the explicit length. The data is a 1 and
        // then the count, low byte first: 00 00 and FF FF pass, while 03 00, three rounds, does
        // not.
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" &&
            sub.ByteCount == 3 && sub.Bytes[0] == 1)
            return (sub.Bytes[1] == 0 && sub.Bytes[2] == 0) ||
                   (sub.Bytes[1] == 0xFF && sub.Bytes[2] == 0xFF);
    }
    return false;
}

// Frame `frame` of the animation as a player shows it: the frames up to it drawn in turn on a
// transparent screen, each after the one before is disposed of as it asks.
std::vector<std::uint8_t> composedFrame(GifFileType& gif, int frame) {
    // Four bytes a pixel, RGBA; zeros are transparent black, the state before the first frame.
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(gif.SWidth * gif.SHeight) * 4, 0);
    std::vector<std::uint8_t> saved;
    // Starts from frame 0 because a frame may cover just part of the screen and leave the rest to
    // those before it.
    for (int i = 0; i <= frame; ++i) {
        const SavedImage& image = gif.SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock control{};
        // A zeroed block would name index 0 as transparent. NO_TRANSPARENT_COLOR is negative and
        // equals no raster byte, so a frame without a control block paints all its pixels.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(&gif, i, &control);
        // Taken before this frame is drawn, so that restoring it removes the frame again.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = screen;
        // A frame's own colour table goes before the one shared by the file.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif.SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                const int sx = d.Left + x;
                const int sy = d.Top + y;
                // A transparent pixel keeps what earlier frames left there; a frame reaching past
                // the screen is clipped, which also keeps `at` inside the buffer.
                if (index == control.TransparentColor || sx >= gif.SWidth || sy >= gif.SHeight)
                    continue;
                // The raster is indexed by the frame's width, the screen by its own: on a screen
                // 10 wide, point (3, 2) is pixel 23 and starts at byte 92.
                const auto at = static_cast<std::size_t>(sy * gif.SWidth + sx) * 4;
                // An index beyond the table, or no table at all, paints black instead of reading
                // out of range.
                const GifColorType c =
                    map && index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                screen[at] = c.Red;
                screen[at + 1] = c.Green;
                screen[at + 2] = c.Blue;
                screen[at + 3] = 255;
            }
        // The wanted frame is left undisposed: its disposal belongs to the step to the next frame.
        if (i == frame) break;
        if (control.DisposalMode == DISPOSE_PREVIOUS) {
            screen = saved;
        } else if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // Clears the frame's rectangle to transparent, not to the file's background colour,
            // and clips it to the screen as the drawing does.
            for (int y = d.Top; y < std::min(d.Top + d.Height, gif.SHeight); ++y)
                for (int x = d.Left; x < std::min(d.Left + d.Width, gif.SWidth); ++x)
                    std::fill_n(screen.begin() + (y * gif.SWidth + x) * 4, 4, std::uint8_t{0});
        }
    }
    return screen;
}

}  // namespace

bool SimWorld::expectMedia(const Command& c) {
    const auto& w = c.words;
    const std::string& what = w[1].text;
    // Does not return, so the code after a failed check may rely on what was checked.
    auto fail = [&](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    // Seven words also fit a colour check whose RRGGBB was forgotten; ruling out "colour" sends
    // that to the usage error instead of opening a file of that name.
    if (what == "gif" && w.size() == 7 && w[2].text != "colour") {
        const auto gif = readGif(filePath(w[2].text), w[2].text);
        const int frames = intOf(w[3], c.line);
        const int width = intOf(w[4], c.line);
        const int height = intOf(w[5], c.line);
        const int delay = intOf(w[6], c.line);
        const auto describe = [](int n, int fw, int fh, int d) {
            return std::to_string(n) + " frames of " + std::to_string(fw) + " x " +
                   std::to_string(fh) + " at " + std::to_string(d);
        };
        // The delay is judged per frame below; here it just completes the message, with -1 when
        // there is no first frame to read it from.
        if (gif->ImageCount != frames || gif->SWidth != width || gif->SHeight != height)
            fail(describe(frames, width, height, delay),
                 describe(gif->ImageCount, gif->SWidth, gif->SHeight,
                          gif->ImageCount ? delayOf(gif->SavedImages[0]) : -1));
        // Each frame must fill the whole size and carry the same delay, so an animation storing
        // just the changed area of a frame fails here.
        for (int i = 0; i < gif->ImageCount; ++i) {
            const auto& d = gif->SavedImages[i].ImageDesc;
            if (d.Width != width || d.Height != height || delayOf(gif->SavedImages[i]) != delay)
                fail(describe(frames, width, height, delay),
                     "frame " + std::to_string(i) + " of " + std::to_string(d.Width) + " x " +
                         std::to_string(d.Height) + " at " +
                         std::to_string(delayOf(gif->SavedImages[i])));
        }
        if (!loops(*gif)) fail(w[2].text + " looping", "no loop block");
        return true;
    }
    if (what == "gif" && w.size() == 8 && w[2].text == "colour") {
        const auto gif = readGif(filePath(w[3].text), w[3].text);
        const int frame = intOf(w[4], c.line);
        const int x = intOf(w[5], c.line);
        const int y = intOf(w[6], c.line);
        const unsigned long rgb = std::strtoul(w[7].text.c_str(), nullptr, 16);
        if (frame < 0 || frame >= gif->ImageCount) fail("frame " + w[4].text, "fewer frames");
        const auto& image = gif->SavedImages[frame];
        const auto& d = image.ImageDesc;
        // The point is in screen coordinates, but the colour comes from this frame's own raster,
        // not from the composed screen, so it must lie in the frame's rectangle.
        if (x < d.Left || y < d.Top || x >= d.Left + d.Width || y >= d.Top + d.Height)
            throw Failure("the point is outside frame " + w[4].text);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // For a frame 20 wide placed at (10, 5), the point (12, 6) is row 1, column 2: index 22.
        const int index = image.RasterBits[(y - d.Top) * d.Width + (x - d.Left)];
        const GifColorType found = map->Colors[index];
        // Splits RRGGBB into channels: FF8000 gives 255, 128, 0.
        const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                             static_cast<int>(rgb & 255)};
        const int got[3] = {found.Red, found.Green, found.Blue};
        // A shared table of 256 colours for every photo is near, not exact.
        constexpr int kTolerance = 40;
        for (int i = 0; i < 3; ++i)
            if (std::abs(want[i] - got[i]) > kTolerance) {
                char text[16];
                std::snprintf(text, sizeof text, "%02X%02X%02X", got[0], got[1], got[2]);
                fail("colour " + w[7].text + " at " + w[5].text + "," + w[6].text + " of frame " +
                         w[4].text,
                     text);
            }
        return true;
    }
    if (what == "gif" && w.size() == 6 && w[2].text == "frame") {
        // The widget's picture is, pixel for pixel, the frame as giflib decodes it.
        const engine::Widget& widget = target(w[3].text);
        const auto* image = dynamic_cast<const engine::Image*>(&widget);
        if (!image) throw Failure(w[3].text + " is no image");
        const auto gif = readGif(filePath(w[4].text), w[4].text);
        const int frame = intOf(w[5], c.line);
        if (frame < 0 || frame >= gif->ImageCount) fail("frame " + w[5].text, "fewer frames");
        // Null both for a widget without a picture and for a picture without a texture; the
        // message below reports either as "no picture".
        const auto& texture = image->picture ? image->picture->texture : nullptr;
        // Must come before the comparison: std::mismatch is given no end for the texture's bytes
        // and relies on the sizes being equal.
        if (!texture || texture->width != gif->SWidth || texture->height != gif->SHeight)
            fail(w[3].text + " showing a " + std::to_string(gif->SWidth) + " x " +
                     std::to_string(gif->SHeight) + " picture",
                 texture ? std::to_string(texture->width) + " x " + std::to_string(texture->height)
                         : "no picture");
        const auto want = composedFrame(*gif, frame);
        const auto at = std::mismatch(want.begin(), want.end(), texture->rgba.begin());
        if (at.first != want.end()) {
            // From byte to pixel, then to column and row: on a screen 10 wide, byte 92 is pixel
            // 23, reported as 3, 2.
            const auto pixel = static_cast<int>((at.first - want.begin()) / 4);
            fail(w[3].text + " showing frame " + w[5].text + " of " + w[4].text,
                 "another picture, from pixel " + std::to_string(pixel % gif->SWidth) + ", " +
                     std::to_string(pixel / gif->SWidth));
        }
        return true;
    }
    // Reached when the words fit none of the forms above, so a mistyped check stops the script
    // instead of passing unnoticed.
    if (what == "gif")
        throw ScriptError(c.line,
                          "usage: expect gif PATH FRAMES W H DELAY | "
                          "expect gif colour PATH FRAME X Y RRGGBB | "
                          "expect gif frame TARGET PATH FRAME");
    return false;
}

}  // namespace pm::app::sim
