// The desktop's reminder schedules on disk: one per data folder, the files the background mode
// reads, and the autostart entry that follows them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/file_io.hpp"
#include "platform/desktop/folder_key.hpp"
#include "platform/desktop/libnotify_notifications.hpp"
#include "platform/desktop/reminder_autostart.hpp"
#include "platform/desktop/reminder_state.hpp"
#include "platform/headless/capture_log.hpp"
#include "platform/headless/manual_clock.hpp"
#include "tests/platform/temp_folder.hpp"

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;

// The text tells the reminders apart when a schedule is read back, showing which program's
// reminder ended up in which file.
RepeatingNotification reminder(const std::string& text, double everySeconds) {
    RepeatingNotification n;
    n.title = "Pressmark";
    n.text = text;
    n.fireTime = core::LocalDateTime::parseIso("2030-03-05 11:00:00");
    n.repeatIntervalSeconds = everySeconds;
    n.smallIcon = "icon_0";
    n.autoCancel = true;
    return n;
}

// Sets up one state folder shared by two data folders, as when the program is started with
// different folders on the same desktop. Tests fill the state folder either through program(),
// which goes through the notifications class, or through writeSchedule(), which puts a file there
// directly.
class ReminderStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both folders must really exist: a schedule whose data folder is gone does not count as
        // pending for the autostart entry.
        fs::create_directories(tmp_ / "default");
        fs::create_directories(tmp_ / "other");
    }
    [[nodiscard]] fs::path state() const { return tmp_ / "state"; }
    // The root is joined on as it stands, so a test can pass another spelling of the same folder.
    [[nodiscard]] fs::path fileOf(const std::string& root) const {
        return reminderStateFile(state(), tmp_ / root);
    }
    std::unique_ptr<LibnotifyNotifications> program(const std::string& root) {
        LibnotifyNotifications::Options o;
        o.stateFile = fileOf(root);
        o.dataRoot = (tmp_ / root).string();
        return std::make_unique<LibnotifyNotifications>(std::move(o), clock_, log_, queue_);
    }
    // Without a reminder this still writes a valid schedule, only an empty one. The state folder
    // is created here because SetUp leaves it out.
    void writeSchedule(const fs::path& file, const std::string& dataRoot, bool withReminder) {
        ReminderSchedule s;
        s.dataRoot = dataRoot;
        if (withReminder) s.reminders.push_back({"1", reminder("Go", 3600)});
        fs::create_directories(file.parent_path());
        core::writeAllTextAtomic(file, s.toJson());
    }

    test::TempFolder tmp_;
    headless::ManualClock clock_;
    headless::CaptureLog log_;
    UiQueue queue_;
};

TEST_F(ReminderStateTest, EachDataFolderKeepsItsOwnPendingReminder) {
    EXPECT_EQ(fileOf("other"), state() / ("reminders-" + folderKey(tmp_ / "other") + ".json"));
    // The key follows the folder and not its spelling; otherwise one folder could end up with two
    // schedules.
    EXPECT_EQ(fileOf("other/../other/"), fileOf("other"));
    EXPECT_NE(folderKey(tmp_ / "other"), folderKey(tmp_ / "default"));

    // The default folder's reminder every 15 minutes; then a start with another folder sets up
    // that folder's hourly default, cancelling "all" of its own first.
    program("default")->sendRepeating(reminder("Drop and give me 20!", 900), "1");
    {
        auto other = program("other");
        // Must reach only this folder's schedule. If it cleared a shared one, the 15-minute
        // reminder checked below would be lost.
        other->cancelAll();
        other->sendRepeating(reminder("Time for your push-ups!", 3600), "1");
    }
    const auto mine = ScheduleFile::read(fileOf("default"));
    ASSERT_EQ(mine.reminders.size(), 1u);
    EXPECT_EQ(mine.reminders[0].notification.text, "Drop and give me 20!");
    EXPECT_EQ(mine.reminders[0].notification.repeatIntervalSeconds, 900);
    EXPECT_EQ(mine.dataRoot, (tmp_ / "default").string());
    const auto theirs = ScheduleFile::read(fileOf("other"));
    ASSERT_EQ(theirs.reminders.size(), 1u);
    EXPECT_EQ(theirs.reminders[0].notification.text, "Time for your push-ups!");
    auto both = std::vector<fs::path>{fileOf("other"), fileOf("default")};
    // The order of the two keys is not known beforehand, so the expected list is sorted to match
    // the sorted result.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(reminderStateFiles(state()), both);
}

