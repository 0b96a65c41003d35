#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace pm::platform {

// Decoded sound data owned by the audio service; opaque to the app.
class ClipData {
  public:
    virtual ~ClipData() = default;
};

// A clip as the scene gives it to a controller. `source` names where it is bound
// ("Main.DownSound", "Probe.Clips[1]"): recorders and logs use it.
struct SoundClip {
    std::string source;
    std::filesystem::path asset;
    std::shared_ptr<ClipData> data;
};

class Audio {
  public:
    virtual ~Audio() = default;
    // Loads a clip file; throws std::runtime_error when it cannot be read or decoded.
    virtual std::shared_ptr<ClipData> load(const std::filesystem::path& file) = 0;
    // A one-shot sound: plays to its end, overlapping whatever else plays.
    virtual void playOneShot(const SoundClip& clip) = 0;
    // A sound source played from its start: a second play of the same source restarts it.
    virtual void playSource(const SoundClip& clip) = 0;
};

}  // namespace pm::platform
