// The desktop's reminders against a real notification server (run through with_server.sh, which
// starts one on a private session bus). Without a server every test here skips and says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "core/file_io.hpp"
#include "platform/desktop/desktop_clock.hpp"
#include "platform/desktop/libnotify_notifications.hpp"
#include "platform/desktop/libnotify_server.hpp"
#include "platform/desktop/reminder_runner.hpp"
#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;

// Asks for the server's details, which needs a reply over the bus; a successful `notify_init`
// alone does not prove that anyone is listening. libnotify is shut down again, so the probe leaves
// it uninitialised for the test.
bool serverAnswers() {
    if (!notify_init("pressmark-test")) return false;
    char* name = nullptr;
    const bool ok = notify_get_server_info(&name, nullptr, nullptr, nullptr);
    // The caller owns the returned name. It is still null if the query failed, which `g_free`
    // accepts.
    g_free(name);
    notify_uninit();
    return ok;
}

// Gives all the monitor has written so far, or an empty string when the variable is not set. The
// file is opened afresh on each call, so a caller can poll it while it grows.
std::string monitored() {
    const char* file = std::getenv("PRESSMARK_NOTIFY_MONITOR");
    if (!file) return "";
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LiveServer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!serverAnswers())
            GTEST_SKIP() << "no notification server on the session bus; run this test through "
                            "tests/desktop/notify/with_server.sh";
        // The process id and the test's name keep runs side by side from sharing a schedule. What
        // an earlier process with the same id left behind is removed first.
        folder_ = fs::temp_directory_path() /
                  ("pressmark-notify-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Named as a data folder's schedule is, so the background mode finds it too.
    [[nodiscard]] fs::path stateFile() const {
        return folder_ / "pressmark" / "reminders-00000000000000a1.json";
    }
    LibnotifyNotifications::Options options() const {
        LibnotifyNotifications::Options o;
        o.stateFile = stateFile();
        return o;
    }

    static RepeatingNotification reminder(const std::string& text, core::LocalDateTime first,
                                          double everySeconds) {
        RepeatingNotification n;
        n.title = "Pressmark";
        n.text = text;
        n.fireTime = first;
        n.repeatIntervalSeconds = everySeconds;
        n.smallIcon = "icon_0";
        n.autoCancel = true;
        return n;
    }
    static NotificationChannel channel() {
        NotificationChannel c;
        c.id = "1";
        c.name = "Default Channel";
        c.importance = kImportanceHigh;
        return c;
    }

    DesktopClock clock_;
    headless::CaptureLog log_;
    UiQueue queue_;
    fs::path folder_;
};

