#include "platform/desktop/desktop_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pm::platform::desktop {
namespace {

[[noreturn]] void sdlFailure(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Whether the renderer just made draws through a GL whose rasterizer is software (its context is
// the current one).
bool softwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    const std::string renderer(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

SdlVideo::SdlVideo() {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // The window's class (X11) and app id (Wayland) are the application id the launcher, the
    // icon and the metadata carry, so docks and phone shells match the window to its launcher.
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Pressmark");
    // The app decides when the screen may sleep; until it says, the system's setting holds.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Smooth scaling of pictures drawn larger or smaller than they are.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) sdlFailure("SDL video");
    const char* driver = SDL_GetCurrentVideoDriver();
    headless_ = driver && std::string(driver) == "dummy";
    if (headless_) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

WindowPlacement initialPlacement(const SDL_Rect* usable) {
    if (!usable) return {kScreenHeight / 2 * 9 / 16, kScreenHeight / 2, false};
    // A portrait screen (a phone) is the app's own shape: the window takes all of it, and the
    // screen is letterboxed into whatever the shell leaves.
    if (usable->h > usable->w) return {usable->w, usable->h, true};
    // On a landscape desktop: as tall as the display allows, at 9:16.
    int h = std::max(320, usable->h * 92 / 100);
    if (h * 9 / 16 > usable->w) h = usable->w * 16 / 9;
    return {h * 9 / 16, h, false};
}

DesktopWindow::DesktopWindow(const SdlVideo& video) {
    SDL_Rect usable;
    const bool known = !video.headless() && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const WindowPlacement place = initialPlacement(known ? &usable : nullptr);
    window_.reset(SDL_CreateWindow("Pressmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (place.maximized ? SDL_WINDOW_MAXIMIZED : 0)));
    if (!window_) sdlFailure("window");
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWidth, kMinimumHeight);
    if (!video.headless())
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    // A GL that rasterizes on the CPU (a virtual display, a machine without a GPU driver) spends
    // a core's worth of threads on every whole-window copy; SDL's own software renderer, showing
    // its surface through the X server directly, does the same work for a twentieth of it.
    if (renderer_ && softwareGl()) {
        renderer_.reset();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
        software_ = true;
    }
    if (!renderer_) sdlFailure("renderer");
}

bool DesktopWindow::beginDraw() {
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, nullptr);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const SDL_FRect box = letterbox(static_cast<float>(outW), static_cast<float>(outH));
    const int w = std::max(1, static_cast<int>(std::lround(box.w)));
    const int h = std::max(1, static_cast<int>(std::lround(box.h)));
    const bool fresh = !target_ || w != targetW_ || h != targetH_;
    if (fresh) {
        target_.reset(
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!target_) sdlFailure("screen target");
        targetW_ = w;
        targetH_ = h;
        scale_ = static_cast<float>(w) / static_cast<float>(kScreenWidth);
    }
    SDL_SetRenderTarget(r, target_.get());
    return fresh;
}

SDL_FRect DesktopWindow::letterbox(float outW, float outH) const {
    // The smaller ratio fits the whole screen: an output of 1000 x 1280 gives k = 1 and side bars
    // of 140.
    const float k = std::min(outW / kScreenWidth, outH / kScreenHeight);
    const float w = kScreenWidth * k;
    const float h = kScreenHeight * k;
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void DesktopWindow::present() {
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const SDL_FRect box = letterbox(static_cast<float>(outW), static_cast<float>(outH));
    // Pixel for pixel: the target is drawn at the window's size, not scaled into it.
    const SDL_Rect dst{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                       targetW_, targetH_};
    if (target_) SDL_RenderCopy(r, target_.get(), nullptr, &dst);
    SDL_RenderPresent(r);
}

SDL_FPoint DesktopWindow::toScreen(float windowX, float windowY) const {
    int winW = 0;
    int winH = 0;
    // Pointer positions are in window units, which can differ from the renderer's output pixels on
    // a high-DPI display. Points on the bars map outside the screen, for example to a negative x.
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    const SDL_FRect box = letterbox(static_cast<float>(winW), static_cast<float>(winH));
    if (box.w <= 0 || box.h <= 0) return {-1, -1};
    return {(windowX - box.x) * kScreenWidth / box.w, (windowY - box.y) * kScreenHeight / box.h};
}

}  // namespace pm::platform::desktop
