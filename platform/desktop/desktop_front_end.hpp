#pragma once
// The desktop loop: frames at 60 Hz through the engine, rasterizing the engine's draw list (toasts
// on top) into the screen target where it changed since the last frame, and presenting it in the
// window. Between frames it sleeps until the next frame or the
// next scheduled call, whichever is sooner, and runs a call that falls due before the next frame at
// its time rather than up to a frame late. A frame draws only when something shown may have
// changed, and while nothing wants a frame the loop sleeps until an event or the next call,
// routine, caret blink or ad answer is due. SDL's mouse, touch, wheel, key and text events become
// the engine's pointer, wheel, key and text calls; what they do is the engine's.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/painter.hpp"
#include "engine/toast_queue.hpp"
#include "platform/desktop/desktop_clock.hpp"
#include "platform/desktop/desktop_window.hpp"
#include "platform/desktop/opener.hpp"
#include "platform/sdl_render/offscreen_rasterizer.hpp"
#include "platform/sdl_render/sdl_fonts.hpp"
#include "platform/sdl_render/sdl_rasterizer.hpp"

namespace pm::platform::desktop {

struct RunOptions {
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::filesystem::path screenshot;     // written as PNG when the loop ends, if not empty
};

// The system clipboard, through SDL.
class SdlClipboard final : public engine::Clipboard {
  public:
    [[nodiscard]] std::string read() override;
    void write(const std::string& text) override;
};

class DesktopFrontEnd {
  public:
    DesktopFrontEnd(DesktopWindow& window, engine::Engine& engine, engine::ToastQueue& toasts,
                    const DesktopClock& clock);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // The opener the share sheet's buttons start: its finished children are reaped every frame.
    void setOpener(Opener* opener) { opener_ = opener; }

    // Runs until the window closes (or the frame count is reached).
    void run(const RunOptions& options);
    // What the window shows now, toasts included, in reference pixels.
    [[nodiscard]] Texture screenshot();
    // The scene as last drawn, without the toasts, in reference pixels: what the app reads back.
    [[nodiscard]] Texture capture();

  private:
    void pollInput();
    void handle(const SDL_Event& event);
    // The event as the pointer path takes it: a finger becomes the left button, SDL's mouse
    // copies of touches and further fingers become nothing.
    [[nodiscard]] std::optional<SDL_Event> asPointer(const SDL_Event& e);
    void requestQuit();
    // Asks SDL for text events only while a field is being edited (this also shows an IME).
    void syncTextInput();
    void draw();
    void present();
    // The app has focus while the window has it.
    void syncFocus();
    // Blocks until an event is waiting or the clock reads `until`; true when one is waiting.
    bool waitForInput(double until);
    // When the front end's own drawing next changes: toasts every frame, else the time worked
    // out at the last drawing.
    [[nodiscard]] double nextRedraw() const;
    // Worked out afresh from the clock: a caret's next blink. It lies ahead of any clock reading,
    // so it is kept from one drawing to the next: asked again once that time has come, it would
    // already name the following one.
    [[nodiscard]] double nextTimedRedraw() const;

    DesktopWindow& window_;
    engine::Engine& engine_;
    engine::ToastQueue& toasts_;
    const DesktopClock& clock_;
    sdl_render::SdlFonts fonts_;
    engine::Painter painter_{fonts_};
    sdl_render::SdlRasterizer rasterizer_;
    engine::DrawList scene_;  // the scene as last drawn
    engine::DrawList shown_;  // what the screen target holds: the scene and the toasts
    bool fullRedraw_ = true;  // the target holds nothing to build on
    std::unique_ptr<sdl_render::OffscreenRasterizer> captures_;  // made on the first capture
    SdlClipboard clipboard_;
    bool textInput_ = false;
    Opener* opener_ = nullptr;
    std::optional<SDL_FingerID> finger_;  // the finger that acts as the pointer, while down
    bool windowFocus_ = true;
    bool quit_ = false;
    bool redraw_ = true;    // this frame draws: something shown may have changed
    double redrawDue_ = 0;  // nextTimedRedraw() as of the last drawing
    bool realWait_ = true;  // the video driver can wait for events (not so the dummy driver)
};

}  // namespace pm::platform::desktop
