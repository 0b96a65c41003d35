/*
 * Keeps one repeating reminder in step with the settings controls and the settings file. start()
 * registers the channel, then either restores the saved choice or writes and schedules the
 * defaults. After that each control's handler updates the choice, replaces or cancels the pending
 * reminder and saves. buildReminder() is the one place where the choice becomes a notification,
 * for the scheduler and the calendar file alike. While restoring_ is set the handlers return at
 * once, so values set by the code are not taken for the user's edits.
 */
#include "app/reminders/notification_manager_script.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "app/history/show_toast.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "core/reminder_calendar.hpp"
#include "core/reminder_rule.hpp"
#include "core/reminder_settings.hpp"

namespace pm::app {

namespace {

// Settings of the build.
constexpr const char* kReminderTitle = core::translatable("Pressmark");
constexpr const char* kReminderIcon = "icon_0";
// The channel is registered and every reminder sent under this same id; the two uses must stay
// equal.
constexpr const char* kChannelId = "1";

// English, as the log keeps them; the toast shows the translation.
constexpr const char* kUnreadableToast =
    core::translatable("Your reminder settings could not be read. Choose them again to save them.");
constexpr const char* kUnsavedToast =
    core::translatable("Your reminder settings could not be saved.");
constexpr const char* kTimeHint = core::translatable("Type a time like 07:30");
constexpr const char* kSameTimesHint = core::translatable("Choose two different times");
constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr const char* kCalendarFileName = "Pressmark-reminders.ics";
constexpr const char* kCalendarSavedToast = core::translatable(
    "Calendar file saved in the pictures folder: open it to have your calendar remind you");
constexpr const char* kCalendarUnsavedToast =
    core::translatable("The calendar file could not be saved");
constexpr const char* kNoCalendarToast =
    core::translatable("This reminder does not repeat every day, so no calendar can hold it");

// Now in UTC as a calendar writes it: "20210305T092000Z".
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp is 16 characters, so 17 bytes with its terminator.
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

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
    // The destructor writes false, not the earlier value, so two scopes on one flag must not nest:
    // the inner one would clear it too soon.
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
    d.bind("DailyTimeField", DailyTimeField);
    d.bind("QuietToggle", QuietToggle);
    d.bind("QuietFromField", QuietFromField);
    d.bind("QuietToField", QuietToField);
    d.bind("CalendarButton", CalendarButton);

    // The handlers capture this, so none may run after the object is gone.
    d.handler("OnEnabledToggle", [this] { OnEnabledToggle(); });
    d.handler("UpdateMinutes", [this] { UpdateMinutes(); });
    d.handler("ChangeNotificationText", [this] { ChangeNotificationText(); });
    d.handler("CancelNotifications", [this] { CancelNotifications(); });
    d.handler("OnDailyTimeEdit", [this] { OnDailyTimeEdit(); });
    d.handler("OnQuietToggle", [this] { OnQuietToggle(); });
    d.handler("OnQuietHoursEdit", [this] { OnQuietHoursEdit(); });
    d.handler("SaveCalendar", [this] { SaveCalendar(); });
}

void NotificationManagerScript::start() {
    NotificationSettingsFilePath =
        services().paths.dataRoot.string() + "/" + std::string(core::kReminderSettingsFileName);
    auto& notifications = *services().notifications;
    notifications.initialize();
    a = defaultChannel(services());
    // The channel is registered before either path below can send a reminder on it.
    notifications.registerChannel(a);
    // The calendar is offered only where notifications do not reach a closed app.
    CalendarButton->setShown(!notifications.reachesClosedApp());

    // An existing file means the settings were saved before. The controls are refreshed here
    // because the handlers that normally do so are muted during the restore.
    if (std::filesystem::exists(NotificationSettingsFilePath)) {
        restoreSettings();
        refreshInteractable();
        return;
    }
    // These must match the values written to the file just below. Index 2 needs at least three
    // entries in MinutesList, or buildReminder() refuses it.
    NotificationtextIndex = 0;
    ReminderMinutesIndex = 2;
    try {
        core::writeAllTextAtomic(NotificationSettingsFilePath,
                                 core::formatReminderSettings({0, 2, true, {}}));
    } catch (const std::exception& e) {
        sayFailure(kUnsavedToast, e.what());
        return;
    }
    // Whatever an earlier run left scheduled gives way to this launch's one reminder.
    notifications.cancelAll();
    SendRepeatingNotification();
}

// Restores as much as the file gives. An unreadable or incomplete file ends in a toast with
// nothing scheduled and the file left as it is; a complete one that is switched on replaces
// whatever was pending.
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
        // Without the flag, setting a control could run its handler, which would reschedule and
        // save a half-restored choice.
        const FlagScope restoring(restoring_);
        if (read.textIndex) {
            NotificationtextIndex = *read.textIndex;
            ReminderTextDropdown->setValue(NotificationtextIndex);
        }
        if (read.minutesIndex) {
            // Only the shown value is limited. With three intervals a stored 5 shows option 2, but
            // ReminderMinutesIndex stays 5, and buildReminder() refuses it unless a time of day is
            // chosen.
            ReminderMinutesIndex = *read.minutesIndex;
            // The last option is the time of day's: an index past the list shows the longest.
            IntervalDropdown->setValue(std::min<std::int32_t>(
                ReminderMinutesIndex, static_cast<std::int32_t>(MinutesList.size()) - 1));
        }
        // Indices that could be read are already in place by now. Stopping here also keeps the
        // code below from using an enabled value that was never read.
        if (!read.complete()) {
            sayFailure(kUnreadableToast, NotificationSettingsFilePath + ": " + read.problem);
            return;
        }
        // A damaged line after the fourth keeps its default: the rest of the choice holds.
        if (!read.extrasProblem.empty())
            services().log->log("Reminders: " + NotificationSettingsFilePath + ": " +
                                read.extrasProblem + ", its default is used");
        extras_ = read.extras;
        showExtras();
        if (!*read.enabled) {
            EnabledToggler->setIsOn(false);
            return;
        }
    }
    services().log->log("Sending Reminder...");
    // Built before cancelling, so a choice that cannot be built leaves the scheduled reminders
    // alone.
    const auto reminder = reminderOrSay();
    if (!reminder) return;
    // Whatever an earlier run left scheduled gives way to this launch's one reminder.
    services().notifications->cancelAll();
    services().notifications->sendRepeating(*reminder, kChannelId);
}

