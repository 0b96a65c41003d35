// Expectations on what the app handed to the share sheet, the media scanner broadcasts it sent
// through the bridge, the pictures it captured from the screen and the routines still running.
#include <string>

#include "app/sim/read_only_folder.hpp"
#include "app/sim/sim_world.hpp"
#include "core/file_io.hpp"
#include "platform/common/emulated_java_bridge.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app::sim {

namespace {

// Checks the traces the app left on the emulated device: share requests, clipboard, opened files,
// quits, broadcasts, running routines and captured pictures. expectSharing reads them from
// device_, the engine and drawn_, and changes none of the records. Shares and broadcasts are
// counted from the marks sharesAtStart_ and broadcastsAtStart_, so earlier entries do not count;
// the clipboard, openings and quits have no such mark. A capture is decoded and compared with the
// screen by the pixel helpers here. A mismatch throws Failure.
const std::string kScanPrefix = std::string(platform::EmulatedJavaBridge::kScanAction) + " file://";

// The first pixel (x, y from the top) where the two pictures differ in colour, or nothing.
std::optional<std::pair<int, int>> firstDifference(const platform::Texture& picture,
                                                   const platform::Texture& screen) {
    // Walks the picture's area, not the screen's, so the picture must be no larger than the screen
    // in either direction; expectSharing checks that before calling.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Each texture has its own row length, so one point has two offsets: for (5, 2) in a
            // picture 100 wide on a screen 400 wide, they are 205 * 4 = 820 and 805 * 4 = 3220.
            const auto p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
                           4;
            const auto s = (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) +
                            static_cast<std::size_t>(x)) *
                           4;
            // Red, green and blue only; a difference in alpha is ignored.
            for (int k = 0; k < 3; ++k)
                if (picture.rgba[p + static_cast<std::size_t>(k)] !=
                    screen.rgba[s + static_cast<std::size_t>(k)])
                    return std::pair{x, y};
        }
    return std::nullopt;
}

bool allOneColour(const platform::Texture& t) {
    // Starts at the second pixel and compares each with the first, again without alpha. A picture
    // of a single pixel therefore counts as one colour.
    for (std::size_t i = 4; i + 2 < t.rgba.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k)
            if (t.rgba[i + k] != t.rgba[k]) return false;
    return true;
}

// Does no range check: x and y must lie inside the texture, as a point from firstDifference does
// for both pictures.
std::string rgbAt(const platform::Texture& t, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return "rgb(" + std::to_string(t.rgba[i]) + ", " + std::to_string(t.rgba[i + 1]) + ", " +
           std::to_string(t.rgba[i + 2]) + ")";
}

}  // namespace

