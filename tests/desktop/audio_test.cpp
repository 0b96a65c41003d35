#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/mixer_audio.hpp"
#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;

// Both forms of the desktop's audio read the same files and refuse the same ones, so a missing
// sound is reported whether or not the machine has a sound device.
TEST(DesktopAudio, LoadsClipsAndRefusesWhatIsNoSound) {
    const fs::path dir = fs::temp_directory_path() / "pressmark-audio-test";
    fs::create_directories(dir);
    std::ofstream(dir / "text.wav") << "not a sound";
    const fs::path good = fs::path(PRESSMARK_SOUNDS) / "tick.wav";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::CaptureLog log;
    auto mixer = openAudio(log);
    ASSERT_TRUE(log.lines.empty()) << log.lines.front();
    SilentAudio silent;
    for (Audio* audio : {static_cast<Audio*>(mixer.get()), static_cast<Audio*>(&silent)}) {
        const auto clip = audio->load(good);
        ASSERT_TRUE(clip);
        const SoundClip sound{"Main.Tick", good, clip};
        audio->playOneShot(sound);
        audio->playOneShot(sound);
        audio->playSource(sound);
        audio->playSource(sound);  // restarts, never throws
        EXPECT_THROW((void)audio->load(dir / "missing.wav"), std::runtime_error);
        EXPECT_THROW((void)audio->load(dir / "text.wav"), std::runtime_error);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pm::platform::desktop
