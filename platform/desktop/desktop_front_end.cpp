#include "platform/desktop/desktop_front_end.hpp"

#include <algorithm>
#include <thread>

#include "platform/desktop/screenshot.hpp"
#include "platform/engine/frame_pacer.hpp"

namespace pm::platform::desktop {

DesktopFrontEnd::DesktopFrontEnd(DesktopWindow& window, engine::Engine& engine,
                                 ToastOverlay& toasts, const DesktopClock& clock)
    : window_(window),
      engine_(engine),
      toasts_(toasts),
      clock_(clock),
      renderer_(window.renderer()),
      input_(engine, renderer_, state_) {}

void DesktopFrontEnd::run(const RunOptions& options) {
    const engine::FrameHooks hooks{[this] { pollInput(); }, [this] { draw(); },
                                   [this] { present(); }};
    engine::FramePacer pacer(engine_, clock_, [this](double t) {
        std::this_thread::sleep_until(clock_.timePointOf(t));
    });
    std::uint64_t frames = 0;
    while (!quit_) {
        pacer.frameThenWait(hooks);
        ++frames;
        if (options.frames && frames >= *options.frames) break;
    }
    if (!options.screenshot.empty()) writeScreenshot(screenshot(), options.screenshot);
}

Texture DesktopFrontEnd::screenshot() const {
    return window_.readScreen({0, 0, kScreenWidth, kScreenHeight});
}

void DesktopFrontEnd::pollInput() {
    input_.revalidate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void DesktopFrontEnd::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.setFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.setFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const SDL_FPoint p = window_.toScreen(static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input_.pointerDown(p.x, p.y);
                else
                    input_.pointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION: {
            const SDL_FPoint p =
                window_.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input_.pointerMove(p.x, p.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0;
            int my = 0;
            SDL_GetMouseState(&mx, &my);
            const SDL_FPoint p = window_.toScreen(static_cast<float>(mx), static_cast<float>(my));
            const float notches =
                e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            input_.wheel(p.x, p.y, notches);
            break;
        }
        case SDL_TEXTINPUT:
            input_.textInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            input_.key(e.key.keysym.sym, e.key.keysym.mod);
            break;
        default:
            break;
    }
}

void DesktopFrontEnd::draw() {
    window_.beginDraw();
    state_.now = clock_.monotonic();
    renderer_.draw(engine_.scene(), state_);
}

void DesktopFrontEnd::present() {
    // Toasts go into the screen target too, so screenshots show them.
    window_.beginDraw();
    renderer_.drawToasts(engine_.scene().styles, toasts_.visible(clock_.monotonic()));
    window_.present();
    renderer_.endFrame();
}

}  // namespace pm::platform::desktop