TEST_F(ReminderStateTest, OnlyScheduleFilesAreReadAndADamagedOneReadsAsEmpty) {
    fs::create_directories(state());
    writeSchedule(state() / "reminders-00000000000000aa.json", "", true);
    // Still listed below, since listing goes by name and file type; the damage only shows when the
    // file is read.
    core::writeAllTextAtomic(state() / "reminders-00000000000000bb.json", "{damaged");
    // Not schedules: other names (the one file of earlier versions among them), the locks, and
    // what is not a regular file.
    writeSchedule(state() / "reminders.json", "", true);
    core::writeAllTextAtomic(state() / "reminders-old.json", "{}");
    core::writeAllTextAtomic(state() / "reminders-00000000000000aa.json.lock", "");
    // Opening a FIFO for reading normally blocks until a writer appears, so one in this folder
    // could hang a reader that does not check the type.
    ASSERT_EQ(::mkfifo((state() / "reminders-00000000000000cc.json").c_str(), 0600), 0);
    // The link leads to a good schedule and is still left out, so the file type has to be judged
    // without following links.
    fs::create_symlink(state() / "reminders-00000000000000aa.json",
                       state() / "reminders-00000000000000dd.json");
    fs::create_directories(state() / "reminders-00000000000000ee.json");

    EXPECT_EQ(reminderStateFiles(state()),
              (std::vector<fs::path>{state() / "reminders-00000000000000aa.json",
                                     state() / "reminders-00000000000000bb.json"}));
    std::string problem;
    EXPECT_TRUE(ScheduleFile::read(state() / "reminders-00000000000000bb.json", &problem)
                    .reminders.empty());
    // An empty schedule alone would look like "no reminders", so the reason for the failed read is
    // reported separately.
    EXPECT_FALSE(problem.empty());
    // A FIFO where a schedule should be is refused at once, not waited on.
    problem.clear();
    EXPECT_TRUE(ScheduleFile::read(state() / "reminders-00000000000000cc.json", &problem)
                    .reminders.empty());
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    // A missing file reads as empty as well; what is reported about it is not checked.
    EXPECT_TRUE(ScheduleFile::read(state() / "missing.json", &problem).reminders.empty());
}

TEST_F(ReminderStateTest, TheAutostartEntryIsThereExactlyWhileAReminderIsPending) {
    const fs::path entry =
        tmp_ / "config" / "autostart" / "org.pressmark.Pressmark.Reminders.desktop";
    const ReminderAutostart autostart(entry, "/usr/bin/pressmark");
    using Change = ReminderAutostart::Change;

    // The state folder does not exist yet, and sync must take that as nothing pending.
    EXPECT_EQ(autostart.sync(state()).change, Change::None);  // no schedules at all
    EXPECT_FALSE(fs::exists(entry));

    const fs::path mine = fileOf("default");
    writeSchedule(mine, (tmp_ / "default").string(), true);
    // The entry's parent folders were not made beforehand, so installing has to create them.
    EXPECT_EQ(autostart.sync(state()).change, Change::Installed);
    const std::string text = core::readAllText(entry);
    // The line breaks on both sides pin the whole line, so extra arguments or a missing quote
    // would fail.
    EXPECT_NE(text.find("\nExec=\"/usr/bin/pressmark\" --reminders\n"), std::string::npos) << text;
    EXPECT_EQ(autostart.sync(state()).change, Change::None);  // already there

    // Reminders off in that folder; another folder's schedule has one, but the folder is gone.
    writeSchedule(mine, (tmp_ / "default").string(), false);
    // This file does hold a reminder, but its data folder was never created. Were it counted, the
    // entry would stay installed.
    writeSchedule(state() / "reminders-00000000000000aa.json", (tmp_ / "deleted").string(), true);
    EXPECT_EQ(autostart.sync(state()).change, Change::Removed);
    EXPECT_FALSE(fs::exists(entry));

    // A file of that name that is not ours is neither replaced nor removed.
    core::writeAllTextAtomic(entry, "[Desktop Entry]\nExec=something-else\n");
    writeSchedule(mine, (tmp_ / "default").string(), true);
    // A pending reminder calls for an entry, but the foreign file is in the way, so sync reports a
    // problem instead of overwriting it.
    EXPECT_FALSE(autostart.sync(state()).problem.empty());
    writeSchedule(mine, (tmp_ / "default").string(), false);
    // With nothing pending, sync would remove an entry of its own; the foreign one must stay, with
    // its text unchanged.
    EXPECT_EQ(autostart.sync(state()).change, Change::None);
    EXPECT_EQ(core::readAllText(entry), "[Desktop Entry]\nExec=something-else\n");
}

// Two layers of escaping add up. Inside the quotes a backslash goes before a quote, backtick,
// dollar sign or backslash, and then each backslash is doubled because the value is itself an
// escaped string. So $ becomes \\$ in the file, and a single backslash becomes four. A percent
// sign is doubled because it would otherwise start a field code, while a space needs only the
// surrounding quotes.
TEST(ReminderAutostartExec, ReservedCharactersAreEscapedAsTheDesktopEntryFormatAsks) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/pressmark", "\"/usr/bin/pressmark\""},
        {"/home/a b/pressmark", "\"/home/a b/pressmark\""},
        {"/x/100%/p", "\"/x/100%%/p\""},
        {"/x/$HOME/\"q\"/`p`", "\"/x/\\\\$HOME/\\\\\"q\\\\\"/\\\\`p\\\\`\""},
        {"/x\\y", "\"/x\\\\\\\\y\""},
    };
    for (const auto& [program, exec] : cases) EXPECT_EQ(execQuoted(program), exec) << program;
}

}  // namespace
}  // namespace pm::platform::desktop
