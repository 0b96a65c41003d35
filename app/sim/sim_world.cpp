#include "app/sim/sim_world.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "app/app_controllers.hpp"
#include "app/sim/probe_controller.hpp"
#include "core/file_io.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/png_codec.hpp"

#ifdef PRESSMARK_HAVE_RENDERER
#include "platform/desktop/offscreen_renderer.hpp"
#endif

namespace pm::app::sim {

using engine::Widget;

namespace {

constexpr double kTolerance = 1e-4;
constexpr double kSoundTolerance = 0.001;

double number(const Word& w, int line) {
    try {
        std::size_t used = 0;
        const double v = std::stod(w.text, &used);
        if (used != w.text.size()) throw std::invalid_argument("junk");
        return v;
    } catch (const std::exception&) {
        throw ScriptError(line, "'" + w.text + "' is not a number");
    }
}

std::string textOf(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out.push_back(c);
        }
    }
    return out + "\"";
}

std::string fmt(double v) {
    std::ostringstream s;
    s << std::setprecision(9) << v;
    return s.str();
}

std::filesystem::path makeTempRoot() {
    std::string templ = (std::filesystem::temp_directory_path() / "pressmark-sim-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
    return templ;
}

void writeTestPhoto(const std::filesystem::path& file, int w, int h) {
    platform::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)) *
                           4;
            t.rgba[i] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            t.rgba[i + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            t.rgba[i + 2] = 128;
            t.rgba[i + 3] = 255;
        }
    const auto bytes = platform::encodePng(t);
    core::writeAllBytesAtomic(file, bytes);
}

#ifdef PRESSMARK_HAVE_RENDERER
// One software renderer for the whole run: making one loads the fonts.
platform::desktop::OffscreenRenderer& rendererIn(std::shared_ptr<void>& slot) {
    if (!slot) slot = std::make_shared<platform::desktop::OffscreenRenderer>();
    return *std::static_pointer_cast<platform::desktop::OffscreenRenderer>(slot);
}
#endif

}  // namespace

SimWorld::SimWorld(WorldOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {
    device_.log.echo = options_.echoLog;
    root_ = makeTempRoot();
    dataRoot_ = root_ / "data";
    gallery_ = root_ / "gallery";
    cwd_ = root_ / "cwd";
    std::filesystem::create_directories(dataRoot_);
    std::filesystem::create_directories(gallery_);
    std::filesystem::create_directories(cwd_);
    previousCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd_);
    // The device's preference store lives beside DataRoot, as the platform's own store would.
    prefs_ = std::make_unique<platform::JsonPreferences>(root_ / "prefs.json");
}

SimWorld::~SimWorld() {
    stop();
    std::error_code ec;
    std::filesystem::current_path(previousCwd_, ec);
    if (!options_.keepFiles) std::filesystem::remove_all(root_, ec);
}

engine::Engine& SimWorld::engine() const {
    if (!engine_) throw Failure("the app is not started (use start)");
    return *engine_;
}

void SimWorld::start() {
    if (engine_) throw Failure("the app is already started");
    culture_ = std::make_unique<platform::IcuCulture>(cultureName_);
    queue_ = std::make_unique<platform::UiQueue>();
    ads_ = std::make_unique<platform::headless::ScriptedAdvertising>(*queue_);
    ads_->fill = adsFill_;
    const platform::Services s = device_.services(
        *culture_, *prefs_, *ads_, *queue_, {dataRoot_, gallery_, options_.scene.parent_path()});
    auto registry = appControllers();
    registry["Probe"] = [] { return std::make_unique<ProbeController>(); };
    auto loaded = engine::SceneLoader::loadFile(options_.scene, registry, s);
    engine_ =
        std::make_unique<engine::Engine>(s, std::move(loaded.scene), std::move(loaded.controllers));
    device_.screen.drawn = [this]() -> const platform::Texture* {
#ifdef PRESSMARK_HAVE_RENDERER
        drawn_ = rendererIn(renderer_).render(engine_->scene(), {});
        return &*drawn_;
#else
        return nullptr;
#endif
    };
    loop_ = std::make_unique<platform::headless::ManualLoop>(*engine_, device_.clock);
    engine_->launch();
    loop_->frame();
    mark_ = device_.clock.monotonic();
}

