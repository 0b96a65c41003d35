#include "platform/common/json_preferences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/file_io.hpp"
#include "temp_folder.hpp"

namespace pm::platform {
namespace {

using test::TempFolder;

class JsonPreferencesTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.json";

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
    const JsonPreferences prefs(file_);
    EXPECT_EQ(prefs.getInt("CameraIndex"), 2);
    EXPECT_EQ(prefs.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_TRUE(std::isnan(prefs.getFloat("nan")));
    EXPECT_EQ(prefs.getFloat("inf"), -std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float back = prefs.getFloat("f" + std::to_string(i));
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i];
    }
    EXPECT_THAT(names(), ::testing::ElementsAre("prefs.json"));
}

TEST_F(JsonPreferencesTest, AKeyHoldsOneTypeAtATime) {
    {
        JsonPreferences prefs(file_);
        prefs.setFloat("K", 2.5f);
        prefs.setInt("K", 7);
        EXPECT_EQ(prefs.getInt("K"), 7);
        EXPECT_EQ(prefs.getFloat("K"), 0.0f);  // read as the other type: the default
        prefs.setInt("J", 3);
        prefs.setFloat("J", 1.5f);
        EXPECT_EQ(prefs.getInt("J"), 0);
        EXPECT_EQ(prefs.getFloat("J"), 1.5f);
    }
    const JsonPreferences prefs(file_);
    EXPECT_EQ(prefs.getInt("K"), 7);
    EXPECT_EQ(prefs.getFloat("K"), 0.0f);
    EXPECT_EQ(prefs.getFloat("J"), 1.5f);
    EXPECT_TRUE(prefs.hasKey("J"));
}

TEST_F(JsonPreferencesTest, ReadsTheDocumentedLayout) {
    core::writeAllTextAtomic(file_,
                             R"({"ints": {"K": 1}, "floats": {"AverageTime": 2.5, "W": 3}})");
    const JsonPreferences prefs(file_);
    EXPECT_EQ(prefs.getInt("K"), 1);
    EXPECT_EQ(prefs.getFloat("AverageTime"), 2.5f);
    EXPECT_EQ(prefs.getFloat("W"), 3.0f);
}

TEST_F(JsonPreferencesTest, CorruptFilesAreKeptAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> corrupt = {
        "",
        "{\"ints\": {\"K\": 1}",                      // torn
        "[1, 2]",                                     // not an object
        R"({"ints": {"K": 1.5}})",                    // a fraction as an int
        R"({"ints": {"K": 3000000000}})",             // outside int
        R"({"floats": {"K": "x"}})",                  // not a number
        R"({"ints": []})",                            // wrong section type
        R"({"ints": {"K": 1}, "floats": {"K": 2}})",  // one key, two types
    };
    for (std::size_t i = 0; i < corrupt.size(); ++i) {
        core::writeAllTextAtomic(file_, corrupt[i]);
        JsonPreferences prefs(file_);
        EXPECT_FALSE(prefs.hasKey("K")) << corrupt[i];
        EXPECT_FALSE(std::filesystem::exists(file_)) << corrupt[i];
        const auto aside = folder_ / ("prefs.json.corrupt-" + std::to_string(i + 1));
        EXPECT_EQ(core::readAllText(aside), corrupt[i]);
    }
    JsonPreferences prefs(file_);
    prefs.setInt("K", 4);
    EXPECT_EQ(JsonPreferences(file_).getInt("K"), 4);
}

TEST_F(JsonPreferencesTest, UnreadableFileThrowsAndIsLeftAlone) {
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
    EXPECT_THROW(prefs.setFloat("K", 2.0f), std::runtime_error);
    EXPECT_EQ(prefs.getInt("K"), 1);
    EXPECT_EQ(prefs.getFloat("K"), 0.0f);
}

}  // namespace
}  // namespace pm::platform
