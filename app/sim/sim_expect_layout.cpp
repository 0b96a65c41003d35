// Expectations on the tree's shape, widgets' places and the pictures they show, and the run's
// folders in texts.
#include <cmath>
#include <cstring>

#include "app/sim/sim_world.hpp"
#include "core/file_io.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app::sim {

using engine::Widget;

namespace {

// Compares the live widget tree with what a script line says of it, and turns the run's folders
// into real paths for expected texts. expectLayout finds the widget by name, reads one property
// and compares it, numbers mostly through `matches`; a mismatch throws Failure, and false means
// the expectation is of another kind. pictureOf and describe serve its picture branch, for the
// comparison and for the message. withRunPaths and refuseStrayPlaceholders belong together: the
// first expands placeholders, the second rejects them in words where they are not allowed.
constexpr double kTolerance = 1e-4;

bool matches(const Word& expected, double found, int line) {
    // "*" is settled before numberOf is called, so it is not parsed as a number. The tolerance is
    // absolute: 12.00005 matches 12, 12.001 does not.
    return expected.text == "*" || std::abs(numberOf(expected, line) - found) <= kTolerance;
}

}  // namespace

std::string SimWorld::withRunPaths(std::string text) const {
    const std::pair<const char*, std::string> names[] = {
        {"{data}", dataRoot_.string()}, {"{gallery}", gallery_.string()}, {"{cwd}", cwd_.string()}};
    // The search goes on behind the inserted value, so a folder whose own path contains the same
    // placeholder is not expanded again, which would never end. Every occurrence is replaced, as
    // in "{cwd}/a {cwd}/b".
    for (const auto& [name, value] : names)
        for (auto at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size()))
            text.replace(at, std::strlen(name), value);
    return text;
}

// Looks at every word of the command and throws on the first placeholder outside the allowed
// places. The names listed here must be kept in step with those in withRunPaths, or a new one
// would slip by unnoticed.
void SimWorld::refuseStrayPlaceholders(const Command& c) {
    const auto& w = c.words;
    // The words that hold a run's folder: the texts of toast, log, share, scan, clipboard and
    // opened expectations.
    // Anywhere else a placeholder would be taken literally and the check could not fail.
    const auto expands = [&](std::size_t i) {
        if (w.size() < 3 || w[0].text != "expect") return false;
        const std::string& what = w[1].text;
        // A toast's text is its last word, wherever that stands; for the other kinds it is the
        // word right after the kind, so the subject, text and link of a share may hold no
        // placeholder.
        if (what == "toast") return i + 1 == w.size();
        return (what == "log" || what == "share" || what == "scan" || what == "clipboard" ||
                what == "opened") &&
               i == 2;
    };
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (expands(i)) continue;
        for (const char* name : {"{data}", "{gallery}", "{cwd}"})
            if (w[i].text.find(name) != std::string::npos)
                throw Failure(std::string(name) +
                              " stands only in the texts of expect toast, log, share, scan, clipboard and"
                              " opened;"
                              " a PATH is relative to DataRoot, or starts with gallery/, cwd/ or"
                              " prefs/");
    }
}

namespace {

// The picture a widget shows: an image's or a picture button's.
engine::PicturePtr pictureOf(const Widget& w, const std::string& name) {
    // An image or button without a picture gives null, which callers treat as a valid answer; only
    // a widget of another kind is an error.
    if (auto* i = dynamic_cast<const engine::Image*>(&w)) return i->picture;
    if (auto* b = dynamic_cast<const engine::Button*>(&w)) return b->picture;
    throw Failure(name + " is a " + std::string(engine::kindName(w.kind())) +
                  ", which shows no picture");
}

std::string describe(const engine::PicturePtr& p) {
    if (!p) return "no picture";
    std::string s = p->name.empty() ? "an unnamed picture" : quotedText(p->name);
    return s + " (" + std::to_string(p->width) + " x " + std::to_string(p->height) + ")";
}

}  // namespace

