// The runner's expectations and its dump of the scene.
#include <cmath>
#include <functional>

#include "app/sim/sim_world.hpp"
#include "core/file_io.hpp"
#include "engine/widget_kinds.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app::sim {

using engine::Widget;

namespace {
// An absolute difference, for values, rotations and preferences. Floats widened to double seldom
// equal the decimal in the scenario: 0.1f differs from 0.1 by about 1.5e-9, which an exact
// comparison would reject.
constexpr double kTolerance = 1e-4;
// In the unit of the recorded play times. It is allowed on both sides of an expected time, and
// before the mark when plays are counted.
constexpr double kSoundTolerance = 0.001;
}  // namespace

// Returns quietly when the expectation holds. A badly written one throws ScriptError, which main
// turns into 2, and one that does not hold throws Failure, which ends the run with 1. words[0] is
// the command itself and words[1] picks the branch; names without a branch here go to the helpers
// at the end of the chain.
void SimWorld::expect(const Command& c) {
    const auto& w = c.words;
    if (w.size() < 2) throw ScriptError(c.line, "expect WHAT ...");
    const std::string& what = w[1].text;
    // n counts every word of the line, including "expect" and the name after it, so a target and a
    // text make 4.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: expect ") + usage);
    };
    // Always throws. The branches rely on this: the code after a call runs only when the check
    // before it held, as when a file is read after the test that it exists.
    auto fail = [&](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    if (what == "text") {
        need(4, "text TARGET \"TEXT\"");
        const std::string found = widgetText(target(w[2].text));
        if (found != w[3].text)
            fail(w[2].text + " text " + quotedText(w[3].text), quotedText(found));
    } else if (what == "closequestion") {
        need(3, "closequestion \"TEXT\"");
        const std::string found = engine().scene().closeQuestion();
        if (found != w[2].text) fail("close question " + quotedText(w[2].text), quotedText(found));
    } else if (what == "hint") {
        need(4, "hint TARGET \"TEXT\"");
        // The pointer form of the cast gives null for another kind of widget, which becomes a
        // message naming the target.
        const auto* field = dynamic_cast<const engine::TextField*>(&target(w[2].text));
        if (!field) throw Failure(w[2].text + " is not a text field");
        const std::string& found = field->hint;
        if (found != w[3].text)
            fail(w[2].text + " hint " + quotedText(w[3].text), quotedText(found));
    } else if (what == "focused" || what == "nofocus") {
        need(what == "focused" ? 3 : 2, "focused TARGET | expect nofocus");
        // Compares widget addresses, so the focus must be on the very widget that the target
        // resolves to. For nofocus the wanted pointer is null, and the same comparison serves both
        // forms.
        const Widget* focused = engine().interaction().state().focused;
        const Widget* wanted = what == "focused" ? &target(w[2].text) : nullptr;
        if (focused != wanted)
            fail(what == "focused" ? "focus on " + w[2].text : std::string("no focus"),
                 focused ? "focus on '" + focused->path() + "'" : std::string("no focus"));
    } else if (what == "shown" || what == "hidden") {
        need(3, "shown|hidden TARGET");
        // One reading serves both words. With "hidden" the right side is false, so a visible
        // widget gives true != false and fails.
        const bool shown = target(w[2].text).shownInHierarchy();
        if (shown != (what == "shown")) fail(w[2].text + " " + what, shown ? "shown" : "hidden");
    } else if (what == "interactable" || what == "disabled") {
        need(3, "interactable|disabled TARGET");
        const bool on = target(w[2].text).interactable();
        if (on != (what == "interactable"))
            fail(w[2].text + " " + what, on ? "interactable" : "disabled");
    } else if (what == "on" || what == "off") {
        need(3, "on|off TARGET");
        const bool on = targetAs<engine::Toggle>(w[2].text, "toggle").isOn();
        if (on != (what == "on")) fail(w[2].text + " " + what, on ? "on" : "off");
    } else if (what == "value") {
        need(4, "value TARGET X");
        Widget& t = target(w[2].text);
        // Empty for a widget that has no value, which keeps that case apart from a value of 0.
        const std::optional<double> value = engine::valueOf(t);
        if (!value) throw Failure(w[2].text + " has no value (slider, drop-down or image)");
        const double v = *value;
        const double x = numberOf(w[3], c.line);
        if (std::abs(v - x) > kTolerance)
            fail(w[2].text + " value " + shortNumber(x), shortNumber(v));
    } else if (what == "rotation") {
        need(4, "rotation TARGET X");
        const double v = static_cast<double>(target(w[2].text).rotation);
        const double x = numberOf(w[3], c.line);
        if (std::abs(v - x) > kTolerance)
            fail(w[2].text + " rotation " + shortNumber(x), shortNumber(v));
    } else if (what == "file") {
        need(4, "file PATH \"TEXT\"");
        const auto file = filePath(w[2].text);
        // Tested first so that a missing file is reported as such and not as a reading error.
        if (!std::filesystem::exists(file))
            fail("file " + w[2].text + " " + quotedText(w[3].text), "no such file");
        const std::string found = core::readAllText(file);
        // The whole text must match, so a line break at the end of the file has to be written as
        // \n in the scenario.
        if (found != w[3].text)
            fail("file " + w[2].text + " " + quotedText(w[3].text), quotedText(found));
    } else if (what == "size") {
        need(4, "size PATH BYTES");
        const auto file = filePath(w[2].text);
        if (!std::filesystem::is_regular_file(file)) fail("file " + w[2].text, "no such file");
        // The lower bound of 0 makes the cast to an unsigned type lossless. The 1 is given 64 bits
        // because shifting a 32-bit int by 53 places is undefined.
        const auto n =
            static_cast<std::uintmax_t>(wholeNumberOf(w[3], c.line, 0, std::int64_t{1} << 53));
        const auto found = std::filesystem::file_size(file);
        if (found != n)
            fail(w[2].text + " of " + std::to_string(n) + " bytes",
                 std::to_string(found) + " bytes");
    } else if (what == "dir") {
        need(3, "dir PATH");
        if (!std::filesystem::is_directory(filePath(w[2].text)))
            fail("a folder " + w[2].text, "none");
    } else if (what == "nofile") {
        need(3, "nofile PATH");
        // A folder at this path fails the expectation too, since exists does not ask for the kind
        // of entry.
        if (std::filesystem::exists(filePath(w[2].text))) fail("no file " + w[2].text, "one");
    } else if (what == "prefs") {
        need(4, "prefs KEY X");
        const std::string& key = w[2].text;
        const double x = numberOf(w[3], c.line);
        // Comes before the values are read, so an absent key fails as missing whatever X is,
        // including 0.
        if (!prefs_->hasKey(key)) fail("prefs " + key + " = " + shortNumber(x), "no such key");
        // The scenario does not say which type was stored, so a match through either reading is
        // enough. An X of 0.5 can match only as a float, because no int lies within the tolerance.
        const bool matches = std::abs(prefs_->getInt(key) - x) <= kTolerance ||
                             std::abs(static_cast<double>(prefs_->getFloat(key)) - x) <= kTolerance;
        if (!matches)
            fail("prefs " + key + " = " + shortNumber(x),
                 "int " + std::to_string(prefs_->getInt(key)) + " / float " +
                     shortNumber(static_cast<double>(prefs_->getFloat(key))));
    } else if (what == "noprefs") {
        need(3, "noprefs KEY");
        if (prefs_->hasKey(w[2].text)) fail("no prefs key " + w[2].text, "one");
    } else if (what == "toast") {
        // expect toast "TEXT", or expect toast containing "TEXT" for one that names a run's path
        const bool part = w.size() == 4 && w[2].text == "containing";
        if (!part) need(3, "toast [containing] \"TEXT\"");
        const std::string& text = w.back().text;
        // toastsSeen_ is the index of the next toast not yet checked, so toasts must be expected
        // in the order they were shown.
        if (toastsSeen_ >= device_.bridge.toasts.size())
            fail("toast " + quotedText(text), "no further toast");
        // The index moves on before the texts are compared, so each expectation uses up one toast.
        // After two of three toasts it stands at 2, and notoast would report the third.
        const std::string found = device_.bridge.toasts[toastsSeen_++];
        const std::string wanted = withRunPaths(text);
        if (part ? found.find(wanted) == std::string::npos : found != wanted)
            fail("toast " + std::string(part ? "containing " : "") + quotedText(wanted),
                 quotedText(found));
    } else if (what == "notoast") {
        need(2, "notoast");
        // Looks at the next toast without using it up.
        if (toastsSeen_ < device_.bridge.toasts.size())
            fail("no further toast", quotedText(device_.bridge.toasts[toastsSeen_]));
    } else if (what == "log") {
        need(3, "log \"TEXT\"");
        const std::string wanted = withRunPaths(w[2].text);
        // Searches all recorded lines from the first one each time. Unlike toasts, lines are not
        // used up: one can satisfy several expectations, and their order is not checked.
        for (const auto& line : device_.log.lines)
            if (line.find(wanted) != std::string::npos) return;
        fail("a log line containing " + quotedText(wanted),
             device_.log.lines.empty() ? "no log lines"
                                       : "last line " + quotedText(device_.log.lines.back()));
    } else if (what == "sound") {
        if (w.size() != 5 || w[3].text != "at")
            throw ScriptError(c.line, "usage: expect sound SOURCE at T");
        // A misspelt source is reported with the list of known ones, not as a sound that did not
        // play.
        requireSoundSource(w[2].text);
        // T counts from the mark. With the mark at 2.5 and T at 0.5, a play between 2.999 and
        // 3.001 is accepted.
        const double t = mark_ + numberOf(w[4], c.line);
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && std::abs(p.time - t) <= kSoundTolerance) return;
        // Collects the plays of this source since the mark for the message, as offsets from the
        // mark, so they can be compared directly with the T in the scenario.
        std::string near;
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && p.time >= mark_ - kSoundTolerance)
                near += " " + shortNumber(p.time - mark_);
        fail(w[2].text + " at " + w[4].text,
             near.empty() ? "no play since the mark" : "plays at" + near);
    } else if (what == "sounds") {
        need(4, "sounds SOURCE N");
        // Without this check, expecting 0 plays of a misspelt source would hold.
        requireSoundSource(w[2].text);
        long count = 0;
        // The window opens slightly before the mark, so a play at the mark itself is not lost to
        // rounding: with the mark at 2.0, one at 1.9995 counts.
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && p.time >= mark_ - kSoundTolerance) ++count;
        const auto n = static_cast<long>(wholeNumberOf(w[3], c.line, 0, std::int64_t{1} << 53));
        if (count != n) fail(std::to_string(n) + " plays of " + w[2].text, std::to_string(count));
    } else if (what == "picture" && w.size() == 5) {
        // Only the five-word form is handled here; a picture expectation of another length passes
        // on to the helpers at the end of the chain.
        need(5, "picture TARGET W H");
        const auto* imageOf = dynamic_cast<const engine::Image*>(&target(w[2].text));
        if (!imageOf) throw Failure(w[2].text + " is not an image");
        const auto& image = *imageOf;
        const std::string expected = shortNumber(numberOf(w[3], c.line)) + " x " +
                                     shortNumber(numberOf(w[4], c.line));
        // An image without a picture counts as 0 x 0, so that size can be used to expect an empty
        // one.
        const std::string found =
            image.picture ? std::to_string(image.picture->width) + " x " +
                                std::to_string(image.picture->height)
                          : "0 x 0";
        if (found != expected) fail(w[2].text + " showing a picture of " + expected, found);
    } else if (what == "permission") {
        if (w.size() != 4 || w[2].text != "requests")
            throw ScriptError(c.line, "usage: expect permission requests N");
        const int n = static_cast<int>(numberOf(w[3], c.line));
        // The device's count may already be above zero, so the starting count is taken off: 3 now
        // and 2 at the start make 1.
        const int found = device_.camera.permissionRequests() - permissionRequestsAtStart_;
        if (found != n)
            fail(std::to_string(n) + " camera-permission requests", std::to_string(found));
    } else if (what == "sleep") {
        need(3, "sleep never|system");
        if (w[2].text != "never" && w[2].text != "system")
            throw ScriptError(c.line, "usage: expect sleep never|system");
        // Any timeout other than NeverSleep counts as "system".
        const bool never = device_.screen.sleepTimeout() == platform::SleepTimeout::NeverSleep;
        if (never != (w[2].text == "never")) fail("sleep " + w[2].text, never ? "never" : "system");
    } else if (what == "ads") {
        need(4, "ads banner|interstitial|rewarded N");
        const auto& ads = scriptedAds();
        const int n = intOf(w[3], c.line);
        // The throw is the last arm of the conditional, so an unknown kind of ad never yields a
        // count. N has been read by then, so a bad number is reported first.
        const int found = w[2].text == "banner"         ? ads.bannerShows
                          : w[2].text == "interstitial" ? ads.interstitialShows
                          : w[2].text == "rewarded"
                              ? ads.rewardedShows
                              : throw ScriptError(c.line, "banner, interstitial or rewarded");
        if (found != n)
            fail(std::to_string(n) + " shows of the " + w[2].text, std::to_string(found));
    } else if (what == "selected") {
        need(3, "selected NAME");
        const std::string found = engine().scene().selectedName();
        if (found != w[2].text) fail("selected " + w[2].text, found.empty() ? "none" : found);
    } else if (!expectDevice(c) && !expectLayout(c) && !expectMedia(c) && !expectSharing(c) &&
               !expectFiles(c)) {
        // Reached only when every helper has returned false. A helper returns true once it has
        // dealt with the expectation, which ends the chain, and throws when it does not hold.
        throw ScriptError(c.line, "unknown expectation '" + what + "'");
    }
}