TEST_F(LiveServer, ADueReminderReachesTheServerOnceAndMovesOn) {
    const auto now = clock_.localNow();
    {
        LibnotifyNotifications n(options(), clock_, log_, queue_);
        n.initialize();
        n.registerChannel(channel());
        n.sendRepeating(reminder("Time for your push-ups!", now.plusMicros(300'000), 3600), "1");
        ASSERT_TRUE(n.waitUntilShown(1, 10)) << "nothing was shown";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto shown = n.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].accepted);
        EXPECT_EQ(shown[0].text, "Time for your push-ups!");
    }
    // The schedule on disk has moved on by one interval.
    const auto kept = ReminderSchedule::fromJson(core::readAllText(stateFile()));
    ASSERT_EQ(kept.reminders.size(), 1u);
    EXPECT_EQ(kept.reminders[0].notification.fireTime, now.plusMicros(300'000 + 3'600'000'000LL));
    // What the server was handed: the app's name, the title, the text and a normal urgency for
    // the channel's high importance.
    if (std::getenv("PRESSMARK_NOTIFY_MONITOR")) {
        std::string calls;
        for (int i = 0; i < 20 && calls.find("Time for your push-ups!") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            calls = monitored();
        }
        EXPECT_NE(calls.find("member=Notify"), std::string::npos) << calls;
        EXPECT_NE(calls.find("string \"Pressmark\""), std::string::npos) << calls;
        EXPECT_NE(calls.find("string \"Time for your push-ups!\""), std::string::npos) << calls;
        // The icon and the launcher, both by the application id.
        EXPECT_NE(calls.find("string \"org.pressmark.Pressmark\""), std::string::npos) << calls;
        const auto entry = calls.find("string \"desktop-entry\"");
        ASSERT_NE(entry, std::string::npos) << calls;
        EXPECT_NE(calls.find("string \"org.pressmark.Pressmark\"", entry), std::string::npos)
            << calls;
        const auto urgency = calls.find("string \"urgency\"");
        ASSERT_NE(urgency, std::string::npos) << calls;
        EXPECT_NE(calls.find("byte 1", urgency), std::string::npos) << calls;
    }
}

TEST_F(LiveServer, FiringsMissedWhileClosedGiveOneNotificationAtTheNextStart) {
    const auto now = clock_.localNow();
    ReminderSchedule before;
    before.registerChannel(channel());
    // Due every 15 minutes since a day ago: 96 firings missed.
    before.reminders.push_back(
        {"1", reminder("Your 1000 are waiting.", now.plusMicros(-86'400'000'000LL), 900)});
    fs::create_directories(stateFile().parent_path());
    // The file is in place before the service exists, as if an earlier run had left it.
    core::writeAllTextAtomic(stateFile(), before.toJson());

    LibnotifyNotifications n(options(), clock_, log_, queue_);
    n.initialize();
    ASSERT_TRUE(n.waitUntilShown(1, 10)) << "nothing was shown";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(n.shown().size(), 1u);
    EXPECT_TRUE(n.shown()[0].accepted);
    const auto kept = ReminderSchedule::fromJson(core::readAllText(stateFile()));
    ASSERT_EQ(kept.reminders.size(), 1u);
    EXPECT_GT(kept.reminders[0].notification.fireTime, now);
    // The firings lie on `now` plus multiples of 900 seconds. The service starts a little after
    // `now`, so the next one is at `now` + 900 exactly, which is why the upper bound allows
    // equality.
    EXPECT_LE(kept.reminders[0].notification.fireTime, now.plusMicros(900'000'000));
}

// Before, each due reminder was shown in turn and the worker looked at the stop flag only after
// the whole batch: 100,000 of them kept the program from quitting for minutes. They repeat hourly,
// so that none falls due again while the test looks: with a period of a minute, those whose i + 1
// is 59 modulo 60 fell due again a second after the start and, in a slow run that had not shown
// the first notification yet, took its place (R478 instead of R499).
TEST_F(LiveServer, ManyRemindersDueTogetherGiveOneNotificationAndQuittingIsPrompt) {
    const auto now = clock_.localNow();
    const auto writeDue = [&](int count) {
        ReminderSchedule s;
        s.registerChannel(channel());
        for (int i = 0; i < count; ++i)
            s.reminders.push_back({"1", reminder("R" + std::to_string(i),
                                                 now.plusMicros(-1'000'000LL * (i + 1)), 3600)});
        fs::create_directories(stateFile().parent_path());
        core::writeAllTextAtomic(stateFile(), s.toJson());
    };
    const struct {
        int reminders;
        std::size_t shown;  // the file of 100,000 is too large to be the app's: it starts afresh
    } cases[] = {{500, 1}, {100'000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reminders);
        writeDue(c.reminders);
        const auto start = std::chrono::steady_clock::now();
        std::size_t shown = 0;
        {
            LibnotifyNotifications n(options(), clock_, log_, queue_);
            n.initialize();
            n.waitUntilShown(1, 2.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            shown = n.shown().size();
            if (shown == 1) {
                EXPECT_EQ(n.shown()[0].text, "R" + std::to_string(c.reminders - 1));
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

// Two data folders keep a reminder each: a run on one does not replace the other's.
TEST(StateFile, IsOnePerDataFolder) {
    const auto a = LibnotifyNotifications::defaultStateFile("/home/ana/.local/share/pressmark");
    EXPECT_EQ(a, LibnotifyNotifications::defaultStateFile("/home/ana/.local/share/./pressmark/"));
    EXPECT_NE(a, LibnotifyNotifications::defaultStateFile("/tmp/other"));
    EXPECT_EQ(a.parent_path().filename(), "pressmark");
    EXPECT_THAT(a.filename().string(), ::testing::MatchesRegex("reminders-[0-9a-f]{16}\\.json"));
}

TEST_F(LiveServer, CancelledRemindersNeverShow) {
    LibnotifyNotifications n(options(), clock_, log_, queue_);
    n.initialize();
    n.sendRepeating(reminder("Drop and give me 20!", clock_.localNow().plusMicros(400'000), 60),
                    "1");
    n.cancelAll();
    // The reminder was due after 0.4 seconds. Waiting a full second goes well past that, so a
    // false here means it was dropped and not just early.
    EXPECT_FALSE(n.waitUntilShown(1, 1.0));
    // Read while the service is still alive: the cancelling has to be on disk already, not saved
    // only at the end.
    EXPECT_TRUE(ReminderSchedule::fromJson(core::readAllText(stateFile())).reminders.empty());
}

// The window's program and the background reminders mode (or a second window's program) take due
// reminders from one schedule: each firing reaches the server once, whoever takes it.
TEST_F(LiveServer, TwoProcessesOnOneScheduleShowEachFiringOnce) {
    const auto now = clock_.localNow();
    ReminderSchedule before;
    before.registerChannel(channel());
    before.reminders.push_back(
        {"1", reminder("Drop and give me 20!", now.plusMicros(-60'000'000), 900)});
    fs::create_directories(stateFile().parent_path());
    core::writeAllTextAtomic(stateFile(), before.toJson());

    LibnotifyNotifications a(options(), clock_, log_, queue_);
    LibnotifyNotifications b(options(), clock_, log_, queue_);
    a.initialize();
    b.initialize();
    LibnotifyServer server({});
    int runnerShown = 0;
    ReminderRunner runner(stateFile().parent_path(), clock_, log_,
                          [&](const ScheduledReminder& r, const NotificationChannel* c) {
                              std::string error;
                              ++runnerShown;
                              return server.show(r.notification, c, error);
                          });
    EXPECT_TRUE(runner.pass());  // still pending: it repeats
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(a.shown().size() + b.shown().size() + static_cast<std::size_t>(runnerShown), 1u);
    const auto kept = ReminderSchedule::fromJson(core::readAllText(stateFile()));
    ASSERT_EQ(kept.reminders.size(), 1u);
    EXPECT_GT(kept.reminders[0].notification.fireTime, now);
}

// pressmark --reminders with the window closed: what is due shows, a schedule whose data folder
// was deleted reminds of nothing, and with nothing pending any more the mode ends by itself.
TEST_F(LiveServer, TheRemindersModeShowsWhatIsDueAndEndsWhenNothingIsPending) {
    const auto now = clock_.localNow();
    ReminderSchedule once;
    once.dataRoot = folder_.string();
    once.reminders.push_back({"1", reminder("Your 1000 are waiting.", now.plusMicros(-1), 0)});
    ReminderSchedule orphan;
    orphan.dataRoot = (folder_ / "deleted").string();
    orphan.reminders.push_back({"1", reminder("From a deleted folder", now.plusMicros(-1), 60)});
    fs::create_directories(stateFile().parent_path());
    core::writeAllTextAtomic(stateFile(), once.toJson());
    core::writeAllTextAtomic(stateFile().parent_path() / "reminders-0123456789abcdef.json",
                             orphan.toJson());

    LibnotifyServer server({});
    std::vector<std::string> texts;
    ReminderRunner runner(stateFile().parent_path(), clock_, log_,
                          [&](const ScheduledReminder& r, const NotificationChannel* c) {
                              std::string error;
                              texts.push_back(r.notification.text);
                              return server.show(r.notification, c, error);
                          });
    EXPECT_EQ(runner.run(-1, 1), ReminderRunner::End::NothingPending);
    EXPECT_EQ(texts, std::vector<std::string>{"Your 1000 are waiting."});
    if (std::getenv("PRESSMARK_NOTIFY_MONITOR")) {
        std::string calls;
        for (int i = 0; i < 20 && calls.find("Your 1000") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            calls = monitored();
        }
        EXPECT_NE(calls.find("string \"Your 1000 are waiting.\""), std::string::npos) << calls;
        EXPECT_EQ(calls.find("From a deleted folder"), std::string::npos) << calls;
    }
}

// Turning reminders off in the window ends a running background mode at once, not at its next
// firing an hour later.
TEST_F(LiveServer, TurningRemindersOffEndsTheRemindersMode) {
    LibnotifyNotifications app(options(), clock_, log_, queue_);
    app.registerChannel(channel());
    app.sendRepeating(
        reminder("Time for your push-ups!", clock_.localNow().plusMicros(3'600'000'000LL), 3600),
        "1");
    ReminderRunner runner(
        stateFile().parent_path(), clock_, log_,
        [](const ScheduledReminder&, const NotificationChannel*) { return true; });
    std::optional<ReminderRunner::End> end;
    std::thread mode([&] { end = runner.run(-1, 20); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(end);
    const auto off = std::chrono::steady_clock::now();
    app.cancelAll();
    mode.join();
    EXPECT_EQ(end, ReminderRunner::End::NothingPending);
    EXPECT_LT(std::chrono::steady_clock::now() - off, std::chrono::seconds(5));
}

}  // namespace
}  // namespace pm::platform::desktop
