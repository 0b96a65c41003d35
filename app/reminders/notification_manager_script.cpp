#include "app/reminders/notification_manager_script.hpp"

#include <filesystem>
#include <stdexcept>

#include "app/history/show_toast.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "core/reminder_settings.hpp"

namespace pm::app {

namespace {

// Settings of the build.
constexpr const char* kReminderTitle = core::translatable("Pressmark");
constexpr const char* kReminderIcon = "icon_0";
constexpr const char* kChannelId = "1";

// English, as the log keeps them; the toast shows the translation.
constexpr const char* kUnreadableToast =
    core::translatable("Your reminder settings could not be read. Choose them again to save them.");
constexpr const char* kUnsavedToast =
    core::translatable("Your reminder settings could not be saved.");

platform::NotificationChannel defaultChannel(const platform::Services& s) {
    platform::NotificationChannel c;
    c.id = kChannelId;
    c.name = s.tr("Default Channel");
    c.importance = platform::kImportanceHigh;
    c.description = s.tr("Generic notifications");
    c.lockScreenVisibility = platform::LockScreenVisibility::Public;
    c.canBypassDnd = false;
    c.canShowBadge = true;
    c.enableLights = false;
    c.enableVibration = true;
    return c;
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void NotificationManagerScript::describe(engine::Description& d) {
    d.bind("EnabledToggler", EnabledToggler);
    d.bind("IntervalDropdown", IntervalDropdown);
    d.bind("ReminderTextDropdown", ReminderTextDropdown);
    d.integers("MinutesList", MinutesList);

    d.handler("OnEnabledToggle", [this] { OnEnabledToggle(); });
    d.handler("UpdateMinutes", [this] { UpdateMinutes(); });
    d.handler("ChangeNotificationText", [this] { ChangeNotificationText(); });
    d.handler("CancelNotifications", [this] { CancelNotifications(); });
}

void NotificationManagerScript::start() {
    NotificationSettingsFilePath =
        services().paths.dataRoot.string() + "/" + std::string(core::kReminderSettingsFileName);
    auto& notifications = *services().notifications;
    notifications.initialize();
    a = defaultChannel(services());
    notifications.registerChannel(a);

    if (std::filesystem::exists(NotificationSettingsFilePath)) {
        restoreSettings();
        return;
    }
    NotificationtextIndex = 0;
    ReminderMinutesIndex = 2;
    try {
        core::writeAllTextAtomic(NotificationSettingsFilePath,
                                 core::formatReminderSettings({0, 2, true}));
    } catch (const std::exception& e) {
        sayFailure(kUnsavedToast, e.what());
        return;
    }
    // Whatever an earlier run left scheduled gives way to this launch's one reminder.
    notifications.cancelAll();
    SendRepeatingNotification();
}

void NotificationManagerScript::restoreSettings() {
    core::ReminderSettingsRead read;
    try {
        read = core::readReminderSettings(
            core::readAllText(NotificationSettingsFilePath, core::kMaxReminderSettingsBytes));
    } catch (const std::exception& e) {
        sayFailure(kUnreadableToast, e.what());
        return;
    }
    {
        const FlagScope restoring(restoring_);
        if (read.textIndex) {
            NotificationtextIndex = *read.textIndex;
            ReminderTextDropdown->setValue(NotificationtextIndex);
        }
        if (read.minutesIndex) {
            ReminderMinutesIndex = *read.minutesIndex;
            IntervalDropdown->setValue(ReminderMinutesIndex);
        }
        if (!read.complete()) {
            sayFailure(kUnreadableToast, NotificationSettingsFilePath + ": " + read.problem);
            return;
        }
        if (!*read.enabled) {
            EnabledToggler->setIsOn(false);
            setDropdownsInteractable(false);
            return;
        }
    }
    services().log->log("Sending Reminder...");
    platform::RepeatingNotification reminder;
    try {
        reminder = buildReminder();
    } catch (const std::out_of_range& e) {
        sayFailure(kUnreadableToast, e.what());
        return;
    }
    // Whatever an earlier run left scheduled gives way to this launch's one reminder.
    services().notifications->cancelAll();
    services().notifications->sendRepeating(reminder, kChannelId);
}

platform::RepeatingNotification NotificationManagerScript::buildReminder() const {
    if (ReminderMinutesIndex < 0 ||
        static_cast<std::size_t>(ReminderMinutesIndex) >= MinutesList.size())
        throw std::out_of_range("no reminder interval at index " +
                                std::to_string(ReminderMinutesIndex));
    const std::int64_t minutes = MinutesList[static_cast<std::size_t>(ReminderMinutesIndex)];
    platform::RepeatingNotification n;
    n.title = services().tr(kReminderTitle);
    n.text = ReminderTextDropdown->caption() ? ReminderTextDropdown->caption()->text() : "";
    n.fireTime = services().clock->localNow().plusMicros(minutes * 60'000'000);
    n.repeatIntervalSeconds = static_cast<double>(minutes) * 60.0;
    n.smallIcon = kReminderIcon;
    n.autoCancel = true;
    return n;
}

void NotificationManagerScript::SendRepeatingNotification() {
    services().notifications->sendRepeating(buildReminder(), kChannelId);
}

void NotificationManagerScript::OnEnabledToggle() {
    if (restoring_) return;
    const bool on = EnabledToggler->isOn();
    services().log->log(on ? "True" : "False");
    setDropdownsInteractable(on);
    if (on)
        SendRepeatingNotification();
    else
        services().notifications->cancelAll();
    SaveSettings();
}

void NotificationManagerScript::UpdateMinutes() {
    if (restoring_) return;
    ReminderMinutesIndex = IntervalDropdown->value();
    services().notifications->cancelAll();
    SendRepeatingNotification();
    SaveSettings();
}

void NotificationManagerScript::ChangeNotificationText() {
    if (restoring_) return;
    NotificationtextIndex = ReminderTextDropdown->value();
    services().notifications->cancelAll();
    SendRepeatingNotification();
    SaveSettings();
}

void NotificationManagerScript::CancelNotifications() {
    services().notifications->cancelAll();
}

void NotificationManagerScript::SaveSettings() {
    try {
        core::writeAllTextAtomic(
            NotificationSettingsFilePath,
            core::formatReminderSettings(
                {NotificationtextIndex, ReminderMinutesIndex, EnabledToggler->isOn()}));
    } catch (const std::exception& e) {
        sayFailure(kUnsavedToast, e.what());
    }
}

void NotificationManagerScript::setDropdownsInteractable(bool interactable) {
    IntervalDropdown->setInteractable(interactable);
    ReminderTextDropdown->setInteractable(interactable);
}

void NotificationManagerScript::sayFailure(const std::string& toast, const std::string& logLine) {
    services().log->log("Reminders: " + logLine);
    ShowToast(*services().bridge, services().tr(toast));
}

}  // namespace pm::app
