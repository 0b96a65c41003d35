/*
 * Decodes a GIF one frame at a time into a single reused texture, looping at the end; open() must
 * succeed before showNext().
 */
#include "app/progress/time_lapse_player.hpp"

#include <algorithm>

namespace pm::app {

void TimeLapsePlayer::open(const std::filesystem::path& gif) {
    close();
    auto reader = std::make_unique<gif::GifFrameReader>(gif);
    auto texture = std::make_shared<platform::Texture>(reader->width(), reader->height());
    picture_ = engine::Picture::fromTexture(std::move(texture), gif.filename().string());
    // Set last, so a failure above leaves the player closed.
    reader_ = std::move(reader);
}

void TimeLapsePlayer::close() {
    reader_.reset();
}

std::size_t TimeLapsePlayer::frameNumber() const {
    return reader_ ? reader_->framesDrawn() : 0;
}

double TimeLapsePlayer::showNext() {
    try {
        if (!reader_->next()) {
            reader_->rewind();
            reader_->next();
        }
    } catch (...) {
        close();
        throw;
    }
    auto& texture = *picture_->texture;
    std::copy(reader_->rgba().begin(), reader_->rgba().end(), texture.rgba.begin());
    texture.apply();
    // Delays are in hundredths: 25 gives 0.25 seconds, while 5 is raised to 0.1.
    return std::max(reader_->delay() / 100.0, kShortestDelay);
}

}  // namespace pm::app
