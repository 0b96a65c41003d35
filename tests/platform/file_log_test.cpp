#include "platform/common/file_log.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/file_io.hpp"
#include "temp_folder.hpp"

namespace pm::platform {
namespace {

TEST(FileLog, AppendsEachLineAtOnceAcrossRuns) {
    test::TempFolder folder;
    const auto file = folder / "pressmark.log";
    {
        FileLog log(file, false);
        log.log("TakePic");
        // Flushed per line: readable while the log is still open.
        EXPECT_EQ(core::readAllText(file), "TakePic\n");
        log.log("j=3");
    }
    // The first log is closed by now. Opening the file again must not truncate it, or "TakePic"
    // and "j=3" would be lost.
    FileLog again(file, false);
    again.log("Sending Reminder...");
    EXPECT_EQ(core::readAllLines(file),
              (std::vector<std::string>{"TakePic", "j=3", "Sending Reminder..."}));
}

// Each of these once hung the start (a FIFO) or appended to a file the link pointed at; now the
// log is refused and the program logs to stderr only.
TEST(FileLog, RefusesWhatIsNoLogOfItsOwn) {
    test::TempFolder folder;
    core::writeAllTextAtomic(folder / "outside", "the user's file\n");
    std::filesystem::create_symlink(folder / "outside", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "fifo", folder / "link-to-fifo");
    std::filesystem::create_symlink("/dev/null", folder / "link-to-null");
    ::alarm(20);  // a blocked open() ends the test instead of hanging it
    for (const char* name : {"missing/log", "link", "fifo", "link-to-fifo", "link-to-null"})
        EXPECT_THROW(FileLog(folder / name, false), std::runtime_error) << name;
    ::alarm(0);
    EXPECT_EQ(core::readAllText(folder / "outside"), "the user's file\n");
}

TEST(FileLog, ANewLogIsTheUsersAloneWhateverTheUmask) {
    test::TempFolder folder;
    const mode_t old = ::umask(0);
    { FileLog log(folder / "pressmark.log", false); }
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "pressmark.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace pm::platform
