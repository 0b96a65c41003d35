// The reminder controller in the app's scene against the recording notification service: what
// the device is asked for exactly, and a settings file that cannot be read or written.
#include "app/reminders/notification_manager_script.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_controllers.hpp"
#include "platform/common/icu_culture.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

class RemindersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "pressmark-reminders-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        // A fixed wall clock keeps whatever is scheduled independent of the day and hour at which
        // the test runs.
        device_.clock.setWall(core::LocalDateTime::parseIso("2021-03-05 10:00:00"));
    }
    void TearDown() override {
        // The loop refers to the engine and so is dropped before it; the folder goes last, once
        // the engine can no longer touch it.
        loop_.reset();
        engine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The folder is empty at this point unless the test has put something there, so a plain call
    // is a first start without saved settings.
    void launch() {
        const platform::Services s = device_.services(culture_, prefs_, ads_, queue_,
                                                      {root_, root_ / "gallery", PRESSMARK_ASSETS});
        auto loaded = engine::SceneLoader::loadFile(fs::path(PRESSMARK_ASSETS) / "scene.json",
                                                    appControllers(), s);
        engine_ = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                   std::move(loaded.controllers));
        loop_ = std::make_unique<platform::headless::ManualLoop>(*engine_, device_.clock);
        engine_->launch();
        loop_->frame();
    }
    // The place under root_ where the controller looks for its settings; a test can occupy it
    // before launch to make reading and writing fail.
    [[nodiscard]] fs::path settingsFile() const { return root_ / "NotificationSettings.txt"; }

    fs::path root_;
    platform::headless::HeadlessDevice device_;
    platform::IcuCulture culture_{"en-US"};
    platform::headless::MemoryPreferences prefs_;
    platform::UiQueue queue_;
    platform::headless::ScriptedAdvertising ads_{queue_};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::headless::ManualLoop> loop_;
};

// Nothing is saved beforehand, so this pins what a first start asks for by default: one channel
// and one reminder.
TEST_F(RemindersTest, TheChannelAndTheReminderAreTheAppsOwn) {
    launch();
    // A reference to the live recorder, not a copy, though launch has already done all the work
    // examined here.
    const auto& n = device_.notifications;
    EXPECT_EQ(n.initializeCount, 1);
    ASSERT_EQ(n.channels.size(), 1u);
    const auto& c = n.channels[0];
    EXPECT_EQ(c.id, "1");
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, platform::kImportanceHigh);
    EXPECT_EQ(c.lockScreenVisibility, platform::LockScreenVisibility::Public);
    EXPECT_FALSE(c.canBypassDnd);
    EXPECT_TRUE(c.canShowBadge);
    EXPECT_FALSE(c.enableLights);
    EXPECT_TRUE(c.enableVibration);
    ASSERT_EQ(n.scheduled.size(), 1u);
    const auto& r = n.scheduled[0];
    // Has to match the id of the channel registered above, which links the reminder to it.
    EXPECT_EQ(r.channel, "1");
    EXPECT_EQ(r.notification.title, "Pressmark");
    EXPECT_EQ(r.notification.smallIcon, "icon_0");
    EXPECT_TRUE(r.notification.autoCancel);
    // 3600 seconds, so the reminder comes back every hour.
    EXPECT_EQ(r.notification.repeatIntervalSeconds, 3600);
}

TEST_F(RemindersTest, ASettingsFileThatCannotBeReadOrWrittenIsSaidAndNothingIsLost) {
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directories(settingsFile());
    launch();
    ASSERT_EQ(device_.bridge.toasts.size(), 1u);
    EXPECT_EQ(device_.bridge.toasts[0],
              "Your reminder settings could not be read. Choose them again to save them.");
    // An unreadable file is not treated like a missing one: with no file the test above gets a
    // reminder, while here none is scheduled until the user chooses again.
    EXPECT_TRUE(device_.notifications.scheduled.empty());
    EXPECT_EQ(device_.notifications.channels.size(), 1u);  // registered all the same

    auto& toggle =
        *dynamic_cast<engine::Toggle*>(engine_->scene().find("Reminders/EnabledToggler"));
    // The press makes the controller try to save, which fails because a folder stands at the
    // file's name. The toggle is off afterwards, and the failure is told in a second message with
    // its own wording.
    engine_->press(toggle);
    EXPECT_FALSE(toggle.isOn());
    ASSERT_EQ(device_.bridge.toasts.size(), 2u);
    EXPECT_EQ(device_.bridge.toasts[1], "Your reminder settings could not be saved.");
    // The folder is empty, so a plain remove would have succeeded; finding it still there shows
    // that the failed save cleared nothing out of its way.
    EXPECT_TRUE(fs::is_directory(settingsFile()));
}

}  // namespace
}  // namespace pm::app
