/*
 * Passes WAV files to the page's audio object and keeps only the integer id it returns for each.
 * Both play methods go through play(), which logs the first refusal by the browser and stays quiet
 * about later ones.
 */
#include "platform/web/web_audio.hpp"

#include <emscripten/emscripten.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace pm::platform::web {
namespace {

// slice() makes a copy, which the page needs because the vector behind the pointer is gone once
// load() returns.
EM_JS(int, pm_audio_load, (const unsigned char* bytes, int size),
      { return Module.pm.audio.load(HEAPU8.slice(bytes, bytes + size)); });
// 1 when it plays, 0 when the browser does not let the page sound yet.
EM_JS(int, pm_audio_play, (int clip, const char* source),
      { return Module.pm.audio.play(clip, source ? UTF8ToString(source) : "") ? 1 : 0; });

class WebClip final : public ClipData {
  public:
    explicit WebClip(int id) : id(id) {}
    int id;
};

}  // namespace

std::shared_ptr<ClipData> WebAudio::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("sound " + file.string() + " cannot be read");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // A RIFF header has "RIFF" at byte 0 and "WAVE" at byte 8, hence the minimum of 12 bytes
    // before comparing.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("sound " + file.string() + " is not a WAV file");
    return std::make_shared<WebClip>(pm_audio_load(bytes.data(), static_cast<int>(bytes.size())));
}

void WebAudio::playOneShot(const SoundClip& clip) {
    play(clip, false);
}

void WebAudio::playSource(const SoundClip& clip) {
    play(clip, true);
}

void WebAudio::play(const SoundClip& clip, bool restartSource) {
    // A clip with no data, or with data of another kind, gives null here and is silently ignored.
    const auto* data = dynamic_cast<const WebClip*>(clip.data.get());
    if (data == nullptr) return;
    // A one-shot sends no source name; playSource sends one so the page can tell which source to
    // restart.
    if (pm_audio_play(data->id, restartSource ? clip.source.c_str() : nullptr) != 0) return;
    if (toldLocked_) return;
    toldLocked_ = true;
    log_.log("audio: " + clip.source +
             " not played: the browser lets the page sound only after a first touch");
}

}  // namespace pm::platform::web
