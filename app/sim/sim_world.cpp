/*
 * Carries out a scenario's commands, one at a time, against the real scene and engine on top of a
 * headless device. The constructor lays out a temporary folder tree and moves the process into it;
 * start() builds one run of the app over that tree, and stop() takes it down while the device and
 * its records stay for the next start. run() picks the command by its first word, finds widgets
 * through the target methods and files through filePath(). Culture, language and house ads are
 * read by start(), so they have to be set before it. Problems leave as exceptions: ScriptError for
 * a malformed line, Failure for a command that could not be carried out.
 */
#include "app/sim/sim_world.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "app/about_text.hpp"
#include "app/app_controllers.hpp"
#include "app/daily_log/settings_recovery.hpp"
#include "app/sim/history_generator.hpp"
#include "app/sim/probe_controller.hpp"
#include "app/sim/read_only_folder.hpp"
#include "core/file_io.hpp"
#include "core/language.hpp"
#include "engine/close_request.hpp"
#include "engine/widget_kinds.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app::sim {

using engine::Widget;

namespace {

// mkdtemp makes the folder and writes the chosen name over the six X's in the string's own buffer,
// so templ holds the real path by the time it is returned.
std::filesystem::path makeTempRoot() {
    std::string templ = (std::filesystem::temp_directory_path() / "pressmark-sim-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
    return templ;
}

// Paints a gradient, so that a crop, flip or turn of the picture can be told from its pixels: red
// grows from left to right, green from top to bottom. With w = 4 the reds of a row are 0, 85, 170
// and 255.
void writeTestPhoto(const std::filesystem::path& file, int w, int h) {
    platform::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four bytes a pixel, rows without padding: in a picture 4 wide, x = 1, y = 2 starts
            // at (2 * 4 + 1) * 4 = 36. The casts come before the multiplication so that it is not
            // done in int.
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)) *
                           4;
            // The divisor is at least 1, so a picture one pixel wide or high gets 0 in that
            // channel instead of a division by zero.
            t.rgba[i] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            t.rgba[i + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            t.rgba[i + 2] = 128;
            t.rgba[i + 3] = 255;
        }
    const auto bytes = platform::encodePng(t);
    core::writeAllBytesAtomic(file, bytes);
}

}  // namespace

// stop() leaves this object alone, so the fonts are loaded once for the whole scenario, restarts
// included.
engine::ScenePictures& SimWorld::pictures() {
    if (!pictures_) pictures_ = std::make_unique<engine::ScenePictures>();
    return *pictures_;
}

// The whole process changes its working directory here. start() loads options_.scene after that,
// so a relative scene path would be looked up under cwd_.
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
    // Has to be read before the switch: the destructor goes back to it, and relative targets of
    // screenshot and save are resolved against it.
    previousCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd_);
    // The device's preference store lives beside DataRoot, as the platform's own store would;
    // scenario paths name its folder "prefs/".
    std::filesystem::create_directories(root_ / "prefs");
    // Opened already here so that the prefs command has a store to write to before the first
    // start.
    prefs_ = std::make_unique<platform::JsonPreferences>(root_ / "prefs" / "prefs.json");
}

// The order matters. The app goes first, while its folders still exist; then the process leaves
// cwd_, which is about to be removed; then the read-only folders are opened up again, because
// entries cannot be deleted from a folder that is not writable. The error_code overloads keep the
// filesystem calls from throwing out of a destructor.
SimWorld::~SimWorld() {
    stop();
    std::error_code ec;
    std::filesystem::current_path(previousCwd_, ec);
    for (const auto& folder : readOnly_) makeWritable(folder);
    if (!options_.keepFiles) std::filesystem::remove_all(root_, ec);
}

// start() makes ads_ even when house ads are in use, so a non-null ads_ is not enough: without the
// second check a scenario would read the counts of an object the app is not using.
const platform::headless::ScriptedAdvertising& SimWorld::scriptedAds() const {
    if (!ads_) throw Failure("the app is not started");
    if (house_)
        throw Failure("house ads are not counted: look at their cards (OverApp/AdBanner, ...)");
    return *ads_;
}

