#pragma once
// The history list's thumbnails. Three years of full-size photos would not fit in a phone's
// memory, so a row's photo is decoded only when the row is in view or about to be, and only a copy
// shrunk to the size it is drawn at is kept. The look is the same: the same photo, whole, with its
// rotation, in the same place.
//
// The rows in view when the list is built are decoded at once, so the list's first frame shows
// them. The rows within a screen above and below are decoded by one decoder thread, nearest first,
// while the list scrolls; the UI thread only puts the finished pictures in place. The thread
// touches nothing but the files and the pictures it makes: the widgets, the preferences and the
// log stay with the UI thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/picture.hpp"
#include "engine/widgets.hpp"
#include "platform/services.hpp"

namespace pm::app {

// A copy of `source` that fits in maxWidth x maxHeight, keeping its proportions; each pixel is the
// average of the pixels it covers. A picture that already fits is copied as it is.
[[nodiscard]] platform::Texture shrunkToFit(const platform::Texture& source, int maxWidth,
                                            int maxHeight);

class PhotoThumbnails {
  public:
    // One row waiting for its photo: child 1 of the entry at `entry` among the list's rows.
    struct Row {
        std::size_t entry = 0;
        std::string photo;        // full path of the photo file
        std::string rotationKey;  // the preference holding its rotation
        // Shown when the photo cannot be read; null keeps the template's picture.
        engine::PicturePtr fallback;
    };

    PhotoThumbnails() = default;
    ~PhotoThumbnails();
    PhotoThumbnails(const PhotoThumbnails&) = delete;
    PhotoThumbnails& operator=(const PhotoThumbnails&) = delete;

    // Forgets every row and whatever the decoder was doing for them: the list is being rebuilt.
    void reset(engine::Widget* content);
    void add(Row row);
    // The thumbnail of `entry` was set by other means; it no longer waits for its photo.
    void forget(std::size_t entry);

    // Decodes every waiting row that lies within the visible part of the list, here and now.
    void loadVisible(const platform::Services& services);
    // Puts the pictures the decoder finished in place, and gives it the rows within a screen of
    // the visible part, nearest first (rows scrolled far away again are dropped from its queue).
    void update(const platform::Services& services);

    // Rows whose photo is not shown yet.
    [[nodiscard]] std::size_t waiting() const { return waiting_; }

  private:
    enum class State { Waiting, Queued, Shown };
    struct Slot {
        Row row;
        State state = State::Waiting;
    };
    struct Job {
        std::uint64_t generation;
        std::size_t slot;
        std::string photo;
        int width, height;
    };
    struct Finished {
        std::uint64_t generation;
        std::size_t slot;
        std::optional<platform::Texture> picture;
        std::string error;
    };

    [[nodiscard]] engine::Image* imageOf(const Slot& s) const;
    // The slots near the visible part (within `margin` of it), nearest first.
    [[nodiscard]] std::vector<std::size_t> nearView(float margin) const;
    void show(const platform::Services& services, Slot& s, const platform::Texture* picture,
              const std::string& error);
    void work(const platform::Images* images);

    engine::Widget* content_ = nullptr;
    std::vector<Slot> slots_;
    std::size_t waiting_ = 0;
    std::uint64_t generation_ = 0;

    // Shared with the decoder thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pm::app
