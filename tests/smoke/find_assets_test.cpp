// Where the desktop program looks for its assets: an installed program beside its binary, a
// build-tree program in the source tree, --assets over both.
#include <gtest/gtest.h>

#include <fstream>

#include "app/desktop/desktop_options.hpp"
#include "tests/platform/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using pm::app::desktop::findAssets;

// An unpacked package (root/usr/bin, root/usr/share/pressmark) beside a source tree's assets.
class FindAssetsTest : public ::testing::Test {
  protected:
    // Both asset folders exist from the start but hold no scene, so a test decides by addScene
    // which of them counts.
    void SetUp() override {
        fs::create_directories(tmp_ / "root/usr/bin");
        fs::create_directories(installed());
        fs::create_directories(source());
    }
    static void addScene(const fs::path& dir) { std::ofstream(dir / "scene.json") << "{}"; }
    // Just a path: the binary is never created. "../share/pressmark" taken from its folder,
    // root/usr/bin, leads to installed().
    [[nodiscard]] fs::path exe() const { return tmp_ / "root/usr/bin/pressmark"; }
    [[nodiscard]] fs::path installed() const { return tmp_ / "root/usr/share/pressmark"; }
    [[nodiscard]] fs::path source() const { return tmp_ / "src/assets"; }

    pm::platform::test::TempFolder tmp_;
};

TEST_F(FindAssetsTest, PrefersTheOptionThenTheInstalledFolderThenTheFallback) {
    struct Case {
        const char* what;
        bool installedScene, sourceScene, option;
        // Indexes the `expected` array built in the loop below, so the order there must match.
        int expected;  // 0 the option, 1 installed, 2 source
    };
    const Case cases[] = {
        {"--assets wins even over an installed scene", true, true, true, 0},
        {"--assets is taken as given; the loader says what is wrong", false, false, true, 0},
        {"an installed program uses its own assets", true, true, false, 1},
        {"a build-tree program falls back to the source tree", false, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one tmp_, so scenes added by the case before must go first. Removing a
        // file that is not there is no error.
        fs::remove(installed() / "scene.json");
        fs::remove(source() / "scene.json");
        if (c.installedScene) addScene(installed());
        if (c.sourceScene) addScene(source());
        // The folder "mine" is never created, which shows that the option is returned without a
        // look at the disk.
        const fs::path option = c.option ? tmp_ / "mine" : fs::path();
        const fs::path expected[] = {option, installed(), source()};
        EXPECT_EQ(findAssets(option, exe(), "../share/pressmark", source()),
                  expected[c.expected]);
    }
}

TEST_F(FindAssetsTest, SaysWhereItLookedWhenNoFolderHoldsAScene) {
    // Makes scene.json a folder, so a check for mere existence would wrongly accept the installed
    // place.
    fs::create_directories(installed() / "scene.json" / "not-a-file");
    // Runs once with a source folder that has no scene and once with no fallback at all; both must
    // throw.
    for (const fs::path& fallback : {source(), fs::path()}) {
        try {
            (void)findAssets({}, exe(), "../share/pressmark", fallback);
            ADD_FAILURE() << "no error with fallback \"" << fallback << "\"";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(installed().string()), std::string::npos) << message;
            // An empty string is found in any message, so the check would prove nothing for the
            // empty fallback.
            if (!fallback.empty()) {
                EXPECT_NE(message.find(fallback.string()), std::string::npos) << message;
            }
            // The message must also name the option that lets the user point to the assets.
            EXPECT_NE(message.find("--assets"), std::string::npos) << message;
        }
    }
}

TEST_F(FindAssetsTest, WithoutAKnownExecutableOnlyTheFallbackIsTried) {
    // The installed folder gets a scene too, so source() can win only because, with an empty
    // executable path, there is nothing to resolve the relative path from.
    addScene(installed());
    addScene(source());
    EXPECT_EQ(findAssets({}, {}, "../share/pressmark", source()), source());
}

}  // namespace
