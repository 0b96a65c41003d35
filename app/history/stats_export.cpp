// Saving the comparison to the gallery and sharing it. Both capture the drawn screen at the end of
// the frame: the comparison frame lies in the screen's top-left corner, and the capture is the
// frame's on-screen size read from that corner.
//
// A save says it saved only once the file is written: "PATH Saved", or "Could not save PATH" and
// no media-scanner broadcast when the write fails.
#include <filesystem>
#include <memory>

#include "app/history/show_toast.hpp"
#include "app/history/stats_manager.hpp"
#include "app/over_app/share_request.hpp"
#include "core/export_names.hpp"
#include "core/file_io.hpp"
#include "engine/placement.hpp"

namespace pm::app {

namespace {

std::string shortNumber(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void StatsManager::onApplicationFocus(bool hasFocus) {
    isFocus = hasFocus;
}

platform::ScreenRect StatsManager::RectToScreenSpace(const engine::Widget& rect) const {
    const engine::Box box = engine::placementOf(rect).box;
    // The box already holds the rectangle's size times its scale in the world.
    const float width = box.w;
    const float height = box.h;
    return {box.centreX() - width / 2, box.centreY() - height / 2, width, height};
}

platform::TexturePtr StatsManager::frameTexture() const {
    const platform::ScreenRect r = RectToScreenSpace(*BeforeAfterFrame);
    // Whole pixels, the fraction dropped.
    return std::make_shared<platform::Texture>(static_cast<int>(r.width),
                                               static_cast<int>(r.height));
}

void StatsManager::captureInto(platform::Texture& texture) const {
    platform::Screen& screen = *services().screen;
    // From (0, screen height - texture height), y up, as large as the screen: the texture keeps
    // the part that fits, the screen's top-left corner.
    screen.readPixels({0, static_cast<float>(screen.height() - texture.height),
                       static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                      texture, 0, 0);
    texture.apply();
}

void StatsManager::scanFile(const std::string& filePath) {
    platform::JavaBridge& bridge = *services().bridge;
    const platform::JavaObject intent = bridge.newObject("android.content.Intent", {});
    const platform::JavaObject intentClass = bridge.findClass("android.content.Intent");
    const platform::JavaValue action =
        bridge.getStatic(intentClass, "ACTION_MEDIA_SCANNER_SCAN_FILE");
    bridge.call(intent, "setAction", {action});
    const platform::JavaObject uriClass = bridge.findClass("android.net.Uri");
    const platform::JavaValue uri = bridge.callStatic(uriClass, "parse", {"file://" + filePath});
    bridge.call(intent, "setData", {uri});
    bridge.call(bridge.currentActivity(), "sendBroadcast", {intent});
}

bool StatsManager::refuseWithoutPair() const {
    // With fewer than two photos the frame holds no comparison: a saved or shared picture would
    // be an empty frame that looks like a result.
    if (pics.size() >= 2) return false;
    services().log->log("no comparison: " + std::to_string(pics.size()) + " photos");
    ShowToast(*services().bridge, services().tr("Take photos on two days to compare them"));
    return true;
}

void StatsManager::DownloadBeforeAfter() {
    const auto& s = services();
    if (refuseWithoutPair()) return;
    const std::string stamp = core::galleryStamp(s.clock->localNow());
    const std::string savepath = core::galleryPicturePath(s.paths.gallery, stamp);
    // The pictures show the user's body: their folder is the user's alone.
    std::string folderProblem;
    try {
        core::createPrivateFolders(s.paths.gallery);
    } catch (const std::system_error& e) {
        folderProblem = e.code().message();
    }
    if (!folderProblem.empty()) {
        s.log->log("Could not save " + savepath + ": cannot make the folder: " + folderProblem);
        ShowToast(*s.bridge, core::fillIn(s.tr("Could not save {path}"), {{"path", savepath}}));
        return;
    }
    platform::TexturePtr texture = frameTexture();
    s.log->log(std::to_string(s.screen->width()) + "        " + std::to_string(s.screen->height()));
    const platform::ScreenRect safe = s.screen->safeArea();
    s.log->log("(x:" + shortNumber(safe.x) + ", y:" + shortNumber(safe.y) +
               ", width:" + shortNumber(safe.width) + ", height:" + shortNumber(safe.height) + ")");
    startRoutine(SaveScreenshot(texture, savepath));
    // Filled at the end of the frame; from then on the preview shows the capture.
    TestImage->picture = engine::Picture::fromTexture(texture, "capture");
    s.log->log(savepath);
}

engine::Routine StatsManager::SaveScreenshot(platform::TexturePtr texture, std::string savepath) {
    co_await engine::WaitForEndOfFrame{};
    captureInto(*texture);
    const auto& s = services();
    try {
        core::writeAllBytesAtomic(savepath, s.images->encodePng(*texture, false));
    } catch (const std::exception& e) {
        s.log->log("Could not save " + savepath + ": " + e.what());
        ShowToast(*s.bridge, core::fillIn(s.tr("Could not save {path}"), {{"path", savepath}}));
        co_return;
    }
    ShowToast(*s.bridge, core::fillIn(s.tr("{path} Saved"), {{"path", savepath}}));
    scanFile(savepath);
}

void StatsManager::ShareBeforeAfter() {
    if (refuseWithoutPair()) return;
    startRoutine(ShareScreenshotInAndroid());
}

engine::Routine StatsManager::ShareScreenshotInAndroid() {
    const std::string path = core::sharePicturePath(services().paths.dataRoot);
    platform::TexturePtr texture = frameTexture();
    co_await engine::WaitForEndOfFrame{};
    captureInto(*texture);
    TestImage->picture = engine::Picture::fromTexture(texture, "capture");
    const auto& s = services();
    try {
        core::writeAllBytesAtomic(path, s.images->encodePng(*texture, false));
    } catch (const std::exception& e) {
        s.log->log("Could not write " + path + ": " + e.what());
        ShowToast(*s.bridge, s.tr("Could not share the picture"));
        co_return;
    }
    co_await engine::WaitForSeconds{0.5};
    s.share->share(shareRequestFor(s, path));
    co_await engine::WaitUntil{[this] { return isFocus; }};
}

}  // namespace pm::app
