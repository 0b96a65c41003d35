// The camera view against cameras scripted frame by frame: what the preview and the photo hold
// when a camera settles on its size late, delivers frames at its own pace, or will not play.
#include "app/photos/camera_script.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_controllers.hpp"
#include "core/file_io.hpp"
#include "platform/common/icu_culture.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

// A camera whose every pixel holds the number of its latest frame (mod 256) in red, so a picture
// tells which frame it came from.
struct ScriptedCamera final : platform::Camera {
    // Every answer is read live from the camera through the reference, so a test that changes the
    // size, the frame number or plays in the middle of a run reaches a stream that is already
    // open. The camera must therefore outlive its streams.
    struct Stream final : platform::CameraStream {
        ScriptedCamera& cam;
        bool playing = false;
        explicit Stream(ScriptedCamera& c) : cam(c) {}
        // A camera that will not play refuses silently: nothing is thrown, and only isPlaying
        // staying false tells the caller.
        void play() override { playing = cam.plays; }
        void pause() override { playing = false; }
        void stop() override { playing = false; }
        [[nodiscard]] bool isPlaying() const override { return playing; }
        [[nodiscard]] int width() const override { return cam.width; }
        [[nodiscard]] int height() const override { return cam.height; }
        [[nodiscard]] std::uint64_t frameNumber() const override { return cam.frame; }
        // Fails before the first frame and when the buffer does not fit the present size, for
        // example anything but 8 * 6 * 4 = 192 bytes at the default size. A failed call writes
        // nothing and is not counted in copies.
        bool copyFrame(std::span<std::uint8_t> rgba) override {
            if (cam.frame == 0 ||
                rgba.size() != static_cast<std::size_t>(cam.width * cam.height * 4))
                return false;
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                // The cast keeps the low eight bits, so frame 300 would read as 44; the tests stay
                // on small numbers to keep frames distinct.
                rgba[i] = static_cast<std::uint8_t>(cam.frame);
                rgba[i + 1] = 0;
                rgba[i + 2] = 0;
                rgba[i + 3] = 255;
            }
            ++cam.copies;
            return true;
        }
    };

    [[nodiscard]] std::vector<platform::CameraDevice> devices() override {
        return {{"front", true}, {"back", false}};
    }
    // The device name is ignored and each call counts, so opens adds up first starts, switches and
    // retries alike.
    std::unique_ptr<platform::CameraStream> open(const std::string&) override {
        ++opens;
        return std::make_unique<Stream>(*this);
    }
    [[nodiscard]] bool hasPermission() const override { return true; }
    void requestPermission() override {}

    int width = 8, height = 6;
    std::uint64_t frame = 0;
    bool plays = true;
    int opens = 0;
    int copies = 0;
};

class CameraScriptTest : public ::testing::Test {
  protected:
    // mkdtemp fills in the six X characters in place, which is why it gets a writable string. A
    // failure returns before root_ is set, and TearDown, which still runs, then has an empty path
    // and removes nothing.
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "pressmark-camera-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
    }
    void TearDown() override {
        // The loop was built on the engine, so it goes first, and the engine goes before the
        // folder it was given. The error_code overload keeps a failed clean-up from throwing.
        loop_.reset();
        engine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Tests set the camera's starting state before calling this, because it launches the engine
    // and already runs one frame.
    void launch() {
        platform::Services s = device_.services(culture_, prefs_, ads_, queue_,
                                                {root_, root_ / "gallery", PRESSMARK_ASSETS});
        // Must come before the scene is loaded and the engine is made, since both are given these
        // services.
        s.camera = &camera_;
        auto loaded = engine::SceneLoader::loadFile(fs::path(PRESSMARK_ASSETS) / "scene.json",
                                                    appControllers(), s);
        engine_ = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                   std::move(loaded.controllers));
        script_ = dynamic_cast<CameraScript*>(engine_->controller("CameraScript"));
        // Where a view shows the photo just taken.
        auto& holder = engine_->scene().root().addChild(std::make_unique<engine::View>("Holder"));
        taken_ = dynamic_cast<engine::Image*>(
            &holder.addChild(std::make_unique<engine::Image>("Taken")));
        // Set before the engine launches, so the script has its target for the photo from its
        // first frame on.
        script_->IM = taken_;
        loop_ = std::make_unique<platform::headless::ManualLoop>(*engine_, device_.clock);
        engine_->launch();
        loop_->frame();
    }
    void press(const std::string& path) { engine_->press(*engine_->scene().find(path)); }
    // Counts in sixtieths of a second of the manual clock: frames(180) advances it by 3 seconds
    // without real waiting.
    void frames(int n) { loop_->advance(n / 60.0); }
    [[nodiscard]] engine::Image& preview() const {
        return dynamic_cast<engine::Image&>(*engine_->scene().find("Camera/PreviewFrame/Preview"));
    }
    // Gives -1 when there is no picture, texture or pixel. A red value lies in 0 to 255, so a
    // missing picture cannot pass for a frame number.
    static int redOf(const engine::PicturePtr& p) {
        return p && p->texture && !p->texture->rgba.empty() ? p->texture->rgba[0] : -1;
    }

    fs::path root_;
    platform::headless::HeadlessDevice device_;
    platform::IcuCulture culture_{"en-US"};
    platform::headless::MemoryPreferences prefs_;
    platform::UiQueue queue_;
    platform::headless::ScriptedAdvertising ads_{queue_};
    ScriptedCamera camera_;
    // Declared after the device, preferences, queue, ads and camera it works with, and before the
    // loop, so that destruction in reverse order never leaves one of them using something already
    // gone.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::headless::ManualLoop> loop_;
    CameraScript* script_ = nullptr;
    engine::Image* taken_ = nullptr;
};

