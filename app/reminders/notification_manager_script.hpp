#pragma once
// NotificationManagerScript: keeps one repeating reminder to do push-ups scheduled with the
// device's local-notification service, as the Reminders view sets it up (on or off, the interval
// or a time of day, the text, the quiet hours), and keeps that choice in
// DataRoot/NotificationSettings.txt across launches.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/reminder_rule.hpp"
#include "engine/controller.hpp"
#include "engine/widgets.hpp"
#include "platform/notifications.hpp"

namespace pm::app {

class NotificationManagerScript final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    // Registers the channel, restores the settings (creating the file on the first run) and
    // schedules the reminder when reminders are on.
    void start() override;

    void OnEnabledToggle();
    void UpdateMinutes();
    void ChangeNotificationText();
    void CancelNotifications();
    // The time fields: a time that reads takes effect and shows as "HH:MM"; any other text stays
    // with a hint under the field and changes nothing.
    void OnDailyTimeEdit();
    void OnQuietToggle();
    void OnQuietHoursEdit();
    // Where reminders cannot reach a closed app: the reminder as a calendar file in the pictures
    // folder (a browser downloads it), which the device's calendar takes to remind at the same
    // times.
    void SaveCalendar();

    // --- Fields, in the design's order ---
  private:
    std::string NotificationSettingsFilePath;
    std::int32_t NotificationtextIndex = 0;
    std::int32_t ReminderMinutesIndex = 0;
    platform::NotificationChannel a;
    core::ReminderTiming extras_;  // the time of day and the quiet hours

  public:
    engine::Toggle* EnabledToggler = nullptr;
    engine::Dropdown* IntervalDropdown = nullptr;
    engine::Dropdown* ReminderTextDropdown = nullptr;
    std::vector<std::int32_t> MinutesList;
    // The interval drop-down's last option, past MinutesList: every day at DailyTimeField's time.
    engine::TextField* DailyTimeField = nullptr;
    engine::Toggle* QuietToggle = nullptr;
    engine::TextField* QuietFromField = nullptr;
    engine::TextField* QuietToField = nullptr;
    engine::Button* CalendarButton = nullptr;  // shown only where reminders stop with the app

  private:
    // Throws std::out_of_range when ReminderMinutesIndex has no entry in MinutesList.
    [[nodiscard]] platform::RepeatingNotification buildReminder() const;
    // buildReminder, or nullopt after saying that the settings could not be read: every
    // handler that schedules or exports the reminder goes through here, so such an index is
    // said where the user acts and the handler goes on to save the rest of the choice.
    [[nodiscard]] std::optional<platform::RepeatingNotification> reminderOrSay();
    void SendRepeatingNotification();
    void SaveSettings();
    void restoreSettings();
    // The extras into their widgets, and which of the widgets can be used now.
    void showExtras();
    void refreshInteractable();
    void reschedule();
    // The time a field holds, or nullopt after putting a hint under it.
    std::optional<int> readTimeField(engine::TextField& field);
    void sayFailure(const std::string& toast, const std::string& logLine);

    // Start-up sets the widgets from code, which fires their change events; the handlers leave
    // those alone so that a launch schedules one reminder and does not rewrite the file.
    bool restoring_ = false;
};

}  // namespace pm::app
