#pragma once
// One scenario run: a fresh temporary DataRoot, gallery folder and working directory, the
// headless services with a manual clock, and the real scene.
//
// The commands, one a line, are listed in docs/scenarios.md; add new ones there.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/script.hpp"
#include "app/texts/user_language.hpp"
#include "engine/engine.hpp"
#include "engine/scene_pictures.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/common/house_ads.hpp"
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
    // Written GIFs, read back with giflib.
    bool expectMedia(const Command& c);
    void seedFile(const Command& c);
    // copy, wipe, stop, truncate, flip (sim_files.cpp); false when `c` is none of them.
    bool fileCommand(const Command& c);
    // expect same (sim_files.cpp); false when `c` is not it.
    bool expectFiles(const Command& c);
    void generate(const Command& c);  // sim_generate.cpp
    void callHandler(const Command& c);  // sim_targets.cpp
    void dump() const;
    void screenshot(const std::filesystem::path& file);
    void expectColour(const Command& c);
    void tap(const std::string& name);
    void drag(const std::string& name, float dy);
    void choose(const std::string& name, int index);
    void wheel(const std::string& name, float notches);
    void key(const std::string& spec);

    // Targets: a path, Controller.Binding or Controller.Handler (baseTarget), then any of [i],
    // /.. and /Name after it, or @Name for the one widget of that name (sim_targets.cpp).
    [[nodiscard]] engine::Widget& target(const std::string& name) const;
    [[nodiscard]] engine::Widget& baseTarget(const std::string& name) const;
    template <class W>
    [[nodiscard]] W& targetAs(const std::string& name, const char* what) const;
    [[nodiscard]] engine::Widget& interactableTarget(const std::string& name) const;
    [[nodiscard]] std::filesystem::path filePath(const std::string& path) const;
    [[nodiscard]] static std::string widgetText(const engine::Widget& w);
    // Layout and picture expectations (sim_expect_layout.cpp); false when `what` is none of them.
    bool expectLayout(const Command& c);
    // Share-sheet, media-scan, capture and routine expectations (sim_expect_share.cpp); false
    // when `what` is none of them.
    bool expectSharing(const Command& c);
    // The scripted ads whose shows and loads are counted; fails with house ads, whose cards are
    // looked at as widgets.
    [[nodiscard]] const platform::headless::ScriptedAdvertising& scriptedAds() const;
    // {data}, {gallery} and {cwd} in a text become the run's absolute folders.
    [[nodiscard]] std::string withRunPaths(std::string text) const;
    // Throws when a placeholder stands where nothing replaces it.
    void refuseStrayPlaceholders(const Command& c);
    // Throws unless some controller holds a clip recorded under `source`.
    void requireSoundSource(const std::string& source) const;

    WorldOptions options_;
    std::ostream& out_;
    std::filesystem::path root_, dataRoot_, gallery_, cwd_, previousCwd_;

    // Kept across restarts: the device and what was recorded of it.
    platform::headless::HeadlessDevice device_;
    std::unique_ptr<platform::JsonPreferences> prefs_;
    std::unique_ptr<core::CultureFormats> culture_;
    std::string cultureName_ = "en-US";
    std::string languageName_;  // empty: English
    app::ChosenCatalog language_;
    bool adsFill_ = true;
    bool houseAds_ = false;  // the desktop's house ads, drawn as the app's cards

    // One run of the app.
    std::unique_ptr<platform::UiQueue> queue_;
    std::unique_ptr<platform::headless::ScriptedAdvertising> ads_;
    std::unique_ptr<platform::HouseAds> house_;  // in place of ads_ with `ads house`
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::headless::ManualLoop> loop_;

    std::vector<std::filesystem::path> readOnly_;  // made writable again before removal
    double mark_ = 0;
    int permissionRequestsAtStart_ = 0;
    std::size_t sharesAtStart_ = 0;
    std::size_t broadcastsAtStart_ = 0;
    std::size_t toastsSeen_ = 0;
    std::optional<platform::Texture> drawn_;
    // Made on the first capture: making one loads the fonts.
    std::unique_ptr<engine::ScenePictures> pictures_;
    engine::ScenePictures& pictures();
};

}  // namespace pm::app::sim