TEST_F(CameraScriptTest, PreviewFollowsTheSizeACameraSettlesOnAndReusesItsTexture) {
    camera_.width = 16;
    camera_.height = 16;
    launch();
    press("Home/HomeCameraButton");
    camera_.frame = 1;
    frames(2);
    ASSERT_TRUE(preview().picture);
    EXPECT_EQ(preview().picture->width, 16);

    // Size and frame number change together on the open stream, so the next copy succeeds only
    // with a buffer of the new size, 64 * 48 * 4 bytes.
    camera_.width = 64;
    camera_.height = 48;
    camera_.frame = 2;
    frames(1);
    ASSERT_TRUE(preview().picture);
    EXPECT_EQ(preview().picture->width, 64);
    EXPECT_EQ(preview().picture->height, 48);
    EXPECT_EQ(redOf(preview().picture), 2);

    // At a steady size every frame goes into the same texture, and a frame is copied once.
    const platform::Texture* texture = preview().picture->texture.get();
    const int copies = camera_.copies;
    // Three turns of the loop with the frame number unchanged must copy nothing; the next three,
    // with one new number, must copy exactly once.
    frames(3);
    EXPECT_EQ(camera_.copies, copies);
    camera_.frame = 3;
    frames(3);
    EXPECT_EQ(camera_.copies, copies + 1);
    // Compares addresses, not contents: the texture object has to stay while its pixels change
    // from 2 to 3.
    EXPECT_EQ(preview().picture->texture.get(), texture);
    EXPECT_EQ(redOf(preview().picture), 3);
}

TEST_F(CameraScriptTest, OnlyANewPictureAsksForADrawing) {
    launch();
    press("Home/HomeCameraButton");
    camera_.frame = 1;
    frames(1);
    EXPECT_TRUE(script_->animating());
    (void)engine_->scene().takeChanged();
    // The call above emptied the change flag, so what is read next comes from these three turns
    // alone.
    frames(3);  // the camera has nothing new
    EXPECT_FALSE(engine_->scene().takeChanged());
    camera_.frame = 2;
    frames(1);
    EXPECT_TRUE(engine_->scene().takeChanged());
}

TEST_F(CameraScriptTest, PhotoHoldsTheFrameShownWhenPressedAndKeepsItsOwnCopy) {
    launch();
    press("Home/HomeCameraButton");
    camera_.frame = 7;
    frames(1);
    press("Camera/SnapButton");
    camera_.frame = 8;  // a frame arriving as the button is pressed is not the photo

    // No loop turn has run since the press, so the preview still held frame 7. The fixture sets no
    // date, so the file name rests on the headless device's own starting date.
    const auto png = platform::decodePng(core::readAllBytes(root_ / "Pics" / "05.03.2021.png"));
    EXPECT_EQ(png.width, 8);
    EXPECT_EQ(png.rgba[0], 7);
    EXPECT_EQ(redOf(taken_->picture), 7);

    // Later preview frames reach the preview, not the photo just taken.
    press("Home/HomeCameraButton");
    camera_.frame = 9;
    frames(2);
    EXPECT_EQ(redOf(preview().picture), 9);
    // The preview writes new frames into its existing texture, so a photo that shared it would
    // read 9 here.
    EXPECT_EQ(redOf(taken_->picture), 7);
}

TEST_F(CameraScriptTest, ACameraThatWillNotPlayIsRetriedOnceASecondAndSaidOnce) {
    camera_.plays = false;
    launch();
    press("Home/HomeCameraButton");
    frames(180);
    // The start, then one switch per second of the three.
    EXPECT_LE(camera_.opens, 4);
    // The range leaves room for the last retry falling just before or just after the 3 second
    // mark.
    EXPECT_GE(camera_.opens, 3);
    EXPECT_EQ(std::count(device_.bridge.toasts.begin(), device_.bridge.toasts.end(),
                         CameraScript::kNotStartedToast),
              1);

    // Once a camera plays, a later failure is said again.
    camera_.plays = true;
    // One second is enough for the next retry to come round and find a camera that now plays.
    frames(60);
    camera_.frame = 1;
    frames(1);
    ASSERT_TRUE(preview().picture);
    camera_.plays = false;
    // No loop turn follows, so the second message has to come from the press itself. The count
    // covers the whole test, hence 2 and not 1.
    press("Camera/Switchbutton");
    EXPECT_EQ(std::count(device_.bridge.toasts.begin(), device_.bridge.toasts.end(),
                         CameraScript::kNotStartedToast),
              2);
}

}  // namespace
}  // namespace pm::app
