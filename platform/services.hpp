#pragma once
// The platform services one run of the app gets. A composition root (the desktop program, the
// scenario runner, a test) owns the services and hands the engine this bundle of references.

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/culture_formats.hpp"
#include "core/message_catalog.hpp"
#include "platform/advertising.hpp"
#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/images.hpp"
#include "platform/java_bridge.hpp"
#include "platform/notifications.hpp"
#include "platform/preferences.hpp"
#include "platform/screen.hpp"
#include "platform/share_sheet.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform {

struct Paths {
    std::filesystem::path dataRoot;  // the app's private data folder, no trailing separator
    std::filesystem::path gallery;   // where exported pictures go
    std::filesystem::path assets;    // the folder holding scene.json and its sounds and pictures
};

struct Services {
    Clock* clock = nullptr;
    core::CultureFormats* culture = nullptr;
    Preferences* prefs = nullptr;
    Audio* audio = nullptr;
    Images* images = nullptr;
    Camera* camera = nullptr;
    Screen* screen = nullptr;
    JavaBridge* bridge = nullptr;
    Notifications* notifications = nullptr;
    Advertising* ads = nullptr;
    ShareSheet* share = nullptr;
    DebugLog* log = nullptr;
    UiQueue* uiQueue = nullptr;
    // The texts in the user's language; none: English, the texts as written.
    const core::MessageCatalog* texts = nullptr;
    Paths paths;

    [[nodiscard]] const core::MessageCatalog& catalog() const {
        return texts ? *texts : core::englishTexts();
    }
    // A text the user reads, in the user's language.
    [[nodiscard]] std::string tr(const std::string& english) const {
        return texts ? texts->text(english) : english;
    }
    // A text with a count, e.g. tr("{n} day", "{n} days", n), with {n} still to fill in.
    [[nodiscard]] std::string tr(const std::string& singular, const std::string& plural,
                                 std::uint64_t n) const {
        return texts ? texts->plural(singular, plural, n) : n == 1 ? singular : plural;
    }

    [[nodiscard]] bool complete() const {
        return clock && culture && prefs && audio && images && camera && screen && bridge && notifications &&
               ads && share && log && uiQueue;
    }
};

}  // namespace pm::platform
