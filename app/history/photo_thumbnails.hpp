#pragma once
// The history list's thumbnails. Three years of full-size photos would not fit in a phone's
// memory, so a row's photo is decoded only when the row comes near the visible part of the list,
// and only a copy shrunk to the size it is drawn at is kept. The look is the same: the same photo,
// whole, with its rotation, in the same place.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/picture.hpp"
#include "platform/engine/widgets.hpp"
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

    // Forgets every waiting row: the list is being rebuilt.
    void reset(engine::Widget* content) {
        content_ = content;
        rows_.clear();
    }
    void add(Row row) { rows_.push_back(std::move(row)); }
    // The thumbnail of `entry` was set by other means; it no longer waits for its photo.
    void forget(std::size_t entry);

    // Loads the rows that lie within the visible part of the list, all of them; then, while
    // `budgetSeconds` of real time are not spent, the rows within one more screen above and below,
    // nearest first. Returns how many it loaded.
    std::size_t load(const platform::Services& services, double budgetSeconds);

    [[nodiscard]] std::size_t waiting() const { return rows_.size(); }

  private:
    void loadRow(const platform::Services& services, const Row& row, engine::Image& image) const;

    engine::Widget* content_ = nullptr;
    std::vector<Row> rows_;
};

}  // namespace pm::app
