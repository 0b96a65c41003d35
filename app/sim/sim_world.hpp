#pragma once
// One scenario run: a fresh temporary DataRoot, gallery folder and working directory, the
// headless services with a manual clock, and the real scene.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/script.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/engine/engine.hpp"
#include "platform/headless/capture_log.hpp"
#include "platform/headless/headless_screen.hpp"
#include "platform/headless/manual_clock.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/recording_audio.hpp"
#include "platform/headless/recording_bridge.hpp"
#include "platform/headless/recording_services.hpp"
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
    void seedFile(const Command& c);
    void dump() const;
    void screenshot(const std::filesystem::path& file);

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
    platform::headless::ManualClock clock_;
    std::unique_ptr<platform::JsonPreferences> prefs_;
    std::unique_ptr<core::CultureFormats> culture_;
    std::string cultureName_ = "en-US";
    platform::headless::CaptureLog log_;
    platform::headless::RecordingAudio audio_{clock_};
    platform::headless::HeadlessScreen screen_;
    platform::headless::RecordingBridge bridge_;
    platform::headless::RecordingNotifications notifications_;
    platform::headless::RecordingShareSheet share_;
    platform::headless::SyntheticCamera camera_{1};
    bool adsFill_ = true;

    // One run of the app.
    std::unique_ptr<platform::UiQueue> queue_;
    std::unique_ptr<platform::headless::ScriptedAdvertising> ads_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::headless::ManualLoop> loop_;

    double mark_ = 0;
    std::size_t toastsSeen_ = 0;
    std::optional<platform::Texture> drawn_;
};

}  // namespace pm::app::sim
