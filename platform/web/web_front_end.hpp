#pragma once
// The browser's front end: pointer events (touch, pen, mouse), keys and text from the page
// (js/input.js) into the engine's interaction calls; the frame loop on the page's own timers, with
// requestAnimationFrame asked only while a frame is wanted and a timer set for the next due call
// otherwise, so a page at rest runs nothing.

#include <functional>
#include <limits>
#include <string>

#include "engine/draw_list.hpp"
#include "engine/engine.hpp"
#include "engine/painter.hpp"
#include "engine/toast_queue.hpp"
#include "platform/clock.hpp"
#include "platform/texture.hpp"
#include "platform/web/canvas_font_metrics.hpp"
#include "platform/web/canvas_rasterizer.hpp"

namespace pm::platform::web {

class WebFrontEnd {
  public:
    WebFrontEnd(engine::Engine& engine, const Clock& clock, engine::ToastQueue& toasts,
                const CanvasFontMetrics& fonts);
    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // Starts the loop; returns at once (the page's event loop runs it from here on).
    void start();

    // From the page.
    void pointer(int kind, float x, float y);
    void wheel(float x, float y, float notches);
    void key(int code, bool shift, bool ctrl);
    void text(const std::string& utf8);
    void visible(bool shown);
    // The canvas changed size: the next frame draws all of it.
    void resized();
    void toast(const std::string& text, double seconds);
    // A text of the page's helpers in the user's language, its places filled from a JSON object.
    [[nodiscard]] std::string pageText(const std::string& english,
                                       const std::string& fieldsJson) const;
    // Called after every frame, for what the composition root watches on screen.
    void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // The last painted scene (no toasts) in reference pixels, for the app's screen captures.
    [[nodiscard]] Texture capture();
    // The frame that is due now (an animation-frame callback), or the due calls of a timer.
    void animationFrame();
    void timer();

    [[nodiscard]] std::uint64_t frames() const { return frames_; }

  private:
    void schedule();
    void draw();
    void present();
    void syncEditing();
    [[nodiscard]] double nextRedraw() const;

    engine::Engine& engine_;
    const Clock& clock_;
    engine::ToastQueue& toasts_;
    const CanvasFontMetrics& fonts_;
    engine::Painter painter_;
    CanvasRasterizer rasterizer_;
    engine::DrawList scene_;  // the scene as painted this frame, what captures read
    engine::DrawList shown_;  // what the canvas shows, toasts included
    std::function<void()> afterFrame_;
    bool redraw_ = false;
    bool fullRedraw_ = true;
    std::uint64_t frames_ = 0;
    bool frameAsked_ = false;
    double timerAt_ = std::numeric_limits<double>::infinity();
    bool editing_ = false;
    bool firstDraw_ = true;
    std::string lastToast_;
};

}  // namespace pm::platform::web
