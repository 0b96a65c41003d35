#include "platform/desktop/desktop_front_end.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/close_request.hpp"
#include "engine/damage.hpp"
#include "engine/frame_pacer.hpp"
#include "platform/desktop/desktop_screen.hpp"
#include "platform/desktop/screenshot.hpp"

namespace pm::platform::desktop {

namespace {

engine::Key keyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        case SDLK_DELETE:
            return engine::Key::Delete;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_PAGEUP:
            return engine::Key::PageUp;
        case SDLK_PAGEDOWN:
            return engine::Key::PageDown;
        case SDLK_HOME:
            return engine::Key::Home;
        case SDLK_END:
            return engine::Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Enter;
        case SDLK_TAB:
            return engine::Key::Tab;
        case SDLK_ESCAPE:
            return engine::Key::Escape;
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_a:
            return engine::Key::A;
        case SDLK_c:
            return engine::Key::C;
        case SDLK_v:
            return engine::Key::V;
        case SDLK_x:
            return engine::Key::X;
        default:
            return engine::Key::Other;
    }
}

}  // namespace

std::string SdlClipboard::read() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlClipboard::write(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

DesktopFrontEnd::DesktopFrontEnd(DesktopWindow& window, engine::Engine& engine,
                                 engine::ToastQueue& toasts, const DesktopClock& clock)
    : window_(window),
      engine_(engine),
      toasts_(toasts),
      clock_(clock),
      rasterizer_(window.renderer(), fonts_) {
    engine::Interaction& input = engine_.interaction();
    input.caretAt = [this](const engine::TextField& field, float x) {
        return painter_.caretAt(engine_.scene(), field, engine_.interaction().state(), x);
    };
    input.setClipboard(&clipboard_);
}

DesktopFrontEnd::~DesktopFrontEnd() {
    engine_.interaction().caretAt = nullptr;
    engine_.interaction().setClipboard(nullptr);
    if (textInput_) SDL_StopTextInput();
}

void DesktopFrontEnd::run(const RunOptions& options) {
    const engine::FrameHooks hooks{[this] { pollInput(); }, [this] { draw(); },
                                   [this] { present(); }};
    engine::FramePacer pacer(engine_, clock_, [this](double t) {
        std::this_thread::sleep_until(clock_.timePointOf(t));
    });
    // Idle between changes: a sleeping loop wakes for input, and for events posted from other
    // threads through an event of its own.
    const char* driver = SDL_GetCurrentVideoDriver();
    realWait_ = driver == nullptr || (std::strcmp(driver, "dummy") != 0 &&
                                      std::strcmp(driver, "offscreen") != 0);
    engine_.services().uiQueue->setWake([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    // A run of a given number of frames (a screenshot, a smoke test) counts frames of the clock.
    if (!options.frames)
        pacer.idleUntilInput([this](double until) { return waitForInput(until); },
                             [this] { return nextRedraw(); });
    std::uint64_t frames = 0;
    while (!quit_) {
        pacer.frameThenWait(hooks);
        ++frames;
        if (options.frames && frames >= *options.frames) break;
    }
    engine_.services().uiQueue->setWake(nullptr);
    if (!options.screenshot.empty()) writeScreenshot(screenshot(), options.screenshot);
}

bool DesktopFrontEnd::waitForInput(double until) {
    // A quit taken in the last frame ends the loop at once.
    if (quit_) return true;
    for (;;) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return true;
        const double left = until - clock_.monotonic();
        if (left <= 0) return false;
        if (realWait_) {
            // Rounded down, so the wait never runs past a due call.
            const auto ms = static_cast<int>(std::min(left, 1.0) * 1000);
            if (ms > 0 && SDL_WaitEventTimeout(nullptr, ms) == 1) return true;
            if (ms == 0) return false;
        } else {
            // Nothing to wait on but the clock: look again every 50 ms (a quit signal comes as an
            // event).
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.05)));
        }
    }
}

double DesktopFrontEnd::nextRedraw() const {
    if (!toasts_.empty()) return clock_.monotonic();
    return redrawDue_;
}

double DesktopFrontEnd::nextTimedRedraw() const {
    const double now = clock_.monotonic();
    double next = std::numeric_limits<double>::infinity();
    const engine::InteractionState& state = engine_.interaction().state();
    if (state.editing) {
        const double blinks = std::floor((now - state.caretSince) / engine::Painter::kCaretBlink);
        next = std::min(next, state.caretSince + (blinks + 1) * engine::Painter::kCaretBlink);
    }
    return next;
}

Texture DesktopFrontEnd::screenshot() {
    if (!captures_) captures_ = std::make_unique<sdl_render::OffscreenRasterizer>();
    return captures_->render(shown_).value_or(Texture(kScreenWidth, kScreenHeight));
}

Texture DesktopFrontEnd::capture() {
    if (!captures_) captures_ = std::make_unique<sdl_render::OffscreenRasterizer>();
    return captures_->render(scene_).value_or(Texture(kScreenWidth, kScreenHeight));
}

