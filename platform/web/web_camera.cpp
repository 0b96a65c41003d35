/*
 * Reaches the browser's cameras through the page's camera object, which holds the streams and
 * knows them by integer id. A caller lists the devices, opens one by name and gets a stream that
 * forwards each call with its id. Nothing is cached here, so size, playing state and frame number
 * are asked from the page each time. Destroying the stream closes it on the page.
 */
#include "platform/web/web_camera.hpp"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/web/js_text.hpp"

namespace pm::platform::web {
namespace {

EM_JS(char*, pm_camera_devices, (), { return Module.pm.camera.devicesJson(); });
EM_JS(int, pm_camera_permission, (), { return Module.pm.camera.permission() ? 1 : 0; });
EM_JS(void, pm_camera_request, (), { Module.pm.camera.request(); });
EM_JS(int, pm_camera_open, (const char* name),
      { return Module.pm.camera.open(UTF8ToString(name)); });
EM_JS(void, pm_camera_play, (int id), { Module.pm.camera.play(id); });
EM_JS(void, pm_camera_pause, (int id), { Module.pm.camera.pause(id); });
EM_JS(void, pm_camera_stop, (int id), { Module.pm.camera.stop(id); });
EM_JS(int, pm_camera_playing, (int id), { return Module.pm.camera.playing(id) ? 1 : 0; });
EM_JS(int, pm_camera_width, (int id), { return Module.pm.camera.size(id)[0]; });
EM_JS(int, pm_camera_height, (int id), { return Module.pm.camera.size(id)[1]; });
// The frame number crosses as a double, which holds whole numbers exactly up to 2^53, and is
// turned back into an integer by frameNumber().
EM_JS(double, pm_camera_frame_number, (int id), { return Module.pm.camera.frameNumber(id); });
EM_JS(int, pm_camera_copy, (int id, unsigned char* into, int width, int height),
      { return Module.pm.camera.copy(id, into, width, height) ? 1 : 0; });
EM_JS(void, pm_camera_close, (int id), { Module.pm.camera.close(id); });

class WebCameraStream final : public CameraStream {
  public:
    explicit WebCameraStream(int id) : id_(id) {}
    ~WebCameraStream() override { pm_camera_close(id_); }
    // The destructor closes the id, so a copy would close the same camera twice.
    WebCameraStream(const WebCameraStream&) = delete;
    WebCameraStream& operator=(const WebCameraStream&) = delete;

    void play() override { pm_camera_play(id_); }
    void pause() override { pm_camera_pause(id_); }
    void stop() override { pm_camera_stop(id_); }
    [[nodiscard]] bool isPlaying() const override { return pm_camera_playing(id_) != 0; }
    [[nodiscard]] int width() const override { return pm_camera_width(id_); }
    [[nodiscard]] int height() const override { return pm_camera_height(id_); }
    [[nodiscard]] std::uint64_t frameNumber() const override {
        return static_cast<std::uint64_t>(pm_camera_frame_number(id_));
    }
    bool copyFrame(std::span<std::uint8_t> rgba) override {
        // The buffer must match the size the page reports now, not one read earlier: 640 x 480
        // needs 1228800 bytes. A size of zero or a mismatch returns false and leaves the buffer
        // untouched, so a caller should compare sizes again before the next try.
        const int w = width(), h = height();
        if (w <= 0 || h <= 0 ||
            rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
            return false;
        return pm_camera_copy(id_, rgba.data(), w, h) != 0;
    }

  private:
    int id_;
};

}  // namespace

WebCamera::WebCamera(DebugLog& log) : log_(log) {}

std::vector<CameraDevice> WebCamera::devices() {
    std::vector<CameraDevice> out;
    const std::string text = takeJsText(pm_camera_devices());
    // Null or empty text means no devices rather than an error, and it must not reach the JSON
    // parser, which throws on empty input.
    if (text.empty()) return out;
    for (const auto& d : nlohmann::json::parse(text))
        out.push_back({d.at("name").get<std::string>(), d.at("front").get<bool>()});
    return out;
}

std::unique_ptr<CameraStream> WebCamera::open(const std::string& name) {
    const int id = pm_camera_open(name.c_str());
    // A negative id is the page's sign that the open failed. It is caught before a stream exists,
    // so no destructor ever closes an invalid id.
    if (id < 0) throw std::runtime_error("no camera named \"" + name + "\"");
    log_.log("camera: " + name);
    return std::make_unique<WebCameraStream>(id);
}

bool WebCamera::hasPermission() const {
    return pm_camera_permission() != 0;
}

void WebCamera::requestPermission() {
    pm_camera_request();
}

}  // namespace pm::platform::web
