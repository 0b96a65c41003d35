#pragma once
// Where the desktop keeps its pending reminders, one schedule per data folder, and the one way
// to change a schedule: under a lock on its file, from what the file holds now. The program with
// its window and the background reminders mode (pressmark --reminders) both take due reminders
// from the same file; with the lock, each firing is taken, and so shown, by one of them only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/file_lock.hpp"
#include "platform/desktop/reminder_schedule.hpp"

namespace pm::platform::desktop {

// $XDG_STATE_HOME/pressmark, else ~/.local/state/pressmark.
[[nodiscard]] std::filesystem::path reminderStateFolder();
// The schedule of one data folder in `stateFolder`: "reminders-KEY.json", KEY being the folder's
// folderKey, so a run on another folder never replaces this one's reminder.
[[nodiscard]] std::filesystem::path reminderStateFile(const std::filesystem::path& stateFolder,
                                                      const std::filesystem::path& dataRoot);
// The schedule files in `stateFolder`, named as above and regular files (a link, a FIFO or a
// folder of that name is no schedule); none when the folder cannot be listed.
[[nodiscard]] std::vector<std::filesystem::path> reminderStateFiles(
    const std::filesystem::path& stateFolder);

class ScheduleFile {
  public:
    // "FILE.lock" beside the file guards it: the file itself is replaced whole by every write, so
    // a lock on it would be a lock on a file that is gone.
    explicit ScheduleFile(std::filesystem::path file);
    ~ScheduleFile();
    ScheduleFile(const ScheduleFile&) = delete;
    ScheduleFile& operator=(const ScheduleFile&) = delete;

    struct Result {
        ReminderSchedule schedule;  // as the file holds it now
        std::string readProblem;    // why the file was damaged (it was read as empty)
        std::string writeProblem;   // the change could not be kept (it holds in `schedule`)
    };
    // Under the lock: reads the schedule as it is now (missing or damaged: empty), lets `change`
    // work on it, and writes it back whole when `change` returns true.
    Result update(const std::function<bool(ReminderSchedule&)>& change);
    // The schedule as the file holds it, without the lock (every write replaces the file whole,
    // so a read never sees half of one). A damaged file reads as empty, with the reason in
    // `problem`.
    [[nodiscard]] static ReminderSchedule read(const std::filesystem::path& file,
                                               std::string* problem = nullptr);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::unique_ptr<FileLock> lock_;
};

}  // namespace pm::platform::desktop