// Only an interval index out of range becomes a toast and an empty result; other exceptions pass
// through to the caller.
std::optional<platform::RepeatingNotification> NotificationManagerScript::reminderOrSay() {
    try {
        return buildReminder();
    } catch (const std::out_of_range& e) {
        sayFailure(kUnreadableToast, e.what());
        return std::nullopt;
    }
}

platform::RepeatingNotification NotificationManagerScript::buildReminder() const {
    platform::RepeatingNotification n;
    if (extras_.daily) {
        n.dailyAt = extras_.dailyAt;
        n.repeatIntervalSeconds = kSecondsPerDay;
    } else {
        // The sign is tested first, because the cast would turn a negative index into a huge one.
        // A time of day skips this check, as it needs no interval.
        if (ReminderMinutesIndex < 0 ||
            static_cast<std::size_t>(ReminderMinutesIndex) >= MinutesList.size())
            throw std::out_of_range("no reminder interval at index " +
                                    std::to_string(ReminderMinutesIndex));
        const std::int64_t minutes = MinutesList[static_cast<std::size_t>(ReminderMinutesIndex)];
        // An entry of 90 minutes gives 5,400 seconds.
        n.repeatIntervalSeconds = static_cast<double>(minutes) * 60.0;
    }
    if (extras_.quietOn) n.quietHours = extras_.quiet;
    n.title = services().tr(kReminderTitle);
    // The text is taken from the drop-down's caption as it is shown, so the drop-down must hold
    // the right choice before this runs; without a caption the text is empty.
    n.text = ReminderTextDropdown->caption() ? ReminderTextDropdown->caption()->text() : "";
    // Worked out after the interval, time of day and quiet hours are set, since the rule is taken
    // from the notification as it stands.
    n.fireTime = core::firstFiring(n.rule(), services().clock->localNow());
    n.smallIcon = kReminderIcon;
    n.autoCancel = true;
    return n;
}

// Adds a reminder without cancelling any, so a caller that replaces a pending one must call
// cancelAll() first.
void NotificationManagerScript::SendRepeatingNotification() {
    if (const auto reminder = reminderOrSay())
        services().notifications->sendRepeating(*reminder, kChannelId);
}

void NotificationManagerScript::OnEnabledToggle() {
    if (restoring_) return;
    const bool on = EnabledToggler->isOn();
    services().log->log(on ? "True" : "False");
    refreshInteractable();
    if (on)
        SendRepeatingNotification();
    else
        services().notifications->cancelAll();
    // Saved when switched off too, so the next launch does not schedule the reminder again.
    SaveSettings();
}