void SimWorld::stop() {
    loop_.reset();
    engine_.reset();
    ads_.reset();
    queue_.reset();
    device_.screen.drawn = nullptr;
}

void SimWorld::advance(double seconds) {
    if (seconds < 0) throw Failure("time does not go backwards");
    if (loop_)
        loop_->advance(seconds);
    else
        device_.clock.set(device_.clock.monotonic() + seconds);
}

Widget& SimWorld::target(const std::string& name) const {
    auto& e = engine();
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        const std::string cls = name.substr(0, dot);
        const std::string member = name.substr(dot + 1);
        if (const engine::Controller* c = e.controller(cls)) {
            for (const auto& b : c->description().bindings)
                if (b.name == member) {
                    if (!b.bound) throw Failure(name + " is not bound in the scene");
                    return *b.bound;
                }
            if (c->description().findHandler(member)) {
                // The widget whose event the scene wires to that handler.
                Widget* found = nullptr;
                std::function<void(Widget&)> search = [&](Widget& w) {
                    if (found) return;
                    auto wired = [&](const auto& ev) {
                        for (const auto& l : ev.listeners())
                            if (l.description == name) return true;
                        return false;
                    };
                    if (auto* b = dynamic_cast<engine::Button*>(&w); b && wired(b->onClick))
                        found = &w;
                    else if (auto* t = dynamic_cast<engine::Toggle*>(&w);
                             t && wired(t->onValueChanged))
                        found = &w;
                    else if (auto* f = dynamic_cast<engine::TextField*>(&w);
                             f && (wired(f->onEndEdit) || wired(f->onValueChanged)))
                        found = &w;
                    else if (auto* d = dynamic_cast<engine::Dropdown*>(&w);
                             d && wired(d->onValueChanged))
                        found = &w;
                    for (const auto& child : w.children()) search(*child);
                };
                search(e.scene().root());
                if (!found) throw Failure("no widget in the scene calls " + name);
                return *found;
            }
            throw Failure(cls + " has no binding or handler '" + member + "'");
        }
    }
    Widget* w = e.scene().find(name);
    if (!w) throw Failure("no widget at path '" + name + "'");
    return *w;
}

template <class W>
W& SimWorld::targetAs(const std::string& name, const char* what) const {
    Widget& w = target(name);
    auto* typed = dynamic_cast<W*>(&w);
    if (!typed)
        throw Failure(name + " is a " + std::string(engine::kindName(w.kind())) + ", not a " +
                      what);
    return *typed;
}

Widget& SimWorld::interactableTarget(const std::string& name) const {
    Widget& w = target(name);
    for (const Widget* p = &w; p; p = p->parent())
        if (!p->interactable()) throw Failure(name + " is not interactable");
    return w;
}

std::filesystem::path SimWorld::filePath(const std::string& path) const {
    const std::filesystem::path p(path);
    for (const auto& part : p)
        if (part == "..") throw Failure("a path may not leave the run's folders: " + path);
    if (p.is_absolute()) throw Failure("a path is relative to DataRoot: " + path);
    const auto first = p.begin()->string();
    if (first == "cwd") return cwd_ / p.lexically_relative("cwd");
    if (first == "gallery") return gallery_ / p.lexically_relative("gallery");
    return dataRoot_ / p;
}

std::string SimWorld::widgetText(const Widget& w) {
    if (auto* l = dynamic_cast<const engine::Label*>(&w)) return l->text();
    if (auto* f = dynamic_cast<const engine::TextField*>(&w)) return f->text();
    if (auto* t = dynamic_cast<const engine::Toggle*>(&w))
        return t->label() ? t->label()->text() : "";
    if (auto* d = dynamic_cast<const engine::Dropdown*>(&w))
        return d->caption() ? d->caption()->text() : "";
    if (auto* b = dynamic_cast<const engine::Button*>(&w))
        return b->label() ? b->label()->text() : "";
    throw Failure(w.path() + " is a " + std::string(engine::kindName(w.kind())) +
                  ", which has no text");
}

