#pragma once
// Reminders that reach a closed app: while any data folder has a reminder pending, an XDG
// autostart entry makes the session start "pressmark --reminders" at every login, and the program
// with its window starts that mode itself when it closes. With no reminder pending anywhere the
// entry goes again, so turning reminders off leaves nothing behind.

#include <filesystem>
#include <string>

namespace pm::platform::desktop {

// Any schedule in `stateFolder` with a reminder whose data folder is still there (a schedule of a
// folder that was deleted reminds of nothing).
[[nodiscard]] bool anyReminderPending(const std::filesystem::path& stateFolder);

class ReminderAutostart {
  public:
    // `entry`: the autostart file; `program`: the binary it starts, an absolute path.
    ReminderAutostart(std::filesystem::path entry, std::filesystem::path program);
    // $XDG_CONFIG_HOME/autostart/org.pressmark.Pressmark.Reminders.desktop (~/.config else).
    [[nodiscard]] static std::filesystem::path defaultEntry();

    enum class Change { None, Installed, Removed };
    struct Outcome {
        Change change = Change::None;
        std::string problem;  // why the entry could not be written or removed
    };
    // Installs the entry while a reminder is pending in `stateFolder`, removes it otherwise. An
    // entry of that name that this program did not write is left alone.
    Outcome sync(const std::filesystem::path& stateFolder) const;

    [[nodiscard]] std::string entryText() const;
    [[nodiscard]] const std::filesystem::path& entry() const { return entry_; }

  private:
    std::filesystem::path entry_;
    std::filesystem::path program_;
};

// Starts "PROGRAM --reminders" in a session of its own, detached from this process and its
// terminal; it ends by itself at once when another one already runs. Returns why it could not be
// started, or empty.
std::string startReminderMode(const std::filesystem::path& program);

// The program as an Exec value of a desktop entry: quoted, with the characters the format
// reserves escaped.
[[nodiscard]] std::string execQuoted(const std::string& program);

}  // namespace pm::platform::desktop
