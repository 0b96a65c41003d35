/*
 * Builds a ready-to-run GIF writer from two pictures drawn as letters in the source. A table of
 * four colours is filled first, makeFrame then turns each picture into pixels by looking its
 * letters up in that table, and the table finally moves into the writer together with the frames.
 * Nothing is written to disk here: the caller gets the configured writer back by value.
 */
#include "gif/sample_animation.hpp"

#include <array>
#include <string_view>

namespace pm::gif {

namespace {

constexpr std::uint16_t kSide = 20;
constexpr std::uint16_t kDelay = 100;  // one second per frame

using Picture = std::array<std::string_view, kSide>;

// One letter per pixel, each a key of the colour table.
constexpr Picture kFirstFrame = {
    "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbggbbbbbbbbb",
    "bbbbbbbbggggbbbbbbbb", "bbbbbbbbgrggbbbbbbbb", "bbbbbbbggggggbbbbbbb", "bbbbbbbgrggggbbbbbbb",
    "bbbbbbbggggrgbbbbbbb", "bbbbbbggggggggbbbbbb", "bbbbbbggggrgggbbbbbb", "bbbbbggggggggrgbbbbb",
    "bbbbbgrggggggggbbbbb", "bbbbgggggggrggggbbbb", "bbbbbggggggggggbbbbb", "bbbbbbbbggggbbbbbbbb",
    "bbbbbbbbboobbbbbbbbb", "bbbbbbbbboobbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb",
};

// The tree's outline matches the first frame letter for letter; what differs is where r and g
// stand inside it.
constexpr Picture kSecondFrame = {
    "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbggbbbbbbbbb",
    "bbbbbbbbggrgbbbbbbbb", "bbbbbbbbggggbbbbbbbb", "bbbbbbbggggggbbbbbbb", "bbbbbbbggggrgbbbbbbb",
    "bbbbbbbggggggbbbbbbb", "bbbbbbggrgggggbbbbbb", "bbbbbbggggggggbbbbbb", "bbbbbggrgrgggggbbbbb",
    "bbbbbggggggggrgbbbbb", "bbbbggggrgggggggbbbb", "bbbbbgggggrggggbbbbb", "bbbbbbbbggggbbbbbbbb",
    "bbbbbbbbboobbbbbbbbb", "bbbbbbbbboobbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbb",
};

// A letter missing from `colours` makes at() throw std::out_of_range, so the pictures must keep to
// the table's keys. Pixels are appended row by row from the top, 20 x 20 = 400 of them.
Frame makeFrame(const Picture& picture, const OrderedMap<std::string, Pixel>& colours) {
    Frame frame;
    frame.AnimationDelay = kDelay;
    frame.Width = kSide;
    frame.Height = kSide;
    frame.Pixels.reserve(std::size_t{kSide} * kSide);
    for (const std::string_view row : picture) {
        for (const char letter : row) frame.Pixels.push_back(colours.at(std::string(1, letter)));
    }
    return frame;
}

}  // namespace

std::filesystem::path sampleGifPath() {
    return std::filesystem::path("C:\\gifmaker\\xmastree.gif");
}

GIFMaker makeSampleGifMaker() {
    // The order of insertion fixes the colour indices: o = 0, r = 1, g = 2, b = 3.
    OrderedMap<std::string, Pixel> colours;
    colours.emplace("o", Pixel{185, 122, 86});
    colours.emplace("r", Pixel{236, 28, 36});
    colours.emplace("g", Pixel{14, 209, 69});
    colours.emplace("b", Pixel{0, 0, 0});

    std::vector<Frame> frames;
    frames.push_back(makeFrame(kFirstFrame, colours));
    frames.push_back(makeFrame(kSecondFrame, colours));

    GIFMaker writer;
    writer.FileOutputPath = sampleGifPath();
    // The table may be moved from here on, because both makeFrame calls that read it are done.
    writer.ColorTable = std::move(colours);
    writer.Width = kSide;
    writer.Height = kSide;
    writer.ShouldRepeat = true;
    writer.Frames = std::move(frames);
    return writer;
}


}  // namespace pm::gif