void SimWorld::seedFile(const Command& c) {
    const auto& w = c.words;
    const auto file = filePath(w.at(1).text);
    std::filesystem::create_directories(file.parent_path());
    if (w[0].text == "file") {
        if (w.size() != 3 || !w[2].quoted) throw ScriptError(c.line, "file PATH \"TEXT\"");
        core::writeAllTextAtomic(file, w[2].text);
    } else if (w[0].text == "photo") {
        if (w.size() != 4) throw ScriptError(c.line, "photo PATH W H");
        writeTestPhoto(file, static_cast<int>(number(w[2], c.line)),
                       static_cast<int>(number(w[3], c.line)));
    } else {  // mtime
        if (w.size() != 4) throw ScriptError(c.line, "mtime PATH yyyy-MM-dd HH:mm:ss");
        const auto t = core::LocalDateTime::parseIso(w[2].text + " " + w[3].text);
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        tm.tm_isdst = -1;
        const std::time_t when = std::mktime(&tm);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
            throw Failure("cannot set the time of " + file.string());
    }
}

void SimWorld::run(const Command& c) {
    const auto& w = c.words;
    const std::string& verb = w[0].text;
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: ") + usage);
    };
    if (verb == "culture") {
        need(2, "culture NAME");
        if (engine_) throw Failure("the culture is set before start");
        cultureName_ = w[1].text;
    } else if (verb == "now") {
        need(3, "now yyyy-MM-dd HH:mm:ss");
        device_.clock.setWall(core::LocalDateTime::parseIso(w[1].text + " " + w[2].text));
    } else if (verb == "prefs") {
        need(4, "prefs int|float KEY VALUE");
        if (w[1].text == "int")
            prefs_->setInt(w[2].text, static_cast<int>(number(w[3], c.line)));
        else if (w[1].text == "float")
            prefs_->setFloat(w[2].text, static_cast<float>(number(w[3], c.line)));
        else
            throw ScriptError(c.line, "prefs int|float KEY VALUE");
    } else if (verb == "file" || verb == "photo" || verb == "mtime") {
        seedFile(c);
    } else if (verb == "cameras") {
        need(2, "cameras N");
        device_.camera.setCount(static_cast<int>(number(w[1], c.line)));
    } else if (verb == "permission") {
        need(2, "permission denied|granted");
        device_.camera.setPermission(w[1].text == "granted");
    } else if (verb == "ads") {
        need(2, "ads fill|fail");
        adsFill_ = w[1].text == "fill";
        if (ads_) ads_->fill = adsFill_;
    } else if (verb == "start") {
        need(1, "start");
        start();
    } else if (verb == "restart") {
        need(1, "restart");
        stop();
        start();
    } else if (verb == "advance") {
        need(2, "advance SECONDS");
        advance(number(w[1], c.line));
    } else if (verb == "mark") {
        need(1, "mark");
        mark_ = device_.clock.monotonic();
    } else if (verb == "press") {
        need(2, "press TARGET");
        engine().press(interactableTarget(w[1].text));
    } else if (verb == "type") {
        need(3, "type TARGET \"TEXT\"");
        auto& f = dynamic_cast<engine::TextField&>(interactableTarget(w[1].text));
        engine().typeInto(f, w[2].text);
    } else if (verb == "toggle") {
        need(3, "toggle TARGET on|off");
        auto& t = targetAs<engine::Toggle>(w[1].text, "toggle");
        (void)interactableTarget(w[1].text);
        if (t.isOn() != (w[2].text == "on"))
            engine().press(t);
        else
            engine().scene().setSelected(&t);
    } else if (verb == "select") {
        need(3, "select TARGET N");
        auto& d = targetAs<engine::Dropdown>(w[1].text, "drop-down");
        (void)interactableTarget(w[1].text);
        engine().selectOption(d, static_cast<int>(number(w[2], c.line)));
    } else if (verb == "focus") {
        need(2, "focus lost|gained");
        engine().setFocus(w[1].text == "gained");
    } else if (verb == "expect") {
        expect(c);
    } else if (verb == "dump") {
        dump();
    } else if (verb == "screenshot") {
        need(2, "screenshot FILE");
        screenshot(w[1].text);
    } else {
        throw ScriptError(c.line, "unknown command '" + verb + "'");
    }
}