bool SimWorld::expectLayout(const Command& c) {
    const auto& w = c.words;
    const std::string& what = w[1].text;
    auto need = [&](std::size_t n, const char* usage) {
        // `n` counts all the words, "expect" and the kind included: "expect scroll TARGET Y" is 4.
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: expect ") + usage);
    };
    auto fail = [&](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    if (what == "scroll") {
        need(4, "scroll TARGET Y");
        auto* list = dynamic_cast<const engine::ScrollRect*>(&target(w[2].text));
        if (!list) throw Failure(w[2].text + " is not a scrolling list");
        const auto y = static_cast<double>(list->scrollY());
        if (!matches(w[3], y, c.line)) fail(w[2].text + " scrolled to " + w[3].text, shortNumber(y));
    } else if (what == "children") {
        need(4, "children TARGET N");
        const std::size_t found = target(w[2].text).childCount();
        // Compared exactly, without the tolerance and without "*": a count of 2.5 can match
        // nothing.
        if (static_cast<double>(found) != numberOf(w[3], c.line))
            fail(w[2].text + " with " + w[3].text + " children", std::to_string(found));
    } else if (what == "position") {
        need(5, "position TARGET X|* Y|*");
        const Widget& t = target(w[2].text);
        const auto x = static_cast<double>(t.localX());
        const auto y = static_cast<double>(t.localY());
        if (!matches(w[3], x, c.line) || !matches(w[4], y, c.line))
            fail(w[2].text + " at " + w[3].text + " " + w[4].text,
                 shortNumber(x) + " " + shortNumber(y));
    } else if (what == "height") {
        need(4, "height TARGET H");
        const Widget& t = target(w[2].text);
        const auto h = static_cast<double>(t.rect.h);
        if (!matches(w[3], h, c.line)) fail(w[2].text + " of height " + w[3].text, shortNumber(h));
    } else if (what == "picture") {
        need(4, "picture TARGET SOURCE");
        const engine::PicturePtr shown = pictureOf(target(w[2].text), w[2].text);
        const std::string& source = w[3].text;
        // SOURCE may be CONTROLLER.VALUE, a widget or a PNG path, tried in that order. The split
        // is at the first dot, so "gallery/a.png" first asks for a controller "gallery/a" and,
        // when there is none, goes on to the file test.
        const auto dot = source.find('.');
        const engine::Controller* owner =
            dot == std::string::npos ? nullptr : engine().controller(source.substr(0, dot));
        const std::string member = dot == std::string::npos ? "" : source.substr(dot + 1);
        engine::PicturePtr wanted;
        bool fromFile = false;
        bool isValue = false;
        // The value counts as found even when its picture is null at the moment: the check is then
        // that the widget shows none. `isValue` keeps that apart from a name that matched nothing.
        if (owner)
            for (const auto& v : owner->description().values)
                if (v.name == member && v.currentPicture) {
                    isValue = true;
                    wanted = v.currentPicture();
                }
        if (!isValue) {
            // Widget names hold no '.', so a name ending in .png is a file.
            fromFile = std::filesystem::path(source).extension() == ".png";
            if (!fromFile) wanted = pictureOf(target(source), source);
        }
        if (!fromFile) {
            // Equal when both are the same picture, both are null, or two pictures share one
            // texture; pixels are not compared here.
            const bool same = shown == wanted || (shown && wanted && shown->texture &&
                                                  shown->texture == wanted->texture);
            if (!same) fail(w[2].text + " showing " + describe(wanted), describe(shown));
            return true;
        }
        // A file: the picture must have been decoded from it, whole (a thumbnail may be smaller,
        // with the same proportions).
        const auto file = filePath(source);
        if (!std::filesystem::is_regular_file(file)) throw Failure("no file " + source);
        const platform::Texture decoded = platform::decodePng(core::readAllBytes(file));
        const std::string expected = w[2].text + " showing " + source + " (" +
                                     std::to_string(decoded.width) + " x " +
                                     std::to_string(decoded.height) + ")";
        // A picture's name is expected to be the normalised path of its file, so equal pixels
        // loaded from elsewhere do not pass.
        if (!shown || shown->name != file.lexically_normal().string()) fail(expected, describe(shown));
        const bool full = shown->width == decoded.width && shown->height == decoded.height;
        // Pixels can be compared at full size only, and only while the picture has a texture; a
        // smaller one is judged by its proportions below.
        if (full && shown->texture && shown->texture->rgba != decoded.rgba)
            fail(expected, "other pixels of the same size");
        const double aspect = static_cast<double>(decoded.width) / decoded.height;
        // The width the shown height calls for, with one pixel allowed for rounding: for a file of
        // 1200 x 900, a thumbnail 150 high should be 200 wide; 199 to 201 pass, 202 fails.
        const double scaledW = aspect * shown->height;
        if (!full && std::abs(scaledW - shown->width) > 1.0) fail(expected, describe(shown));
    } else if (what == "png") {
        need(5, "png PATH W|* H|*");
        const auto file = filePath(w[2].text);
        if (!std::filesystem::is_regular_file(file)) fail("a PNG at " + w[2].text, "no such file");
        platform::Texture t;
        // A file that cannot be read or decoded is a finding of this check, so the exception
        // becomes a Failure that names the file and carries the reason.
        try {
            t = platform::decodePng(core::readAllBytes(file));
        } catch (const std::exception& e) {
            fail("a PNG at " + w[2].text, std::string("no PNG (") + e.what() + ")");
        }
        if (!matches(w[3], t.width, c.line) || !matches(w[4], t.height, c.line))
            fail(w[2].text + " of " + w[3].text + " x " + w[4].text,
                 std::to_string(t.width) + " x " + std::to_string(t.height));
    } else {
        // Not a kind handled here; the caller learns that nothing was checked.
        return false;
    }
    return true;
}

}  // namespace pm::app::sim
