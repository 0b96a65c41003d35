#pragma once
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/clock.hpp"

namespace pm::platform::headless {

// Records every play with its monotonic time; loads only check that the file is there.
class RecordingAudio final : public Audio {
  public:
    struct Play {
        double time;
        std::string source;
        bool oneShot;
    };
    explicit RecordingAudio(const Clock& clock) : clock_(clock) {}

    std::shared_ptr<ClipData> load(const std::filesystem::path& file) override;
    void playOneShot(const SoundClip& clip) override {
        plays.push_back({clock_.monotonic(), clip.source, true});
    }
    void playSource(const SoundClip& clip) override {
        plays.push_back({clock_.monotonic(), clip.source, false});
    }

    std::vector<Play> plays;

  private:
    const Clock& clock_;
};

}  // namespace pm::platform::headless