void SimWorld::expect(const Command& c) {
    const auto& w = c.words;
    if (w.size() < 2) throw ScriptError(c.line, "expect WHAT ...");
    const std::string& what = w[1].text;
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: expect ") + usage);
    };
    auto fail = [&](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    if (what == "text") {
        need(4, "text TARGET \"TEXT\"");
        const std::string found = widgetText(target(w[2].text));
        if (found != w[3].text) fail(w[2].text + " text " + textOf(w[3].text), textOf(found));
    } else if (what == "shown" || what == "hidden") {
        need(3, "shown|hidden TARGET");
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
        double v = 0;
        if (auto* s = dynamic_cast<engine::Slider*>(&t))
            v = s->value();
        else if (auto* d = dynamic_cast<engine::Dropdown*>(&t))
            v = d->value();
        else if (auto* i = dynamic_cast<engine::Image*>(&t))
            v = i->fillAmount();
        else
            throw Failure(w[2].text + " has no value (slider, drop-down or image)");
        const double x = number(w[3], c.line);
        if (std::abs(v - x) > kTolerance) fail(w[2].text + " value " + fmt(x), fmt(v));
    } else if (what == "rotation") {
        need(4, "rotation TARGET X");
        const double v = target(w[2].text).rotation;
        const double x = number(w[3], c.line);
        if (std::abs(v - x) > kTolerance) fail(w[2].text + " rotation " + fmt(x), fmt(v));
    } else if (what == "file") {
        need(4, "file PATH \"TEXT\"");
        const auto file = filePath(w[2].text);
        if (!std::filesystem::exists(file))
            fail("file " + w[2].text + " " + textOf(w[3].text), "no such file");
        const std::string found = core::readAllText(file);
        if (found != w[3].text) fail("file " + w[2].text + " " + textOf(w[3].text), textOf(found));
    } else if (what == "size") {
        need(4, "size PATH BYTES");
        const auto file = filePath(w[2].text);
        if (!std::filesystem::is_regular_file(file)) fail("file " + w[2].text, "no such file");
        const auto n = static_cast<std::uintmax_t>(number(w[3], c.line));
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
        if (std::filesystem::exists(filePath(w[2].text))) fail("no file " + w[2].text, "one");
    } else if (what == "prefs") {
        need(4, "prefs KEY X");
        const std::string& key = w[2].text;
        const double x = number(w[3], c.line);
        if (!prefs_->hasKey(key)) fail("prefs " + key + " = " + fmt(x), "no such key");
        const bool matches = std::abs(prefs_->getInt(key) - x) <= kTolerance ||
                             std::abs(static_cast<double>(prefs_->getFloat(key)) - x) <= kTolerance;
        if (!matches)
            fail("prefs " + key + " = " + fmt(x),
                 "int " + std::to_string(prefs_->getInt(key)) + " / float " +
                     fmt(static_cast<double>(prefs_->getFloat(key))));
    } else if (what == "noprefs") {
        need(3, "noprefs KEY");
        if (prefs_->hasKey(w[2].text)) fail("no prefs key " + w[2].text, "one");
    } else if (what == "toast") {
        need(3, "toast \"TEXT\"");
        if (toastsSeen_ >= device_.bridge.toasts.size())
            fail("toast " + textOf(w[2].text), "no further toast");
        const std::string found = device_.bridge.toasts[toastsSeen_++];
        if (found != w[2].text) fail("toast " + textOf(w[2].text), textOf(found));
    } else if (what == "notoast") {
        need(2, "notoast");
        if (toastsSeen_ < device_.bridge.toasts.size())
            fail("no further toast", textOf(device_.bridge.toasts[toastsSeen_]));
    } else if (what == "log") {
        need(3, "log \"TEXT\"");
        for (const auto& line : device_.log.lines)
            if (line.find(w[2].text) != std::string::npos) return;
        fail("a log line containing " + textOf(w[2].text),
             device_.log.lines.empty() ? "no log lines"
                                       : "last line " + textOf(device_.log.lines.back()));
    } else if (what == "sound") {
        if (w.size() != 5 || w[3].text != "at")
            throw ScriptError(c.line, "usage: expect sound SOURCE at T");
        const double t = mark_ + number(w[4], c.line);
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && std::abs(p.time - t) <= kSoundTolerance) return;
        std::string near;
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && p.time >= mark_ - kSoundTolerance)
                near += " " + fmt(p.time - mark_);
        fail(w[2].text + " at " + w[4].text,
             near.empty() ? "no play since the mark" : "plays at" + near);
    } else if (what == "sounds") {
        need(4, "sounds SOURCE N");
        long count = 0;
        for (const auto& p : device_.audio.plays)
            if (p.source == w[2].text && p.time >= mark_ - kSoundTolerance) ++count;
        const auto n = static_cast<long>(number(w[3], c.line));
        if (count != n) fail(std::to_string(n) + " plays of " + w[2].text, std::to_string(count));
    } else if (what == "sleep") {
        need(3, "sleep never|system");
        const bool never = device_.screen.sleepTimeout() == platform::SleepTimeout::NeverSleep;
        if (never != (w[2].text == "never")) fail("sleep " + w[2].text, never ? "never" : "system");
    } else if (what == "ads") {
        need(4, "ads banner|interstitial|rewarded N");
        if (!ads_) throw Failure("the app is not started");
        const int n = static_cast<int>(number(w[3], c.line));
        const int found = w[2].text == "banner"         ? ads_->bannerShows
                          : w[2].text == "interstitial" ? ads_->interstitialShows
                                                        : ads_->rewardedShows;
        if (found != n)
            fail(std::to_string(n) + " shows of the " + w[2].text, std::to_string(found));
    } else if (what == "selected") {
        need(3, "selected NAME");
        const std::string found = engine().scene().selectedName();
        if (found != w[2].text) fail("selected " + w[2].text, found.empty() ? "none" : found);
    } else {
        throw ScriptError(c.line, "unknown expectation '" + what + "'");
    }
}

