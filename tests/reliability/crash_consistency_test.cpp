// Kills the crash writer with SIGKILL at random moments, a few hundred times, and checks after
// each kill that every file it was writing is whole, old or new. PRESSMARK_KILLS sets the number
// of kills (scripts/crash runs thousands); PRESSMARK_KILL_SEED repeats a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "core/file_io.hpp"
#include "platform/common/icu_culture.hpp"
#include "tests/platform/temp_folder.hpp"
#include "tests/reliability/child_process.hpp"
#include "tests/reliability/crash_state.hpp"

namespace pm::test {
namespace {

using namespace std::chrono_literals;

long fromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::vector<std::string> temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const auto name = e.path().filename().string();
        if (name.front() == '.' && name.find(".tmp-") != std::string::npos) out.push_back(name);
    }
    return out;
}

TEST(CrashConsistency, EveryKillLeavesEachFileWholeAndTheNextStartRemovesTheRest) {
    const long kills = fromEnv("PRESSMARK_KILLS", 300);
    const auto seed = static_cast<unsigned>(fromEnv("PRESSMARK_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    const platform::IcuCulture culture("en-US");
    platform::test::TempFolder folder;
    const auto root = folder / "data";
    const auto output = folder / "writer.out";
    // Most kills land in the writes; some in the writer's start, before its first write. How long
    // that start takes is measured, as a sanitizer's build starts many times slower.
    const auto startUs = [&] {
        const auto begin = std::chrono::steady_clock::now();
        const pid_t pid = startProgram({CRASH_WRITER, root.string()}, {}, output);
        while (!std::filesystem::exists(root / "Data" / dayName(0)) &&
               std::chrono::steady_clock::now() - begin < 20s)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto took = std::chrono::steady_clock::now() - begin;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    }();
    std::uniform_int_distribution<int> delayUs(1'000, startUs + 30'000);

    long leftBehind = 0;
    for (long k = 1; k <= kills; ++k) {
        const pid_t pid = startProgram({CRASH_WRITER, root.string()}, {}, output);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << k << ":\n"
                                         << core::readAllText(output);

        const CrashState s = readCrashState(root, culture);
        ASSERT_TRUE(s.problems.empty())
            << "kill " << k << " of seed " << seed << ": " << s.problems.front();
        // Each step writes the DayLog, then the preference, then the settings file, then the
        // reminders state, then (every few steps) the four pictures.
        ASSERT_TRUE(s.entries >= s.prefsStep && s.prefsStep >= s.settingsStep &&
                    s.settingsStep >= s.scheduleStep && s.scheduleStep >= s.entries - 1)
            << "kill " << k << " of seed " << seed << ": entries " << s.entries << ", prefs "
            << s.prefsStep << ", settings " << s.settingsStep << ", reminders " << s.scheduleStep;
        ASSERT_TRUE(s.photoStep >= s.comparisonStep && s.photoStep <= s.scheduleStep &&
                    (s.photoStep < 0 || s.photoStep % kPictureEvery == 0) &&
                    (s.photoStep < 0 || s.scheduleStep - s.photoStep <= kPictureEvery))
            << "kill " << k << ": photo " << s.photoStep << ", comparison " << s.comparisonStep;
        ASSERT_TRUE(s.comparisonStep >= s.timeLapseStep && s.timeLapseStep >= s.sampleGifStep &&
                    (s.sampleGifStep < 0 || s.photoStep - s.sampleGifStep <= kPictureEvery))
            << "kill " << k << ": comparison " << s.comparisonStep << ", time-lapse "
            << s.timeLapseStep << ", sample GIF " << s.sampleGifStep;

        // The last kill's leftovers are for the real program's start, below.
        if (k == kills) break;
        for (const auto& f : foldersOf(root)) {
            if (!std::filesystem::exists(f)) continue;
            leftBehind += static_cast<long>(core::removeInterruptedWrites(f).size());
            ASSERT_TRUE(temporaries(f).empty()) << k;
        }
    }
    const CrashState last = readCrashState(root, culture);
    EXPECT_GT(last.entries, 0) << "the writer got nothing written";
    std::cout << kills << " kills (seed " << seed << "): " << last.entries << " entries written, "
              << leftBehind << " temporary files left behind and removed\n";

#ifdef PRESSMARK_PROGRAM
    // The app's own start removes what the last kill left, and changes no DayLog.
    std::map<std::string, std::string> logs;
    for (const auto& e : std::filesystem::directory_iterator(root / "Data"))
        if (e.path().filename().string().front() != '.')
            logs[e.path().filename().string()] = core::readAllText(e.path());
    const pid_t app = startProgram(
        {PRESSMARK_PROGRAM, "--data-root", root.string(), "--culture", "en-US", "--frames", "2"},
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
         // The writer's gallery and state folder are the program's.
         "XDG_CONFIG_HOME=" + (folder / "config").string(),
         "XDG_PICTURES_DIR=" + galleryOf(root).parent_path().string(),
         "XDG_STATE_HOME=" + stateFileOf(root).parent_path().parent_path().string()},
        output);
    const Outcome o = waitFor(app, 60s);
    ASSERT_TRUE(o.exitedWith(0)) << o.describe() << "\n" << core::readAllText(output);
    // Every folder the app writes; the state folder is cleaned by the reminders' own start.
    for (const auto& f : foldersOf(root)) EXPECT_TRUE(temporaries(f).empty()) << f;
    for (const auto& [name, text] : logs)
        EXPECT_EQ(core::readAllText(root / "Data" / name), text) << name;
#endif
}

}  // namespace
}  // namespace pm::test