void NotificationManagerScript::UpdateMinutes() {
    if (restoring_) return;
    const int chosen = IntervalDropdown->value();
    // The option after the last interval means a time of day: with three intervals, values 0 to 2
    // are intervals and 3 sets daily.
    extras_.daily = static_cast<std::size_t>(chosen) >= MinutesList.size();
    // Line 2 keeps the last interval while a time of day is chosen.
    if (!extras_.daily) ReminderMinutesIndex = chosen;
    // The time field's state depends on extras_.daily, so this follows the change above.
    refreshInteractable();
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

// Clears what is pending but leaves the toggle and the file alone, so a reminder saved as on is
// scheduled again at the next launch.
void NotificationManagerScript::CancelNotifications() {
    services().notifications->cancelAll();
}

void NotificationManagerScript::OnDailyTimeEdit() {
    if (restoring_) return;
    const auto minute = readTimeField(*DailyTimeField);
    // Stops on a time that cannot be read, and on an unchanged one, which needs neither
    // rescheduling nor saving.
    if (!minute || *minute == extras_.dailyAt) return;
    extras_.dailyAt = *minute;
    reschedule();
    SaveSettings();
}

void NotificationManagerScript::OnQuietToggle() {
    if (restoring_) return;
    extras_.quietOn = QuietToggle->isOn();
    refreshInteractable();
    reschedule();
    SaveSettings();
}

void NotificationManagerScript::OnQuietHoursEdit() {
    if (restoring_) return;
    const auto from = readTimeField(*QuietFromField);
    // Both fields are read before either is judged, so each gets its own hint or tidied text.
    const auto to = readTimeField(*QuietToField);
    if (!from || !to) return;
    // Equal times would hold no time at all: quiet hours switched on that do nothing.
    if (*from == *to) {
        // Set after readTimeField(), which clears the hint of a field it can read. The stored
        // hours stay as they were.
        QuietToField->hint = services().tr(kSameTimesHint);
        return;
    }
    // The start may be later than the end: 22:00 to 07:00 passes, as only equal times are refused.
    const core::QuietHours quiet{*from, *to};
    if (quiet == extras_.quiet) return;
    extras_.quiet = quiet;
    reschedule();
    SaveSettings();
}

void NotificationManagerScript::SaveCalendar() {
    const auto& s = services();
    // The same builder as for scheduling, so the calendar carries the rule and text that a
    // notification would.
    const auto reminder = reminderOrSay();
    if (!reminder) return;
    const auto calendar = core::reminderCalendar(reminder->rule(), s.clock->localNow(),
                                                 {reminder->text, reminder->text}, utcStamp());
    if (!calendar) {
        ShowToast(*s.bridge, s.tr(kNoCalendarToast));
        return;
    }
    const auto path = s.paths.gallery / kCalendarFileName;
    try {
        // The gallery folder is seen to first, as the file is written into it.
        core::createPrivateFolders(s.paths.gallery);
        core::writeAllTextAtomic(path.string(), *calendar);
    } catch (const std::exception& e) {
        sayFailure(kCalendarUnsavedToast, path.string() + ": " + e.what());
        return;
    }
    s.log->log("Reminders: calendar saved as " + path.string());
    ShowToast(*s.bridge, s.tr(kCalendarSavedToast));
}

// Gives the minute of the day, so "07:30" is 450. Text that cannot be read stays in the field with
// a hint beside it.
std::optional<int> NotificationManagerScript::readTimeField(engine::TextField& field) {
    const auto minute = core::parseMinuteOfDay(field.text());
    if (!minute) {
        field.hint = services().tr(kTimeHint);
        return std::nullopt;
    }
    // Keeps setText() from setting off the edit handler again. The callers return early when the
    // flag is set, so this scope never nests.
    const FlagScope restoring(restoring_);
    field.setText(core::formatMinuteOfDay(*minute));
    field.hint.clear();
    return minute;
}

void NotificationManagerScript::reschedule() {
    // Only a reminder that is on is pending; switched off, the choice is only saved.
    if (!EnabledToggler->isOn()) return;
    services().notifications->cancelAll();
    SendRepeatingNotification();
}

// Call this only with restoring_ set, since it changes controls that have handlers. The
// drop-down's value here overrides the interval that restoreSettings() chose before.
void NotificationManagerScript::showExtras() {
    if (extras_.daily) IntervalDropdown->setValue(static_cast<int>(MinutesList.size()));
    DailyTimeField->setText(core::formatMinuteOfDay(extras_.dailyAt));
    QuietToggle->setIsOn(extras_.quietOn);
    QuietFromField->setText(core::formatMinuteOfDay(extras_.quiet.from));
    QuietToField->setText(core::formatMinuteOfDay(extras_.quiet.to));
}

// Derives every state from the toggle and extras_, so it must run after either changes. The time
// fields also need their own mode to be on.
void NotificationManagerScript::refreshInteractable() {
    const bool on = EnabledToggler->isOn();
    CalendarButton->setInteractable(on);
    IntervalDropdown->setInteractable(on);
    ReminderTextDropdown->setInteractable(on);
    DailyTimeField->setInteractable(on && extras_.daily);
    QuietToggle->setInteractable(on);
    QuietFromField->setInteractable(on && extras_.quietOn);
    QuietToField->setInteractable(on && extras_.quietOn);
}

void NotificationManagerScript::SaveSettings() {
    try {
        core::writeAllTextAtomic(
            NotificationSettingsFilePath,
            core::formatReminderSettings(
                {NotificationtextIndex, ReminderMinutesIndex, EnabledToggler->isOn(), extras_}));
    } catch (const std::exception& e) {
        // The new choice stays in force for this run; only the file is behind.
        sayFailure(kUnsavedToast, e.what());
    }
}

// The toast argument is the English text, which is translated here; the log line is written as
// given.
void NotificationManagerScript::sayFailure(const std::string& toast, const std::string& logLine) {
    services().log->log("Reminders: " + logLine);
    ShowToast(*services().bridge, services().tr(toast));
}

}  // namespace pm::app
