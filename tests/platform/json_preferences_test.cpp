/*
 * Exercises the JSON preferences store against real files in a temporary folder. Most tests write
 * through one store or put raw text on disk, then build another store on the same path, so what is
 * read back has gone through the file and not just memory. The damage tests also look at what the
 * constructor reports through recovery() and at which files are left in the folder. A directory in
 * the file's place is the exception to that recovery: both construction and writes then throw.
 */
#include "platform/common/json_preferences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "core/file_io.hpp"
#include "temp_folder.hpp"

namespace pm::platform {
namespace {

using test::TempFolder;

// folder_ must stay declared before file_, because members are initialised in declaration order
// and file_ is built from folder_.
class JsonPreferencesTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.json";

    // Lists each entry of the folder, so a leftover temporary or an unexpected set-aside copy
    // makes a comparison fail. Sorting is needed because directory_iterator gives no fixed order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(JsonPreferencesTest, MissingFileIsEmptyAndNotCreatedUntilASet) {
    JsonPreferences prefs(file_);
    // A missing key reads as zero, the same as a stored zero; hasKey is what tells the two apart.
    EXPECT_FALSE(prefs.hasKey("AverageTime"));
    EXPECT_EQ(prefs.getInt("AverageTime"), 0);
    EXPECT_EQ(prefs.getFloat("AverageTime"), 0.0f);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(JsonPreferencesTest, ValuesPersistAcrossInstancesExactly) {
    const std::vector<float> floats = {2.5f,  0.1f,          1.0f / 3.0f,
                                       -0.0f, 3.4028235e38f, 1e-45f /* smallest subnormal */};
    {
        JsonPreferences prefs(file_);
        prefs.setInt("CameraIndex", 2);
        prefs.setInt("min", std::numeric_limits<int>::min());
        prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.setFloat("inf", -std::numeric_limits<float>::infinity());
        for (std::size_t i = 0; i < floats.size(); ++i)
            prefs.setFloat("f" + std::to_string(i), floats[i]);
    }
    // The writing store has gone out of scope by now, so these values can come only from the file.
    const JsonPreferences prefs(file_);
    EXPECT_EQ(prefs.getInt("CameraIndex"), 2);
    EXPECT_EQ(prefs.getInt("min"), std::numeric_limits<int>::min());
    // NaN compares unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(prefs.getFloat("nan")));
    EXPECT_EQ(prefs.getFloat("inf"), -std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float back = prefs.getFloat("f" + std::to_string(i));
        // Compares bits, not values: -0.0f == 0.0f is true, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i];
    }
    EXPECT_THAT(names(), ::testing::ElementsAre("prefs.json"));
}

TEST_F(JsonPreferencesTest, AKeyHoldsOneTypeAtATimeAndReadsAsEither) {
    {
        JsonPreferences prefs(file_);
        prefs.setFloat("K", 2.5f);
        prefs.setInt("K", 7);
        EXPECT_EQ(prefs.getInt("K"), 7);
        EXPECT_EQ(prefs.getFloat("K"), 7.0f);
        prefs.setInt("J", 3);
        prefs.setFloat("J", 1.5f);
        EXPECT_EQ(prefs.getInt("J"), 0);  // not a whole number
        EXPECT_EQ(prefs.getFloat("J"), 1.5f);
    }
    // Reloading shows that the earlier type's entry left the file too. Had K stayed under both
    // "ints" and "floats", loading would have dropped one of them and recovery() would hold a
    // value.
    const JsonPreferences prefs(file_);
    EXPECT_EQ(prefs.getInt("K"), 7);
    EXPECT_EQ(prefs.getFloat("K"), 7.0f);
    EXPECT_EQ(prefs.getFloat("J"), 1.5f);
    EXPECT_TRUE(prefs.hasKey("J"));
    EXPECT_FALSE(prefs.recovery().has_value());
}

TEST_F(JsonPreferencesTest, ReadsTheDocumentedLayoutAndValuesOfTheOtherType) {
    // An int-typed "AverageTime" once read as 0.0 and made a free session count every frame.
    core::writeAllTextAtomic(file_, R"({"ints": {"K": 1, "AverageTime": 2, "R": 3.0},
        "floats": {"F": 2.5, "W": 3, "Big": 3e9, "Half": 0.5}})");
    const JsonPreferences prefs(file_);
    // A float reads as an int only when it is whole and fits: W is 3 and gives 3, Half is 0.5 and
    // gives 0, and Big is 3e9, above the int maximum of 2147483647, so it gives 0 as well. None of
    // this counts as damage.
    const struct {
        const char* key;
        int asInt;
        float asFloat;
    } cases[] = {
        {"K", 1, 1.0f}, {"AverageTime", 2, 2.0f}, {"R", 3, 3.0f},    {"F", 0, 2.5f},
        {"W", 3, 3.0f}, {"Big", 0, 3e9f},         {"Half", 0, 0.5f}, {"Missing", 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prefs.getInt(c.key), c.asInt) << c.key;
        EXPECT_EQ(prefs.getFloat(c.key), c.asFloat) << c.key;
    }
    EXPECT_FALSE(prefs.recovery().has_value());
}

// A file with parts that do not read keeps every value that does, writes them back at once, and
// keeps the original aside; only a file with nothing usable leaves the store empty.
TEST_F(JsonPreferencesTest, DamagedFilesKeepWhatReadsAndTheOriginalAside) {
    const struct {
        std::string text;
        std::map<std::string, float> kept;  // read as floats
        std::size_t dropped;
    } cases[] = {
        {"", {}, 1},
        {"{\"ints\": {\"K\": 1}", {}, 1},                                // torn
        {"[1, 2]", {}, 1},                                               // not an object
        {R"({"ints": {"K": 1.5, "J": 2}})", {{"J", 2.0f}}, 1},           // a fraction as an int
        {R"({"ints": {"K": 3000000000, "J": -4}})", {{"J", -4.0f}}, 1},  // outside int
        {R"({"floats": {"K": "x", "J": 1e39, "F": 0.25}, "ints": {"I": 9}})",
         {{"F", 0.25f}, {"I", 9.0f}},
         2},
        {R"({"ints": [], "floats": {"F": 1}})", {{"F", 1.0f}}, 1},  // wrong section type
        {R"({"ints": {"K": 1}, "floats": {"K": 2, "F": 3}})", {{"K", 1.0f}, {"F", 3.0f}}, 1},
        {R"({"ints": {"K": {"a": [[[[1]]]]}, "L": 5}})", {{"L", 5.0f}}, 1},  // nested
    };
    // Set-aside copies stay in the folder between cases, so the number in the expected name rises
    // with each one, from corrupt-1 to corrupt-9.
    int n = 0;
    for (const auto& c : cases) {
        core::writeAllTextAtomic(file_, c.text);
        ++n;
        {
            const JsonPreferences prefs(file_);
            ASSERT_TRUE(prefs.recovery().has_value()) << c.text;
            EXPECT_EQ(prefs.recovery()->dropped.size(), c.dropped) << c.text;
            EXPECT_TRUE(prefs.recovery()->rewriteError.empty()) << c.text;
            const auto aside = folder_ / ("prefs.json.corrupt-" + std::to_string(n));
            EXPECT_EQ(prefs.recovery()->keptAside, aside);
            EXPECT_EQ(core::readAllText(aside), c.text);
            for (const auto& [key, value] : c.kept) EXPECT_EQ(prefs.getFloat(key), value) << key;
            // K is the damaged key in several cases, so it may exist only where the case lists it
            // as kept.
            EXPECT_FALSE(prefs.hasKey("K") && !c.kept.contains("K")) << c.text;
        }
        // The next start finds a whole store holding just what was kept.
        EXPECT_EQ(std::filesystem::exists(file_), !c.kept.empty()) << c.text;
        // A second load without a recovery shows that the rewritten file is well formed, and that
        // a missing file is not taken for damage.
        const JsonPreferences again(file_);
        EXPECT_FALSE(again.recovery().has_value()) << c.text;
        for (const auto& [key, value] : c.kept) EXPECT_EQ(again.getFloat(key), value) << key;
        std::filesystem::remove(file_);
    }
}

TEST_F(JsonPreferencesTest, WhatWasDroppedIsQuotedShortly) {
    // One MiB of text ending in an escaped control character, stored where a number belongs; the
    // report must still name the key in under 200 characters.
    const std::string huge(1 << 20, 'x');
    core::writeAllTextAtomic(file_, R"({"floats": {"K": ")" + huge + R"(\u0001"}})");
    const JsonPreferences prefs(file_);
    ASSERT_TRUE(prefs.recovery().has_value());
    ASSERT_EQ(prefs.recovery()->dropped.size(), 1u);
    const std::string& line = prefs.recovery()->dropped[0];
    EXPECT_LT(line.size(), 200u) << line.substr(0, 300);
    EXPECT_THAT(line, ::testing::HasSubstr("'K'"));
}

// What is no store at all is set aside whole like a damaged one, unread: before, a FIFO hung the
// start and a link to /dev/zero was read until memory ran out.
TEST_F(JsonPreferencesTest, APipeADeviceOrAHugeFileIsSetAsideUnread) {
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"fifo", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"sparse 8 GiB",
         [](const std::filesystem::path& f) {
             // Growing the file by resize leaves a hole, so it claims 8 GiB while taking almost no
             // disk space.
             core::writeAllTextAtomic(f, "{");
             std::filesystem::resize_file(f, std::uintmax_t{8} << 30);
         }},
    };
    ::alarm(20);  // a blocked open() ends the test instead of hanging it
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(file_);
        const JsonPreferences prefs(file_);
        ASSERT_TRUE(prefs.recovery().has_value());
        EXPECT_THAT(prefs.recovery()->dropped,
                    ::testing::ElementsAre(::testing::HasSubstr("the file cannot be read")));
        EXPECT_EQ(prefs.recovery()->keptAside,
                  folder_ / ("prefs.json.corrupt-" + std::to_string(++n)));
        // symlink_status looks at the name itself, so a link left behind would be noticed whatever
        // it points to.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file_)));
    }
    ::alarm(0);
}

TEST_F(JsonPreferencesTest, UnreadableFileThrowsAndIsLeftAlone) {
    // The child entry makes the directory non-empty, and finding it afterwards shows that nothing
    // was moved or cleared.
    std::filesystem::create_directories(file_ / "x");
    EXPECT_THROW(JsonPreferences{file_}, std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(file_ / "x"));
    EXPECT_THAT(names(), ::testing::ElementsAre("prefs.json"));
}

TEST_F(JsonPreferencesTest, FailedWriteThrowsAndKeepsThePreviousValue) {
    JsonPreferences prefs(file_);
    prefs.setInt("K", 1);
    // A folder in the file's place makes the atomic rename fail.
    std::filesystem::remove(file_);
    std::filesystem::create_directories(file_ / "x");
    EXPECT_THROW(prefs.setInt("K", 2), std::runtime_error);
    // Changing the type must fail as a whole too: K still reads as 1 both ways, so neither the new
    // float nor the removal of the old int has taken hold in memory.
    EXPECT_THROW(prefs.setFloat("K", 2.0f), std::runtime_error);
    EXPECT_EQ(prefs.getInt("K"), 1);
    EXPECT_EQ(prefs.getFloat("K"), 1.0f);
}

}  // namespace
}  // namespace pm::platform
