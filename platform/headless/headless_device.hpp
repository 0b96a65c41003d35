#pragma once
// The headless services of one device, as tests, benchmarks and the scenario runner use them:
// a manual clock, and services that record what the app asked of them. The culture, the
// preferences, the advertising service and the UI queue are the caller's, since their lives
// differ (a scenario's preferences outlive each run of the app; its advertisements do not).

#include "platform/common/png_images.hpp"
#include "platform/headless/capture_log.hpp"
#include "platform/headless/headless_screen.hpp"
#include "platform/headless/manual_clock.hpp"
#include "platform/headless/recording_audio.hpp"
#include "platform/headless/recording_bridge.hpp"
#include "platform/headless/recording_services.hpp"
#include "platform/services.hpp"

namespace pm::platform::headless {

struct HeadlessDevice {
    ManualClock clock;
    CaptureLog log;
    RecordingAudio audio{clock};
    PngImages images;
    HeadlessScreen screen;
    RecordingBridge bridge{clock};
    RecordingNotifications notifications;
    RecordingShareSheet share;
    SyntheticCamera camera{clock, 1};

    [[nodiscard]] Services services(core::CultureFormats& culture, Preferences& prefs,
                                    Advertising& ads, UiQueue& queue, Paths paths = {}) {
        Services s;
        s.clock = &clock;
        s.culture = &culture;
        s.prefs = &prefs;
        s.audio = &audio;
        s.images = &images;
        s.camera = &camera;
        s.screen = &screen;
        s.bridge = &bridge;
        s.notifications = &notifications;
        s.ads = &ads;
        s.share = &share;
        s.log = &log;
        s.uiQueue = &queue;
        s.paths = std::move(paths);
        return s;
    }
};

}  // namespace pm::platform::headless
