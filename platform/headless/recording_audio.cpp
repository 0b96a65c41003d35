/*
 * Loading reads no sound data: a regular file gives a default-constructed clip, while a missing
 * path or a folder throws.
 */
#include "platform/headless/recording_audio.hpp"

#include <stdexcept>

namespace pm::platform::headless {

std::shared_ptr<ClipData> RecordingAudio::load(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("no sound file " + file.string());
    return std::make_shared<ClipData>();
}

}  // namespace pm::platform::headless