void SimWorld::dump() const {
    std::function<void(const Widget&, int)> print = [&](const Widget& w, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << engine::kindName(w.kind())
             << " " << (w.name().empty() ? "(root)" : w.name()) << (w.shown() ? "" : " hidden")
             << (w.interactable() ? "" : " disabled");
        if (auto* l = dynamic_cast<const engine::Label*>(&w)) out_ << " text=" << textOf(l->text());
        if (auto* f = dynamic_cast<const engine::TextField*>(&w))
            out_ << " text=" << textOf(f->text());
        if (auto* t = dynamic_cast<const engine::Toggle*>(&w)) out_ << (t->isOn() ? " on" : " off");
        if (auto* d = dynamic_cast<const engine::Dropdown*>(&w))
            out_ << " value=" << d->value() << " options=" << d->options.size();
        if (auto* s = dynamic_cast<const engine::Slider*>(&w)) out_ << " value=" << fmt(s->value());
        if (auto* i = dynamic_cast<const engine::Image*>(&w))
            out_ << " fill=" << fmt(i->fillAmount())
                 << " picture=" << (i->picture ? textOf(i->picture->name) : "none");
        if (w.rotation != 0) out_ << " rotation=" << fmt(w.rotation);
        out_ << "\n";
        for (const auto& c : w.children()) print(*c, depth + 1);
    };
    print(engine().scene().root(), 0);
}

void SimWorld::screenshot(const std::filesystem::path& file) {
#ifdef PRESSMARK_HAVE_RENDERER
    const auto shot = rendererIn(renderer_).render(engine().scene(), device_.bridge.toasts);
    const std::filesystem::path where = file.is_absolute() ? file : previousCwd_ / file;
    core::writeAllBytesAtomic(where, platform::encodePng(shot));
    out_ << "  screenshot written to " << where.string() << "\n";
#else
    (void)file;
    throw Failure("this runner was built without the renderer");
#endif
}

}  // namespace pm::app::sim