// Looks through the values that the scene's controllers describe and returns at the first match.
// The names passed on the way are gathered for the message, so the list is complete whenever it
// throws.
void SimWorld::requireSoundSource(const std::string& source) const {
    std::string known;
    for (const auto& controller : engine().controllers())
        for (const auto& v : controller->description().values) {
            // soundSources may be unset and has to be tested before it is called.
            if (!v.soundSources) continue;
            for (const auto& s : v.soundSources()) {
                if (s == source) return;
                known += " " + s;
            }
        }
    throw Failure("no sound is recorded as " + source + "; the scene's sounds are" +
                  (known.empty() ? std::string(" none") : known));
}

// Prints the widget tree depth first, one line per widget and two spaces of indent per level, so a
// grandchild of the root starts after four spaces.
void SimWorld::dump() const {
    // The lambda calls itself for the children, so it needs a declared type: with auto, its own
    // name could not be used inside it.
    std::function<void(const Widget&, int)> print = [&](const Widget& w, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << engine::kindName(w.kind())
             << " " << (w.name().empty() ? "(root)" : w.name()) << (w.shown() ? "" : " hidden")
             << (w.interactable() ? "" : " disabled");
        // Adds the state particular to each kind. The last overload takes the base class, so kinds
        // without one of their own still compile and print nothing more.
        engine::visitWidget(
            w, engine::Overloaded{
                   [&](const engine::Label& l) { out_ << " text=" << quotedText(l.text()); },
                   [&](const engine::TextField& f) { out_ << " text=" << quotedText(f.text()); },
                   [&](const engine::Toggle& t) { out_ << (t.isOn() ? " on" : " off"); },
                   [&](const engine::Dropdown& d) {
                       out_ << " value=" << d.value() << " options=" << d.options.size();
                   },
                   [&](const engine::Slider& s) { out_ << " value=" << shortNumber(static_cast<double>(s.value())); },
                   [&](const engine::Image& i) {
                       out_ << " fill=" << shortNumber(static_cast<double>(i.fillAmount())) << " picture="
                            << (i.picture ? quotedText(i.picture->name) : "none");
                   },
                   [](const engine::Widget&) {},
               });
        // Left out when zero, so only turned widgets carry it.
        if (w.rotation != 0) out_ << " rotation=" << shortNumber(static_cast<double>(w.rotation));
        out_ << "\n";
        // Children come after the line of their parent is finished, in the order the parent holds
        // them.
        for (const auto& c : w.children()) print(*c, depth + 1);
    };
    print(engine().scene().root(), 0);
}

}  // namespace pm::app::sim