// Commands that need a running app reach it through here, so one given too early ends in a Failure
// and not in a null dereference.
engine::Engine& SimWorld::engine() const {
    if (!engine_) throw Failure("the app is not started (use start)");
    return *engine_;
}

// Builds from the bottom up, since each layer keeps hold of the one below: queue, ads, services,
// scene, engine, loop. stop() takes them down the other way round.
void SimWorld::start() {
    if (engine_) throw Failure("the app is already started");
    culture_ = std::make_unique<platform::IcuCulture>(cultureName_);
    // Read afresh by every start, as a process reads its store.
    prefs_ = std::make_unique<platform::JsonPreferences>(root_ / "prefs" / "prefs.json");
    queue_ = std::make_unique<platform::UiQueue>();
    ads_ = std::make_unique<platform::headless::ScriptedAdvertising>(*queue_);
    ads_->fill = adsFill_;
    if (houseAds_)
        house_ = std::make_unique<platform::HouseAds>(*queue_, device_.clock, device_.log);
    // Just one of the two is handed to the app; house_ wins whenever it was made.
    platform::Advertising& ads = house_ ? static_cast<platform::Advertising&>(*house_) : *ads_;
    platform::Services s = device_.services(
        *culture_, *prefs_, ads, *queue_, {dataRoot_, gallery_, options_.scene.parent_path()});
    if (!languageName_.empty()) {
        // chooseCatalog leaves the name empty for an English candidate as well as when it finds no
        // catalog, so both end in this Failure. English is had by giving no language command.
        language_ = chooseCatalog(core::catalogCandidates(languageName_));
        if (language_.name.empty())
            throw Failure("no texts in the language '" + languageName_ + "'" +
                          (language_.problem.empty() ? "" : ": " + language_.problem));
        // Points into the member language_, which therefore must stay unchanged while the engine
        // runs; that is one reason the language command is refused after start.
        s.texts = &language_.catalog;
    }
    auto registry = appControllers();
    // Added to the app's own controllers, so that a scene naming Probe can be loaded in this
    // runner.
    registry["Probe"] = [] { return std::make_unique<ProbeController>(); };
    auto loaded = engine::SceneLoader::loadFile(options_.scene, registry, s);
    engine_ =
        std::make_unique<engine::Engine>(s, std::move(loaded.scene), std::move(loaded.controllers));
    // The picture is kept in drawn_ because the caller gets a bare pointer; it holds until the
    // next call replaces it. Toasts are left out by the empty second argument, unlike in
    // screenshot(). The lambda uses engine_, so stop() has to clear it.
    device_.screen.drawn = [this]() -> const platform::Texture* {
        drawn_ = pictures().render(engine_->scene(), {}, engine_->interaction().state());
        return drawn_ ? &*drawn_ : nullptr;
    };
    loop_ = std::make_unique<platform::headless::ManualLoop>(*engine_, device_.clock);
    // The device outlives a restart and its counts go on growing, so their present values are
    // noted as a baseline: with 2 requests noted here and 5 later, 3 belong to this run. It is
    // done before launch() so that what the launch itself does counts as part of the run.
    permissionRequestsAtStart_ = device_.camera.permissionRequests();
    sharesAtStart_ = device_.share.requests.size();
    broadcastsAtStart_ = device_.bridge.broadcasts.size();
    // The cast gives null when the scene has no such widget or it is not a label, and the text is
    // then skipped.
    if (auto* about = dynamic_cast<engine::Label*>(engine_->scene().find("About/Version")))
        about->setText(aboutText(s));
    engine_->launch();
    if (const auto& r = prefs_->recovery())
        announceSettingsRecovery(s,
                                 {r->keptAside.filename().string(), r->dropped, r->rewriteError});
    // One frame runs before the next command, so that a scenario starts from a scene that has been
    // through the loop. The mark is set after it.
    loop_->frame();
    mark_ = device_.clock.monotonic();
}

// Takes down the users before what they use. Resetting an empty pointer does nothing, so this also
// works when the app was not started, which the destructor and restart rely on. culture_ and
// prefs_ stay until start() replaces them.
void SimWorld::stop() {
    loop_.reset();
    engine_.reset();
    house_.reset();
    ads_.reset();
    queue_.reset();
    device_.screen.drawn = nullptr;
}

