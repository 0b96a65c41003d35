#pragma once
// Sound in a browser: Web Audio with the same WAV files. The browser lets a page make sound only
// after the user's first touch or key; a sound asked for before it is dropped without error and
// the log says so once.

#include <filesystem>
#include <memory>

#include "platform/audio.hpp"
#include "platform/debug_log.hpp"

namespace pm::platform::web {

class WebAudio final : public Audio {
  public:
    explicit WebAudio(DebugLog& log) : log_(log) {}
    // Reads the file and checks it is a RIFF WAVE; the browser decodes it in the background.
    std::shared_ptr<ClipData> load(const std::filesystem::path& file) override;
    void playOneShot(const SoundClip& clip) override;
    void playSource(const SoundClip& clip) override;

  private:
    void play(const SoundClip& clip, bool restartSource);
    DebugLog& log_;
    bool toldLocked_ = false;
};

}  // namespace pm::platform::web
