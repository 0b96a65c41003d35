/*
 * Plays sounds through SDL_mixer, or only checks the files when no audio device opens. openAudio
 * chooses between the two: it tries a MixerAudio, and an exception from that constructor becomes
 * one log line and a SilentAudio. load() wraps a decoded chunk as ClipData, and both play methods
 * get it back through chunkOf. The 32 channels are split, the first 8 for named sources and the
 * rest for one-shots, so neither kind takes a channel from the other.
 */
#include "platform/desktop/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <fstream>
#include <stdexcept>

namespace pm::platform::desktop {
namespace {

constexpr int kChannels = 32;
// The first channels belong to sound sources; one-shots take any of the rest.
constexpr int kSourceChannels = 8;

class MixerClip final : public ClipData {
  public:
    explicit MixerClip(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~MixerClip() override { Mix_FreeChunk(chunk_); }
    // The destructor frees the chunk, so a copy would free it a second time.
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    [[nodiscard]] Mix_Chunk* chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
};

class SilentClip final : public ClipData {};

// Gives nullptr for a clip without data and for a SilentClip alike, and both play methods then do
// nothing.
Mix_Chunk* chunkOf(const SoundClip& clip) {
    const auto* mixer = dynamic_cast<const MixerClip*>(clip.data.get());
    return mixer ? mixer->chunk() : nullptr;
}

}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The text is copied first because the clean-up calls may replace SDL's error. A
        // constructor that throws gets no destructor call, so the subsystem is closed by hand
        // here.
        const std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("audio: " + why);
    }
    Mix_AllocateChannels(kChannels);
    // Mix_PlayChannel(-1) passes over reserved channels, which leaves 8 to 31 to one-shots.
    Mix_ReserveChannels(kSourceChannels);
}

MixerAudio::~MixerAudio() {
    // Playback stops before the device closes; the rest undoes the constructor's steps in reverse.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // With nothing else of SDL in use, shut it down whole: the subsystem alone keeps SDL's own
    // bookkeeping alive.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::shared_ptr<ClipData> MixerAudio::load(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk)
        throw std::runtime_error("cannot load sound " + file.string() + ": " + Mix_GetError());
    return std::make_shared<MixerClip>(chunk);
}

void MixerAudio::playOneShot(const SoundClip& clip) {
    if (Mix_Chunk* chunk = chunkOf(clip)) {
        // With every channel busy the sound is dropped, as a phone's mixer drops it.
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void MixerAudio::playSource(const SoundClip& clip) {
    if (Mix_Chunk* chunk = chunkOf(clip)) {
        const int channel = channelOf(clip.source);
        Mix_HaltChannel(channel);
        Mix_PlayChannel(channel, chunk, 0);
    }
}

// A source keeps its first channel for the life of this object. The first gets 0 and the eighth 7;
// the ninth gets 8 % 8 = 0 and shares with the first, so starting either one cuts the other off.
int MixerAudio::channelOf(const std::string& source) {
    const auto it = sourceChannels_.find(source);
    if (it != sourceChannels_.end()) return it->second;
    const int channel = static_cast<int>(sourceChannels_.size() % kSourceChannels);
    sourceChannels_.emplace(source, channel);
    return channel;
}

std::shared_ptr<ClipData> SilentAudio::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in || !in.read(magic.data(), magic.size()))
        throw std::runtime_error("cannot load sound " + file.string() + ": cannot read the file");
    const std::string head(magic.data(), magic.size());
    // A WAV is decoded in full and thrown away, while an OGG is judged by its first four bytes
    // alone.
    if (head == "RIFF") {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length))
            throw std::runtime_error("cannot load sound " + file.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
    } else if (head != "OggS") {
        throw std::runtime_error("cannot load sound " + file.string() + ": not a WAV or OGG file");
    }
    return std::make_shared<SilentClip>();
}

std::unique_ptr<Audio> openAudio(DebugLog& log) {
    try {
        return std::make_unique<MixerAudio>();
    } catch (const std::runtime_error& e) {
        log.log(std::string(e.what()) + "; sounds are silent");
        return std::make_unique<SilentAudio>();
    }
}

}  // namespace pm::platform::desktop