// With the app running the loop moves the time; without it only the clock is set forward, so a
// scenario can let time pass before start. Zero is accepted.
void SimWorld::advance(double seconds) {
    if (seconds < 0) throw Failure("time does not go backwards");
    if (loop_)
        loop_->advance(seconds);
    else
        device_.clock.set(device_.clock.monotonic() + seconds);
}

// Text before the first dot is tried as a controller: "Probe.Label" asks for member "Label" of
// "Probe". A binding is preferred to a handler of the same name. Once the controller exists, an
// unknown member is a Failure; if there is no such controller, the whole name is taken as a widget
// path, dot included.
Widget& SimWorld::baseTarget(const std::string& name) const {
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
                // Goes depth first, a parent before its children, and the first match wins when
                // several widgets call the same handler. It is a std::function because the lambda
                // has to call itself by name.
                std::function<void(Widget&)> search = [&](Widget& w) {
                    if (found) return;
                    for (const auto& ev : engine::eventsOf(w))
                        for (const auto& d : ev.descriptions())
                            if (d == name) found = &w;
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

// Resolves the name as target() does, then insists on the widget's type. `what` serves only the
// message.
template <class W>
W& SimWorld::targetAs(const std::string& name, const char* what) const {
    Widget& w = target(name);
    auto* typed = dynamic_cast<W*>(&w);
    if (!typed)
        throw Failure(name + " is a " + std::string(engine::kindName(w.kind())) + ", not a " +
                      what);
    return *typed;
}

// Checks the widget and each of its ancestors, so a button that is itself interactable is still
// refused inside a panel that is not.
Widget& SimWorld::interactableTarget(const std::string& name) const {
    Widget& w = target(name);
    for (const Widget* p = &w; p; p = p->parent())
        if (!p->interactable()) throw Failure(name + " is not interactable");
    return w;
}

// The first part of the path picks the folder: "gallery/a.png" becomes gallery_/a.png with the
// prefix stripped, while "prefs/prefs.json" keeps its prefix because that folder sits directly in
// root_. Anything else lands in DataRoot, "logs/a.txt" as data/logs/a.txt.
std::filesystem::path SimWorld::filePath(const std::string& path) const {
    const std::filesystem::path p(path);
    // Compares whole parts: "a/../b" is refused even though it would stay inside, and "a..b" is
    // accepted.
    for (const auto& part : p)
        if (part == "..") throw Failure("a path may not leave the run's folders: " + path);
    if (p.is_absolute()) throw Failure("a path is relative to DataRoot: " + path);
    const auto first = p.begin()->string();
    if (first == "cwd") return cwd_ / p.lexically_relative("cwd");
    if (first == "gallery") return gallery_ / p.lexically_relative("gallery");
    if (first == "prefs") return root_ / p;
    return dataRoot_ / p;
}

std::string SimWorld::widgetText(const Widget& w) {
    if (auto text = engine::textOf(w)) return *text;
    throw Failure(w.path() + " is a " + std::string(engine::kindName(w.kind())) +
                  ", which has no text");
}

void SimWorld::seedFile(const Command& c) {
    const auto& w = c.words;
    const auto file = filePath(w.at(1).text);
    std::filesystem::create_directories(file.parent_path());
    if (w[0].text == "file") {
        // "times N" repeats the text, for files too large to spell out.
        const bool repeated = w.size() == 5 && w[3].text == "times";
        // The text must be quoted in both forms. `file a.txt "ab" times 3` writes "ababab"; the
        // count may run from 1 to 16777216.
        if ((w.size() != 3 && !repeated) || !w[2].quoted)
            throw ScriptError(c.line, "file PATH \"TEXT\" [times N]");
        std::string text;
        const auto times = repeated ? wholeNumberOf(w[4], c.line, 1, 1 << 24) : 1;
        for (std::int64_t i = 0; i < times; ++i) text += w[2].text;
        core::writeAllTextAtomic(file, text);
    } else if (w[0].text == "photo") {
        if (w.size() != 4) throw ScriptError(c.line, "photo PATH W H");
        writeTestPhoto(file, intOf(w[2], c.line), intOf(w[3], c.line));
    } else {  // mtime
        if (w.size() != 4) throw ScriptError(c.line, "mtime PATH yyyy-MM-dd HH:mm:ss");
        const auto t = core::LocalDateTime::parseIso(w[2].text + " " + w[3].text);
        // Rethrown as Failure, so that a time that cannot be set is reported as a command not
        // carried out.
        try {
            setFileTime(file, t);
        } catch (const std::runtime_error& e) {
            throw Failure(e.what());
        }
    }
}

// The order of the branches matters where verbs overlap: tap with three words stands before plain
// tap, and expect colour before expect. fileCommand() is tried as a condition, since it both does
// the work and tells whether the verb was its own; its branch is empty for that reason.
void SimWorld::run(const Command& c) {
    const auto& w = c.words;
    const std::string& verb = w[0].text;
    // The count includes the verb itself, so "advance 2" has two words.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError(c.line, std::string("usage: ") + usage);
    };
    // Comes before the dispatch, so a line with a stray placeholder is refused before it has
    // changed anything.
    refuseStrayPlaceholders(c);
    if (verb == "culture") {
        need(2, "culture NAME");
        if (engine_) throw Failure("the culture is set before start");
        cultureName_ = w[1].text;
    } else if (verb == "language") {
        need(2, "language NAME");
        if (engine_) throw Failure("the language is set before start");
        languageName_ = w[1].text;
    } else if (verb == "now") {
        need(3, "now yyyy-MM-dd HH:mm:ss");
        device_.clock.setWall(core::LocalDateTime::parseIso(w[1].text + " " + w[2].text));
    } else if (verb == "prefs") {
        need(4, "prefs int|float KEY VALUE");
        if (w[1].text == "int")
            prefs_->setInt(w[2].text, intOf(w[3], c.line));
        else if (w[1].text == "float")
            prefs_->setFloat(w[2].text, static_cast<float>(numberOf(w[3], c.line)));
        else
            throw ScriptError(c.line, "prefs int|float KEY VALUE");
    } else if (verb == "readonly") {
        need(2, "readonly PATH");
        const auto folder = filePath(w[1].text);
        std::filesystem::create_directories(folder);
        // Noted before the folder is locked, so that the destructor opens it again even if
        // makeReadOnly() throws halfway.
        readOnly_.push_back(folder);
        makeReadOnly(folder);
    } else if (verb == "file" || verb == "photo" || verb == "mtime") {
        seedFile(c);
    } else if (fileCommand(c)) {
    } else if (verb == "cameras") {
        need(2, "cameras N");
        device_.camera.setCount(intOf(w[1], c.line));
    } else if (verb == "permission") {
        need(2, "permission denied|granted");
        // Both words are checked because the line below tests only one of them: a misspelt
        // "grantd" would otherwise pass as denied. The other two-word choices follow the same
        // pattern.
        if (w[1].text != "denied" && w[1].text != "granted")
            throw ScriptError(c.line, "usage: permission denied|granted");
        device_.camera.setPermission(w[1].text == "granted");
    } else if (verb == "ads") {
        need(2, "ads fill|fail|house");
        if (w[1].text != "fill" && w[1].text != "fail" && w[1].text != "house")
            throw ScriptError(c.line, "usage: ads fill|fail|house");
        if (w[1].text == "house") {
            if (engine_) throw Failure("house ads are chosen before start");
            houseAds_ = true;
        } else {
            // Unlike the choice of house ads, fill and fail may change while the app runs:
            // adsFill_ is kept for later starts and the present ads_ is told at once.
            houseAds_ = false;
            adsFill_ = w[1].text == "fill";
            if (ads_) ads_->fill = adsFill_;
        }
    } else if (verb == "share") {
        need(2, "share view|recorded");
        if (w[1].text != "view" && w[1].text != "recorded")
            throw ScriptError(c.line, "usage: share view|recorded");
        device_.share.showsView = w[1].text == "view";
    } else if (verb == "reminders") {
        need(2, "reminders background|page");
        if (w[1].text != "background" && w[1].text != "page")
            throw ScriptError(c.line, "usage: reminders background|page");
        device_.notifications.closedAppReached = w[1].text == "background";
    } else if (verb == "clipboard") {
        need(2, "clipboard works|fails");
        if (w[1].text != "works" && w[1].text != "fails")
            throw ScriptError(c.line, "usage: clipboard works|fails");
        device_.share.clipboardWorks = w[1].text == "works";
    } else if (verb == "close") {
        need(1, "close");
        // As the window's close button: at once when nothing would be lost, else the question.
        if (engine::askBeforeClosing(engine())) device_.screen.quit();
    } else if (verb == "start") {
        need(1, "start");
        start();
    } else if (verb == "restart") {
        need(1, "restart");
        // As stop() accepts an app that is not running, restart also works as the first start.
        // Clock, notifications and the rest of device_ carry over.
        stop();
        start();
    } else if (verb == "advance") {
        need(2, "advance SECONDS");
        advance(numberOf(w[1], c.line));
    } else if (verb == "mark") {
        need(1, "mark");
        mark_ = device_.clock.monotonic();
    } else if (verb == "press") {
        need(2, "press TARGET");
        engine().press(interactableTarget(w[1].text));
    } else if (verb == "tap" && w.size() == 3) {
        // A finger at a point of the screen, whatever is there.
        const double x = numberOf(w[1], c.line), y = numberOf(w[2], c.line);
        // The right and bottom edges are outside: on a screen 1080 wide, x = 1079 is accepted and
        // 1080 is not.
        const auto& screen = engine().scene().root().rect;
        if (x < 0 || y < 0 || x >= static_cast<double>(screen.w) ||
            y >= static_cast<double>(screen.h))
            throw Failure(w[1].text + " " + w[2].text + " is off the screen");
        // Down and up follow each other at the same point with no frame between them.
        engine().interaction().pointerDown(static_cast<float>(x), static_cast<float>(y));
        engine().interaction().pointerUp(static_cast<float>(x), static_cast<float>(y));
    } else if (verb == "tap") {
        need(2, "tap TARGET | tap X Y");
        tap(w[1].text);
    } else if (verb == "drag") {
        need(3, "drag TARGET DY");
        drag(w[1].text, static_cast<float>(numberOf(w[2], c.line)));
    } else if (verb == "wheel") {
        need(3, "wheel TARGET NOTCHES");
        wheel(w[1].text, static_cast<float>(numberOf(w[2], c.line)));
    } else if (verb == "choose") {
        need(3, "choose TARGET N");
        choose(w[1].text, static_cast<int>(numberOf(w[2], c.line)));
    } else if (verb == "key") {
        need(2, "key [shift+|ctrl+]KEY");
        key(w[1].text);
    } else if (verb == "text") {
        need(2, "text \"TEXT\"");
        // This command names no widget, so a field has to be in editing already; type is the one
        // that names its field.
        if (!engine().interaction().state().editing) throw Failure("no field is being edited");
        engine().interaction().textInput(w[1].text);
    } else if (verb == "type") {
        need(3, "type TARGET \"TEXT\"");
        auto& f = dynamic_cast<engine::TextField&>(interactableTarget(w[1].text));
        engine().typeInto(f, w[2].text);
    } else if (verb == "toggle") {
        need(3, "toggle TARGET on|off");
        if (w[2].text != "on" && w[2].text != "off")
            throw ScriptError(c.line, "usage: toggle TARGET on|off");
        auto& t = targetAs<engine::Toggle>(w[1].text, "toggle");
        (void)interactableTarget(w[1].text);
        // A press flips the toggle, so it is pressed only if its state differs from the one asked
        // for. "toggle X on" for one already on merely selects it.
        if (t.isOn() != (w[2].text == "on"))
            engine().press(t);
        else
            engine().scene().setSelected(&t);
    } else if (verb == "select") {
        need(3, "select TARGET N");
        // The typed lookup does not look at interactability, so the call after it is made for its
        // check alone and its result is dropped.
        auto& d = targetAs<engine::Dropdown>(w[1].text, "drop-down");
        (void)interactableTarget(w[1].text);
        engine().selectOption(d, intOf(w[2], c.line));
    } else if (verb == "focus") {
        need(2, "focus lost|gained");
        if (w[1].text != "lost" && w[1].text != "gained")
            throw ScriptError(c.line, "usage: focus lost|gained");
        engine().setFocus(w[1].text == "gained");
    } else if (verb == "expect" && w.size() > 1 && w[1].text == "colour") {
        expectColour(c);
    } else if (verb == "expect") {
        expect(c);
    } else if (verb == "call") {
        callHandler(c);
    } else if (verb == "generate") {
        generate(c);
    } else if (verb == "dump") {
        dump();
    } else if (verb == "screenshot") {
        need(2, "screenshot FILE");
        screenshot(w[1].text);
    } else if (verb == "save") {
        // save PATH FILE: a file of the run kept where the runner was started (as screenshot).
        need(3, "save PATH FILE");
        // The process now works in cwd_, inside the tree that is removed at the end, so a relative
        // target is resolved against the earlier directory. An existing file there is replaced.
        const std::filesystem::path to = w[2].text;
        std::filesystem::copy_file(filePath(w[1].text), to.is_absolute() ? to : previousCwd_ / to,
                                   std::filesystem::copy_options::overwrite_existing);
    } else {
        throw ScriptError(c.line, "unknown command '" + verb + "'");
    }
}

// Whether a rectangle of the drawn screen (toasts included) holds a colour: how a scenario checks
// that one thing does not run into another.
void SimWorld::expectColour(const Command& c) {
    const auto& w = c.words;
    // The colour is written without "#", which would start a comment.
    if (w.size() != 8 || (w[7].text != "none" && w[7].text != "some") || w[6].text.size() != 6 ||
        w[6].text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ScriptError(c.line, "usage: expect colour X Y W H RRGGBB none|some");
    // The right and bottom edges are exclusive: X Y W H of 10 20 30 40 covers x from 10 to 39 and
    // y from 20 to 59.
    const int x0 = intOf(w[2], c.line), y0 = intOf(w[3], c.line);
    const int x1 = x0 + intOf(w[4], c.line), y1 = y0 + intOf(w[5], c.line);
    // Reads two hex digits from the given offset: "FF8000" gives 255 at 0, 128 at 2 and 0 at 4.
    // The digits were checked above, so stoi has nothing to reject.
    const auto channel = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(w[6].text.substr(at, 2), nullptr, 16));
    };
    const std::uint8_t r = channel(0), g = channel(2), b = channel(4);
    const auto drawn = pictures().render(engine().scene(), device_.bridge.toastsOnScreen(),
                                         engine().interaction().state());
    // Skipped and not Failure: without a renderer the expectation can be neither met nor broken.
    // screenshot() fails in the same case, as it has a file to deliver.
    if (!drawn) throw Skipped("this runner was built without the renderer");
    const platform::Texture& shot = *drawn;
    int count = 0;
    // The box is clipped to the picture, so one that lies wholly outside counts no pixels and
    // satisfies "none".
    for (int y = std::max(0, y0); y < std::min(y1, shot.height); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, shot.width); ++x) {
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                            static_cast<std::size_t>(x)) *
                           4;
            // The match is exact and ignores alpha, so a pixel blended at a smoothed edge does not
            // count.
            if (shot.rgba[i] == r && shot.rgba[i + 1] == g && shot.rgba[i + 2] == b) ++count;
        }
    // "none" needs a count of 0, "some" at least 1; the test fails when the two sides disagree.
    if ((count == 0) != (w[7].text == "none"))
        throw Failure("expected " + w[7].text + " " + w[6].text + " in " + std::to_string(x0) +
                      "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
                      std::to_string(y1) + ", found " + std::to_string(count) + " pixels");
}

void SimWorld::screenshot(const std::filesystem::path& file) {
    const auto shot = pictures().render(engine().scene(), device_.bridge.toastsOnScreen(),
                                        engine().interaction().state());
    if (!shot) throw Failure("this runner was built without the renderer");
    // Relative names go to the directory the runner was started in, so the picture outlives the
    // temporary tree.
    const std::filesystem::path where = file.is_absolute() ? file : previousCwd_ / file;
    core::writeAllBytesAtomic(where, platform::encodePng(*shot));
    out_ << "  screenshot written to " << where.string() << "\n";
}

}  // namespace pm::app::sim
