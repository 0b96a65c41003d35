#pragma once
// Sound through SDL_mixer: clips decoded into chunks, one-shots on any free channel, and each sound
// source on a channel of its own so that playing it again restarts it.

#include <map>
#include <memory>
#include <string>

#include "platform/audio.hpp"
#include "platform/debug_log.hpp"

namespace pm::platform::desktop {

class MixerAudio final : public Audio {
  public:
    // Opens the audio device; throws std::runtime_error when there is none.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    std::shared_ptr<ClipData> load(const std::filesystem::path& file) override;
    void playOneShot(const SoundClip& clip) override;
    void playSource(const SoundClip& clip) override;

  private:
    int channelOf(const std::string& source);
    std::map<std::string, int, std::less<>> sourceChannels_;
};

// Used when no audio device opens: files are still read and checked, so a missing or broken asset
// is reported as it would be with sound, but nothing plays.
class SilentAudio final : public Audio {
  public:
    std::shared_ptr<ClipData> load(const std::filesystem::path& file) override;
    void playOneShot(const SoundClip&) override {}
    void playSource(const SoundClip&) override {}
};

// The mixer when the device opens, else the silent form with one log line saying why.
[[nodiscard]] std::unique_ptr<Audio> openAudio(DebugLog& log);

}  // namespace pm::platform::desktop
