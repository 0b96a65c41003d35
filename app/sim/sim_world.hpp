#pragma once
// One scenario run: a fresh temporary DataRoot, gallery folder and working directory, the
// headless services with a manual clock, and the real scene.
//
// Commands (one a line; texts in double quotes with \n \t \" \\ escapes; # starts a comment):
//   culture de-DE                        the device culture (before start)
//   now 2021-03-05 23:59:00              the local wall time; after start it moves the wall clock
//   only prefs int KEY N | prefs float KEY X  seed a preference file PATH "TEXT" write a file; PATH
//   is relative to DataRoot; cwd/..., gallery/... and
//                                        prefs/... name the working directory, the gallery and
//                                        the preference store's folder (prefs/prefs.json)
//   photo PATH W H                       write a W x H PNG test picture
//   mtime PATH 2021-03-05 10:00:00       set a file's modification time
//   file PATH "TEXT" times N             the text N times over, for a file too large to spell
//   readonly PATH                        make a folder unwritable (the run is skipped, exit 77,
//                                        where this machine cannot)
//   cameras N | permission denied|granted   N synthetic cameras "Test camera 0".. (0: 640 x 480,
//                                        1: 480 x 640, others 640 x 480); camera permission
//   ads fill|fail                        whether the headless advertisements load
//   start | restart                      start the app; quit and start again on the same device
//   advance SECONDS                      frames at 60 Hz and every scheduled call at its due time
//   mark                                 later sound times count from here (start sets one)
//   press TARGET                         TARGET: a widget path, Controller.Binding, or
//                                        Controller.Handler (the widget the scene wires to it)
//   tap TARGET                           a finger at the centre of TARGET's on-screen rectangle,
//                                        through hit-testing; fails, saying why, when something
//                                        else would get it (hidden, covered, scrolled away, locked)
//   drag TARGET DY                       a finger from TARGET's centre moved DY pixels down, then up
//   choose TARGET N                      tap a drop-down, then row N of the list it opens
//   key [shift+|ctrl+]KEY                a key: tab enter escape space backspace delete left right
//                                        up down home end a c v x (ctrl+a, shift+tab, ...)
//   text "TEXT"                          typed into the field being edited, as a keyboard does
//   expect focused TARGET | expect nofocus   where keys go
//   type TARGET "TEXT"                   typing, then the end of editing
//   toggle TARGET on|off | select TARGET N | focus lost|gained
//   expect text TARGET "TEXT"            a toggle's text is its label's, a drop-down's its
//   caption's expect shown|hidden|interactable|disabled|on|off TARGET expect value TARGET X slider
//   value, drop-down index, image fill (+-1e-4) expect rotation TARGET X expect file PATH "TEXT" |
//   expect nofile PATH | expect size PATH BYTES | expect dir PATH expect prefs KEY X | expect
//   noprefs KEY expect toast "TEXT" | expect notoast the next toast since the last one expected
//   expect toast containing "TEXT"       the next toast holds TEXT (one naming a run's path)
//   expect closequestion "TEXT"          what closing the window would ask now ("" for nothing)
//   expect hint TARGET "TEXT"            the hint under a text field ("" for none)
//   expect log "TEXT"                    a debug-log line containing TEXT
//   expect sound SOURCE at T             a play T seconds after the mark (+-0.001); SOURCE is
//                                        Controller.Binding or Controller.Binding[i]
//   expect sounds SOURCE N               N plays of SOURCE since the mark
//   expect sleep never|system | expect ads banner|interstitial|rewarded N | expect selected NAME
//   expect png PATH W H                  a PNG file of that size
//   expect picture TARGET W H            an image showing a picture of that size (0 0: none)
//   expect permission requests N         camera-permission requests since the last start
//   expect notifications N               reminders pending on the device (kept across restart)
//   expect notification "TITLE" "TEXT" at 2021-03-05 11:00:00 every MINUTES   one pending
//                                        reminder, first firing to the second, on channel "1"
//   expect channel "ID" "NAME"           a registered notification channel
//   expect loads banner|interstitial|rewarded N   loads asked of the advertising service this run
//   expect colour X Y W H RRGGBB none|some   that colour in a rectangle of the drawn screen
//                                        (toasts included; skipped without the renderer)
//   dump | screenshot FILE

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/script.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/engine/engine.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace pm::app::sim {

// A failed expectation or a command that could not be carried out.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WorldOptions {
    std::filesystem::path scene;
    bool echoLog = false;
    bool keepFiles = false;
};

class SimWorld {
  public:
    SimWorld(WorldOptions options, std::ostream& out);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // Carries out one command; throws Failure.
    void run(const Command& c);

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

  private:
    // Lifecycle.
    void start();
    void stop();
    void advance(double seconds);
    [[nodiscard]] engine::Engine& engine() const;

    // Commands.
    void expect(const Command& c);
    // Expectations on notifications, channels and ad loads; false when `c` is none of them.
    bool expectDevice(const Command& c);
    void seedFile(const Command& c);
    void dump() const;
    void screenshot(const std::filesystem::path& file);
    void expectColour(const Command& c);
    void tap(const std::string& name);
    void drag(const std::string& name, float dy);
    void choose(const std::string& name, int index);
    void key(const std::string& spec);

    // Targets.
    [[nodiscard]] engine::Widget& target(const std::string& name) const;
    template <class W>
    [[nodiscard]] W& targetAs(const std::string& name, const char* what) const;
    [[nodiscard]] engine::Widget& interactableTarget(const std::string& name) const;
    [[nodiscard]] std::filesystem::path filePath(const std::string& path) const;
    [[nodiscard]] static std::string widgetText(const engine::Widget& w);

    WorldOptions options_;
    std::ostream& out_;
    std::filesystem::path root_, dataRoot_, gallery_, cwd_, previousCwd_;

    // Kept across restarts: the device and what was recorded of it.
    platform::headless::HeadlessDevice device_;
    std::unique_ptr<platform::JsonPreferences> prefs_;
    std::unique_ptr<core::CultureFormats> culture_;
    std::string cultureName_ = "en-US";
    bool adsFill_ = true;

    // One run of the app.
    std::unique_ptr<platform::UiQueue> queue_;
    std::unique_ptr<platform::headless::ScriptedAdvertising> ads_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::headless::ManualLoop> loop_;

    std::vector<std::filesystem::path> readOnly_;  // made writable again before removal
    double mark_ = 0;
    int permissionRequestsAtStart_ = 0;
    std::size_t toastsSeen_ = 0;
    std::optional<platform::Texture> drawn_;
    // Made on the first capture; null when the runner has no renderer.
    std::shared_ptr<void> renderer_;
};

}  // namespace pm::app::sim