void DesktopFrontEnd::pollInput() {
    syncTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Any event may change what is shown: a press, a hover, a window uncovered or resized.
        engine_.scene().markChanged();
        handle(e);
        syncTextInput();
    }
    if (opener_) opener_->poll();
    syncFocus();
}

void DesktopFrontEnd::syncFocus() {
    if (windowFocus_ != engine_.hasFocus()) engine_.setFocus(windowFocus_);
}

void DesktopFrontEnd::syncTextInput() {
    const bool editing = engine_.interaction().state().editing != nullptr;
    if (editing == textInput_) return;
    textInput_ = editing;
    if (editing)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Closing while something would be lost (a running session, a count not yet submitted) asks in
// a view of the app, which keeps running behind it; its answer comes back as kQuitEvent.
void DesktopFrontEnd::requestQuit() {
    if (engine::askBeforeClosing(engine_)) quit_ = true;
}

// A finger on a touch screen acts as the left mouse button at its point, so the engine takes it
// as it takes a click. SDL's own mouse copies of touches are dropped (the finger events already
// carry them), and only the first finger down is followed until it lifts.
std::optional<SDL_Event> DesktopFrontEnd::asPointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return e;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return e;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            break;
        default:
            return e;
    }
    // A touch SDL makes from the mouse is the mouse's own event again.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    if (e.type == SDL_FINGERDOWN) {
        if (finger_) return std::nullopt;
        finger_ = e.tfinger.fingerId;
    } else if (finger_ != e.tfinger.fingerId) {
        return std::nullopt;
    }
    if (e.type == SDL_FINGERUP) finger_.reset();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.window(), &w, &h);
    const int x = static_cast<int>(std::lround(e.tfinger.x * static_cast<float>(w)));
    const int y = static_cast<int>(std::lround(e.tfinger.y * static_cast<float>(h)));
    SDL_Event m{};
    if (e.type == SDL_FINGERMOTION) {
        m.type = SDL_MOUSEMOTION;
        m.motion.timestamp = e.tfinger.timestamp;
        m.motion.x = x;
        m.motion.y = y;
        m.motion.state = SDL_BUTTON_LMASK;
    } else {
        m.type = e.type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        m.button.timestamp = e.tfinger.timestamp;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.state = e.type == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.clicks = 1;
        m.button.x = x;
        m.button.y = y;
    }
    return m;
}

void DesktopFrontEnd::handle(const SDL_Event& event) {
    const std::optional<SDL_Event> pointer = asPointer(event);
    if (!pointer) return;
    const SDL_Event& e = *pointer;
    engine::Interaction& input = engine_.interaction();
    switch (e.type) {
        case SDL_QUIT:
            requestQuit();
            break;
        case SDL_USEREVENT:
            if (e.user.code == DesktopScreen::kQuitEvent) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) windowFocus_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) windowFocus_ = false;
            syncFocus();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) requestQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const SDL_FPoint p = window_.toScreen(static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.pointerDown(p.x, p.y);
                else
                    input.pointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION: {
            const SDL_FPoint p =
                window_.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.pointerMove(p.x, p.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0;
            int my = 0;
            SDL_GetMouseState(&mx, &my);
            const SDL_FPoint p = window_.toScreen(static_cast<float>(mx), static_cast<float>(my));
            const float notches =
                e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            input.wheel(p.x, p.y, notches);
            break;
        }
        case SDL_TEXTINPUT:
            input.textInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            input.key(keyOf(e.key.keysym.sym), {(e.key.keysym.mod & KMOD_SHIFT) != 0,
                                                (e.key.keysym.mod & KMOD_CTRL) != 0});
            break;
        default:
            break;
    }
}

void DesktopFrontEnd::draw() {
    // A frame where nothing changed draws nothing: the screen target keeps the last drawing.
    redraw_ = engine_.scene().takeChanged() || nextRedraw() <= clock_.monotonic();
    if (!redraw_) return;
    redrawDue_ = nextTimedRedraw();
    engine::InteractionState state = engine_.interaction().state();
    state.now = clock_.monotonic();
    // The captures the app makes at the end of the frame read this list.
    scene_ = painter_.paint(engine_.scene(), state);
}

void DesktopFrontEnd::present() {
    if (!redraw_) return;
    engine::DrawList next = scene_;
    painter_.addToasts(next, engine_.scene(), toasts_.visible(clock_.monotonic()));
    const bool all = window_.beginDraw() || fullRedraw_;
    fullRedraw_ = false;
    if (all)
        rasterizer_.drawAll(next, window_.scale());
    else
        rasterizer_.draw(next, window_.scale(), engine::damageBetween(shown_, next, fonts_));
    shown_ = std::move(next);
    window_.present();
    painter_.endFrame();
    rasterizer_.endFrame();
}

}  // namespace pm::platform::desktop
