// The desktop's opener, which the share sheet's buttons use: it gets the path as one argument and
// never through a shell, and says when it cannot open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/desktop/opener.hpp"
#include "tests/platform/temp_folder.hpp"

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in for xdg-open that writes the arguments it got, one a line, to a file.
fs::path recordingOpener(const fs::path& dir, const fs::path& out) {
    const fs::path script = dir / "fake-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// Waits for the openers to finish, reaping them.
void settle(Opener& opener) {
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        opener.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(OpenerTest, HandsThePathOverAsOneArgumentWithoutAShell) {
    test::TempFolder tmp;
    const fs::path out = tmp / "args";
    Opener opener(recordingOpener(tmp.path(), out).string());
    std::vector<std::string> failures;
    opener.onFailure = [&](const fs::path& p, const std::string& why) {
        failures.push_back(p.string() + ": " + why);
    };
    const char* names[] = {"plain.png",     "with space.png", "$(touch pwned).png",
                           "a;touch pwned", "`touch pwned`",  "quote'\"mark.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path file = tmp / name;
        ASSERT_TRUE(opener.open(file));
        settle(opener);
        EXPECT_EQ(readText(out), "1\n" + file.string() + "\n");
    }
    EXPECT_FALSE(fs::exists(tmp / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(failures.empty());
}

TEST(OpenerTest, SaysWhenTheOpenerIsMissingOrFails) {
    test::TempFolder tmp;
    struct Case {
        const char* what;
        std::string program;
        bool starts;
        const char* reason;
    };
    const Case cases[] = {
        {"no such program", (tmp / "no-such-opener").string(), false, "is not installed"},
        {"an opener that exits with an error", "false", true, "exited with status 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Opener opener(c.program);
        std::vector<std::string> failures;
        opener.onFailure = [&](const fs::path&, const std::string& why) {
            failures.push_back(why);
        };
        EXPECT_EQ(opener.open(tmp / "x.png"), c.starts);
        settle(opener);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    }
}

}  // namespace
}  // namespace pm::platform::desktop
