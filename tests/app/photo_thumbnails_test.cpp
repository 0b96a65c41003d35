/*
 * Tests the shrinking of photos and the list that loads them as small pictures. The first half
 * calls shrunkToFit directly and checks sizes and averaged colours. The second half builds a
 * scrolling list over real PNG files and drives PhotoThumbnails by hand: reset binds it to the
 * content view, add registers one photo per row, loadVisible fills the rows in view within the
 * call, and repeated update calls hand over nearby rows and bring back what the decoder finished.
 * Because that decoding takes real time, those tests poll for a condition with a time limit.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/history/photo_thumbnails.hpp"

namespace {

using pm::app::shrunkToFit;
using pm::platform::Texture;

// Gives all four channels of a pixel, alpha included, the same value, so a test may look at any
// one channel.
Texture filled(int w, int h, std::uint8_t (*value)(int x, int y)) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] = value(x, y);
    return t;
}

TEST(ShrunkToFit, KeepsProportionsWithinTheBox) {
    // The tighter side sets the scale and the other is rounded: 1280 x 720 in 120 x 120 gives 720
    // * 120 / 1280 = 67.5, so 68. In 400 x 100 the height is tighter, and 1280 * 100 / 720 = 177.8
    // gives 178.
    struct Case {
        int w, h, maxW, maxH, wantW, wantH;
    } cases[] = {
        {1280, 720, 120, 120, 120, 68},  // a landscape photo in a square thumbnail
        {720, 1280, 120, 120, 68, 120},  // a portrait one
        {1280, 720, 400, 100, 178, 100},
        {64, 48, 120, 120, 64, 48},  // small enough already: copied as it is
        {5000, 1, 100, 100, 100, 1},  // never below one pixel
    };
    for (const auto& c : cases) {
        const Texture out = shrunkToFit(Texture(c.w, c.h), c.maxW, c.maxH);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(out.rgba.size(), static_cast<std::size_t>(out.width * out.height * 4));
    }
}

TEST(ShrunkToFit, EachPixelAveragesTheBlockItCovers) {
    // Left half 0, right half 200: two pixels, one per half.
    const Texture halves = filled(8, 4, [](int x, int) { return std::uint8_t(x < 4 ? 0 : 200); });
    // The width is the tighter side, 8 to 2, so the height goes from 4 to 1 and not to the 2 the
    // box would allow.
    const Texture out = shrunkToFit(halves, 2, 2);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.rgba[0], 0);
    // Index 4 is the first channel of the second pixel, as each pixel takes four bytes.
    EXPECT_EQ(out.rgba[4], 200);

    // Stripes of 0 and 90 over an uneven ratio (7 to 3): the mean brightness stays.
    const Texture stripes = filled(7, 7, [](int x, int) { return std::uint8_t(x % 2 ? 90 : 0); });
    const Texture small = shrunkToFit(stripes, 3, 3);
    ASSERT_EQ(small.width, 3);
    double sum = 0;
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) sum += small.rgba[i];
    // Three of the seven columns are 90, so the source mean is 270 / 7, about 38.6. The tolerance
    // of 12 leaves room for how blocks that do not fall on whole pixels are weighted.
    EXPECT_NEAR(sum / 9, 90.0 * 3 / 7, 12.0);
}

}  // namespace

// The list's rows in a scrolling viewport three rows high, each with a photo of its own colour.
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/file_io.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/common/png_codec.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace {

namespace fs = std::filesystem;
using pm::app::PhotoThumbnails;
namespace engine = pm::engine;

constexpr int kRows = 20;

// A list 300 high over 20 rows placed 150 apart, so rows 0 and 1 fill the view and row 2 starts
// exactly on its lower edge. The members are initialised in the order they are declared, which
// matters: ads needs queue, and services needs everything above it.
struct ThumbnailList : ::testing::Test {
    pm::platform::headless::HeadlessDevice device;
    pm::platform::IcuCulture culture{"en-US"};
    pm::platform::headless::MemoryPreferences prefs;
    pm::platform::UiQueue queue;
    pm::platform::headless::ScriptedAdvertising ads{queue};
    pm::platform::Services services = device.services(culture, prefs, ads, queue);
    fs::path folder = fs::temp_directory_path() /
                      ("pressmark-thumbs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::ScrollRect list{"List"};
    // Points into list, which owns the view; it is valid only after SetUp and as long as list
    // lives.
    engine::View* content = nullptr;
    engine::PicturePtr fallback = std::make_shared<engine::Picture>();
    PhotoThumbnails thumbnails;

    void SetUp() override {
        fs::create_directories(folder);
        list.rect = {0, 0, 600, 300};
        content = static_cast<engine::View*>(&list.addChild(std::make_unique<engine::View>("Content")));
        content->rect = {0, 0, 600, 150.0f * kRows};
        // Binding to the content comes before the add calls, which register the photos for its
        // rows.
        thumbnails.reset(content);
        for (int i = 0; i < kRows; ++i) {
            auto& row = content->addChild(std::make_unique<engine::Button>("Row"));
            row.rect = {0, 150.0f * static_cast<float>(i), 600, 140};
            row.addChild(std::make_unique<engine::Label>("Text"));
            auto& thumb = row.addChild(std::make_unique<engine::Image>("Thumb"));
            thumb.rect = {10, 10, 32, 32};
            const fs::path photo = folder / (std::to_string(i) + ".png");
            // Row 4 gets a file that exists but is no PNG, to exercise the fallback picture.
            if (i == 4) {
                pm::core::writeAllTextAtomic(photo, "not a picture");
            } else {
                pm::platform::Texture t(64, 48);
                // Every fourth byte is alpha and stays opaque; the others take i * 10, at most 190
                // for row 19, so the value fits a byte.
                for (std::size_t p = 0; p < t.rgba.size(); ++p)
                    t.rgba[p] = static_cast<std::uint8_t>(p % 4 == 3 ? 255 : i * 10);
                pm::core::writeAllBytesAtomic(photo, pm::platform::encodePng(t));
            }
            // A stored rotation under the key that is passed to add; the first test expects it on
            // the shown image.
            prefs.setFloat("row" + std::to_string(i), 90);
            thumbnails.add({static_cast<std::size_t>(i), photo.string(), "row" + std::to_string(i),
                            fallback});
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    [[nodiscard]] engine::Image& thumb(int i) const {
        // Child 1 is the image because SetUp adds the label first; changing that order breaks the
        // cast.
        return static_cast<engine::Image&>(content->child(static_cast<std::size_t>(i)).child(1));
    }
    // Frames until `done` holds, or two seconds of real time.
    template <class F>
    void updateUntil(F done) {
        // The limit lets a condition that never comes true end in a failed check instead of a
        // hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < end) {
            thumbnails.update(services);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Runs even when the condition held from the start, so each call makes at least one
        // update.
        thumbnails.update(services);
    }
};

TEST_F(ThumbnailList, RowsInViewAtOnceTheNextScreenSoonFarOnesNot) {
    // No update has run yet, so pictures found right after this call were loaded within it.
    thumbnails.loadVisible(services);
    for (int i = 0; i <= 2; ++i) {
        ASSERT_TRUE(thumb(i).picture) << "row " << i;
        EXPECT_EQ(thumb(i).picture->name, (folder / (std::to_string(i) + ".png")).string());
        EXPECT_EQ(thumb(i).picture->width, 32);  // 64 x 48 shrunk into 32 x 32
        EXPECT_EQ(thumb(i).picture->height, 24);
        EXPECT_EQ(thumb(i).rotation, 90);
    }
    EXPECT_FALSE(thumb(3).picture);

    // Within one screen below the view (rows up to y 600): the decoder brings them.
    updateUntil([&] { return thumb(3).picture && thumb(4).picture == fallback; });
    ASSERT_TRUE(thumb(3).picture);
    EXPECT_EQ(thumb(4).picture, fallback) << "an unreadable photo shows the fallback";
    EXPECT_NE(std::find_if(device.log.lines.begin(), device.log.lines.end(),
                           [](const std::string& l) { return l.find("4.png") != std::string::npos; }),
              device.log.lines.end());
    EXPECT_FALSE(thumb(7).picture) << "far below the view: not decoded yet";

    // An offset far beyond the content stands for the end of the list, where the last row is in
    // view.
    list.scrollTo(1e9f);
    updateUntil([&] { return thumb(kRows - 1).picture != nullptr; });
    EXPECT_TRUE(thumb(kRows - 1).picture);
    EXPECT_FALSE(thumb(10).picture) << "scrolled past without stopping near it";
}

TEST_F(ThumbnailList, NothingOfAListRebuiltOrSetElsewhereIsOverwritten) {
    // Forgotten before any update, so row 3 must not be loaded over the picture set by hand.
    thumbnails.forget(3);
    auto mine = std::make_shared<engine::Picture>();
    thumb(3).picture = mine;
    thumbnails.update(services);  // rows 0..4 go to the decoder
    // Forgotten after row 1 was handed over: its result may still arrive and must not replace the
    // picture.
    thumbnails.forget(1);
    thumb(1).picture = mine;
    // Row 4 getting its fallback is the sign that the decoder's results are coming back.
    updateUntil([&] { return thumb(4).picture != nullptr; });
    EXPECT_EQ(thumb(3).picture, mine);
    EXPECT_EQ(thumb(1).picture, mine);

    // A rebuild while the decoder works: what it finishes for the old list is dropped.
    list.scrollTo(1e9f);
    thumbnails.update(services);
    thumbnails.reset(content);
    // The condition never holds, so this spends the full two seconds, giving a late result of the
    // old list time to show up wrongly.
    updateUntil([] { return false; });
    EXPECT_FALSE(thumb(kRows - 1).picture);
    EXPECT_EQ(thumbnails.waiting(), 0u);
}

}  // namespace
