#pragma once
// StatsManager: the history of logged days. It lists every day as a copy of the template `B`
// under `UIContentTransform`, newest at the top, with the overview line above the list, and shows
// one day's detail (its entries and photo) in `SelectedView`. Everything is read afresh from the
// Data and Pics folders each time the list is built.
//
//   app/history/stats_manager.cpp    the list, the overview and the date text of a file
//   app/history/stats_detail.cpp     the detail of one day and today's thumbnail
//   app/history/photo_thumbnails.*   the list's thumbnails, decoded as rows come into view
//   app/history/stats_compare.cpp    the before/after comparison of two photos
//   app/history/stats_export.cpp     saving the comparison to the gallery and sharing it
//
// Unlike a literal reading of each file in turn, one damaged day never hides the others: a day
// whose total cannot be read is listed with what can be read and left out of the grand total, and
// a photo that cannot be decoded shows the picture the day would have without one. Each such day
// gives one debug-log line naming its file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/history/photo_thumbnails.hpp"
#include "core/file_io.hpp"
#include "engine/controller.hpp"
#include "engine/picture.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace pm::app {

class StatsManager final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    // Decodes the thumbnails of rows scrolled near the visible part of the list.
    void update() override;

    // --- History list ---
    void PopulateUI();
    // "M/d/yyyy" from the DayKey at the start of the file's name, separators always "/".
    [[nodiscard]] std::string FilenameToDateFormat(const core::FileRecord& file) const;

    // --- Day detail ---
    void ShowSelection(std::int32_t j);
    void updateTodayThumbnail();
    void test(std::int32_t i);

    // --- Before/after comparison (stats_compare.cpp) ---
    void AccessBeforeAfter();
    void OnChangeBefore();
    void OnChangeAfter();

    // --- Save and share (stats_export.cpp) ---
    void DownloadBeforeAfter();
    void ShareBeforeAfter();
    // The rectangle's box on the screen in pixels (y down), centred on its position.
    [[nodiscard]] platform::ScreenRect RectToScreenSpace(const engine::Widget& rect) const;
    // Announces a new gallery file to the phone's media scanner.
    void scanFile(const std::string& filePath);
    void onApplicationFocus(bool hasFocus) override;

    // --- Fields, as the views index them ---
    std::vector<core::FileRecord> Files;  // the DayLogs, oldest first
    std::vector<std::string> pics;        // the Pics folder's files, in listing order
    std::string picspath;
    std::int32_t SelectedIndex = 0;

    engine::Widget* UIContentTransform = nullptr;
    engine::Button* B = nullptr;
    engine::Label* OverviewText = nullptr;
    engine::PicturePtr DefaultSprite;

    engine::Widget* MainView = nullptr;
    engine::Widget* SelectedView = nullptr;
    engine::Label* SelectedDayText = nullptr;
    engine::Button* I = nullptr;  // the day's photo, pressed to take today's
    engine::PicturePtr NoSir;

    // A past day's photo at full size (app/history/stats_full_photo.cpp).
    void ShowFullPhoto();
    engine::Button* FullPhotoButton = nullptr;  // over the detail's photo of a past day
    engine::Widget* FullPhotoView = nullptr;
    engine::Widget* FullPhotoFrame = nullptr;  // turned by the photo's rotation
    engine::Image* FullPhoto = nullptr;

    std::vector<core::FileRecord> picFiles;  // the photos, oldest first, as the options list them
    engine::Dropdown* BeforeDropdown = nullptr;
    engine::Dropdown* AfterDropdown = nullptr;
    engine::Widget* BeforeAfterFrame = nullptr;  // after photo, its date, before photo, its date
    engine::Image* TestImage = nullptr;          // the last picture saved or shared
    bool isFocus = true;

  private:
    void describeComparison(engine::Description& d);
    void describeFullPhoto(engine::Description& d);
    // Whether the detail's photo opens at full size: a past day's that was shown.
    void offerFullPhoto(bool offered);
    // Shows the photo file in child `imageChild` of the frame and its date in the child after it.
    void showComparisonPhoto(std::size_t imageChild, const core::FileRecord& file,
                             bool logRotationKey);
    [[nodiscard]] platform::TexturePtr frameTexture() const;
    void captureInto(platform::Texture& texture) const;
    engine::Routine SaveScreenshot(platform::TexturePtr texture, std::string savepath);
    engine::Routine ShareScreenshotInAndroid();

    // The full path of the first file in `pics` whose path holds the day's name + ".png", and its
    // index; -1 when the day has no photo.
    [[nodiscard]] std::ptrdiff_t photoIndexOf(const core::FileRecord& file) const;
    [[nodiscard]] std::vector<std::string> listPics() const;
    // A day whose total line does not read shows the total of its entries, marked; nothing
    // when even the entries cannot be read (logged).
    static constexpr const char* kUnreadableTotal = "unreadable";
    [[nodiscard]] std::string recountedMark() const;
    [[nodiscard]] std::optional<std::int32_t> recountedTotalOf(const core::FileRecord& file) const;
    [[nodiscard]] std::string recountedText(std::int32_t total) const;
    [[nodiscard]] std::string withPushups(const std::string& total) const;
    // Says what is missing and returns true when there are not two photos to compare.
    bool refuseWithoutPair() const;
    void makeEntry(std::size_t i, std::int64_t& runningTotal);
    void writeOverview(std::int64_t runningTotal);

    PhotoThumbnails thumbnails_;
};

}  // namespace pm::app