// Each branch checks its word count, then compares; reaching the end means the expectation held,
// and false that the kind is not one of these.
bool SimWorld::expectSharing(const Command& c) {
    const auto& w = c.words;
    const std::string& what = w[1].text;
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: expect ") + usage);
    };
    auto fail = [](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    const auto& shares = device_.share.requests;
    const auto& broadcasts = device_.bridge.broadcasts;
    if (what == "share") {
        need(6, "share \"PATH\" \"SUBJECT\" \"TEXT\" \"LINK\"");
        // All four parts are quoted and joined, so one comparison covers them and the message
        // shows them side by side. Placeholders are expanded in the path alone.
        const std::string expected = quotedText(withRunPaths(w[2].text)) + " " +
                                     quotedText(w[3].text) + " " + quotedText(w[4].text) + " " +
                                     quotedText(w[5].text);
        // Guards back() below: with no request since start, the last one would be missing or left
        // from before it.
        if (shares.size() <= sharesAtStart_) fail("a share of " + expected, "none since start");
        const auto& r = shares.back();
        const std::string found = quotedText(r.file.string()) + " " + quotedText(r.subject) + " " +
                                  quotedText(r.text) + " " + quotedText(r.link);
        if (found != expected) fail("the last share " + expected, found);
    } else if (what == "shares") {
        need(3, "shares N");
        const auto n = static_cast<std::size_t>(numberOf(w[2], c.line));
        // With 2 requests at start and 5 now, the answer is 3.
        const std::size_t found = shares.size() - sharesAtStart_;
        if (found != n)
            fail(std::to_string(n) + " openings of the share sheet", std::to_string(found));
    } else if (what == "clipboard") {
        need(3, "clipboard \"TEXT\"");
        const std::string expected = withRunPaths(w[2].text);
        if (device_.share.clipboard != expected)
            fail("the clipboard holding " + quotedText(expected),
                 quotedText(device_.share.clipboard));
    } else if (what == "opened") {
        need(3, "opened \"PATH\"");
        const std::filesystem::path expected = withRunPaths(w[2].text);
        const auto& opened = device_.share.opened;
        // back() needs an entry; after that the newest opening alone is compared.
        if (opened.empty()) fail("an opening of " + quotedText(expected.string()), "none");
        // Compared as paths, element by element, so a doubled slash makes no difference.
        if (opened.back() != expected)
            fail("the last opening of " + quotedText(expected.string()),
                 quotedText(opened.back().string()));
    } else if (what == "quits") {
        need(3, "quits N");
        const int n = static_cast<int>(numberOf(w[2], c.line));
        if (device_.screen.quits != n)
            fail(std::to_string(n) + " quits", std::to_string(device_.screen.quits));
    } else if (what == "scan") {
        need(3, "scan \"PATH\"");
        const std::string expected = kScanPrefix + withRunPaths(w[2].text);
        std::string seen;
        // Any broadcast since start may match, not just the last one; those passed over are
        // collected so that the failure can list them.
        for (std::size_t i = broadcastsAtStart_; i < broadcasts.size(); ++i) {
            if (broadcasts[i] == expected) return true;
            seen += "\n  " + broadcasts[i];
        }
        fail("a media scan of " + quotedText(withRunPaths(w[2].text)),
             seen.empty() ? "no broadcast since start" : "only these broadcasts:" + seen);
    } else if (what == "noscan") {
        need(2, "noscan");
        // Tests the action alone, whatever the file, and lets broadcasts of other kinds pass.
        for (std::size_t i = broadcastsAtStart_; i < broadcasts.size(); ++i)
            if (broadcasts[i].starts_with(platform::EmulatedJavaBridge::kScanAction))
                fail("no media scan since start", quotedText(broadcasts[i]));
    } else if (what == "routines") {
        need(3, "routines N");
        const auto n = static_cast<std::size_t>(numberOf(w[2], c.line));
        const std::size_t found = engine().runningRoutines();
        if (found != n) fail(std::to_string(n) + " running routines", std::to_string(found));
    } else if (what == "capture") {
        need(3, "capture PATH");
        const auto file = filePath(w[2].text);
        if (!std::filesystem::is_regular_file(file)) fail("a PNG " + w[2].text, "no such file");
        // Without a screen read back there are two cases. If the scene cannot be rendered at all,
        // this runner can't make the comparison and the check is skipped; if it can, the app
        // simply took no capture and the check fails.
        if (!drawn_) {
            if (!pictures().render(engine().scene()))
                throw Skipped(
                    "this runner was built without the renderer: no drawn screen to "
                    "compare");
            fail("a screen read back by the app", "none since start");
        }
        const platform::Texture picture = platform::decodePng(core::readAllBytes(file));
        const platform::Texture& screen = *drawn_;
        // Must precede the pixel checks: it keeps firstDifference inside the screen and gives
        // allOneColour a first pixel to compare with.
        if (picture.width > screen.width || picture.height > screen.height || picture.width == 0 ||
            picture.height == 0)
            fail("a picture within the screen's size",
                 std::to_string(picture.width) + " x " + std::to_string(picture.height));
        // A blank area would match a capture that read nothing at all.
        if (allOneColour(picture)) fail(w[2].text + " showing something", "one colour only");
        // The capture must equal the screen's top-left corner exactly, with no tolerance; the
        // first differing point is reported with both colours.
        if (const auto d = firstDifference(picture, screen))
            fail(w[2].text + " to be the screen's top-left " + std::to_string(picture.width) +
                     " x " + std::to_string(picture.height) + " as drawn",
                 rgbAt(picture, d->first, d->second) + " at (" + std::to_string(d->first) + ", " +
                     std::to_string(d->second) + ") where the screen has " +
                     rgbAt(screen, d->first, d->second));
    } else {
        return false;
    }
    return true;
}

}  // namespace pm::app::sim
