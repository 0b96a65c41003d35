/*
 * Checks that each line reaches the log file at once and that a later log on the same file adds to
 * it.
 */
#include "platform/common/file_log.hpp"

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

TEST(FileLog, UnopenableFileThrows) {
    test::TempFolder folder;
    EXPECT_THROW(FileLog(folder / "missing" / "log"), std::runtime_error);
}

}  // namespace
}  // namespace pm::platform
