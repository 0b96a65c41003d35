#pragma once
// Plays a written time-lapse from its file: one frame decoded at a time into one texture, which
// an image widget shows. The view calls showNext() when the frame before has had its delay.

#include <filesystem>
#include <memory>

#include "engine/picture.hpp"
#include "gif/gif_frame_reader.hpp"

namespace pm::app {

class TimeLapsePlayer {
  public:
    // Delays shorter than this play at this, as browsers do: a delay of 0 would spin.
    static constexpr double kShortestDelay = 0.1;

    // Reads the file's header; throws when it cannot be opened or is no GIF. Nothing is shown
    // until showNext().
    void open(const std::filesystem::path& gif);
    void close();
    [[nodiscard]] bool isOpen() const { return reader_ != nullptr; }

    // Draws the next frame, the first again after the last, into the picture; gives how long it
    // is shown, in seconds. Throws on damage, after which the player is closed and the picture
    // keeps the last frame drawn.
    double showNext();
    [[nodiscard]] std::size_t frameNumber() const;  // 1 for the first

    // The same picture for the whole file; its texture moves on with every frame.
    [[nodiscard]] const engine::PicturePtr& picture() const { return picture_; }

  private:
    std::unique_ptr<gif::GifFrameReader> reader_;
    engine::PicturePtr picture_;
};

}  // namespace pm::app
