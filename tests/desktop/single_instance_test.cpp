/*
 * Checks that a folder has one first holder at a time, that a later one can reach it, and that an
 * unusable lock file does not block the program. Each test works in its own temporary tree with
 * folders a and b, and holds instances as locals, so scope decides when a folder becomes free.
 */
#include "platform/desktop/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;
using Role = SingleInstance::Role;

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep concurrent runs and neighbouring tests out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("pressmark-instance-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(SingleInstanceTest, OneProgramPerFolderAndTheFolderIsFreeAgainWhenItEnds) {
    {
        SingleInstance first(root_ / "a");
        EXPECT_EQ(first.role(), Role::First);
        // The same folder by another spelling is the same folder.
        SingleInstance second(root_ / "b" / ".." / "a");
        EXPECT_EQ(second.role(), Role::AlreadyRunning);
        SingleInstance elsewhere(root_ / "b");
        EXPECT_EQ(elsewhere.role(), Role::First);
    }
    SingleInstance again(root_ / "a");
    EXPECT_EQ(again.role(), Role::First);
}

TEST_F(SingleInstanceTest, ALaterLaunchAsksTheFirstForItsWindow) {
    SingleInstance first(root_ / "a");
    std::atomic<int> raised{0};
    first.listen([&] { ++raised; });
    SingleInstance second(root_ / "a");
    ASSERT_EQ(second.role(), Role::AlreadyRunning);
    EXPECT_TRUE(second.askFirstToRaise());
    // The callback may come after askFirstToRaise has returned, so this polls for up to 200 x 10
    // ms, two seconds, before judging the count.
    for (int i = 0; i < 200 && raised == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(raised, 1);
    // Nobody listens for the other folder.
    SingleInstance other(root_ / "b");
    // The temporary comes second to `other`, which holds the folder but never called listen, so
    // the request finds no taker.
    EXPECT_FALSE(SingleInstance(root_ / "b").askFirstToRaise());
}

TEST_F(SingleInstanceTest, ALockFileThatIsNotAFileLeavesTheProgramUnguardedNotStuck) {
    const fs::path a = root_ / "a" / "pressmark.lock";
    const fs::path b = root_ / "b" / "pressmark.lock";
    // Opening a FIFO can block until its other end is opened, which would hang a plain open of the
    // lock file.
    ASSERT_EQ(::mkfifo(a.c_str(), 0600), 0);
    fs::create_symlink(root_ / "elsewhere", b);
    for (const fs::path& folder : {root_ / "a", root_ / "b"}) {
        SingleInstance s(folder);
        EXPECT_EQ(s.role(), Role::Unguarded) << folder;
        EXPECT_NE(s.problem().find("pressmark.lock"), std::string::npos) << s.problem();
    }
    // The link in b dangles, so a lock file created through it would have appeared here.
    EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
}

}  // namespace
}  // namespace pm::platform::desktop
