/*
 * Turns the page's callbacks into engine calls and decides when the page must call again. The
 * exported functions at the end reach the live object through `active`; the input handlers pass
 * the event to the engine, mark the scene changed and call schedule(), which asks for an animation
 * frame or sets a timer. animationFrame() hands the engine draw() and present() as hooks:
 * present() relies on the redraw_ and scene_ that draw() left in the same frame. shown_ holds the
 * last drawing put on the canvas, so that the next one need only touch what differs.
 */
#include "platform/web/web_front_end.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/web/page_text.hpp"
#include "engine/damage.hpp"

namespace pm::platform::web {
namespace {

WebFrontEnd* active = nullptr;

EM_JS(void, pm_loop_ask_frame, (), { Module.pm.loop.askFrame(); });
EM_JS(void, pm_loop_timer, (double millis), { Module.pm.loop.setTimer(millis); });
EM_JS(void, pm_input_editing, (int on), { Module.pm.input.editing(on != 0); });
EM_JS(void, pm_first_frame, (), { Module.pm.loop.firstFrame(); });
// The toast on screen, for the page's record of what was said (the tests read it).
EM_JS(void, pm_toast_shown, (const char* text), { Module.pm.overlays.shown(UTF8ToString(text)); });

// The page's key codes (js/input.js) are the engine's Key values; a key added to the engine
// must be added there too, in the same place.
static_assert(static_cast<int>(engine::Key::End) == 8 &&
                  static_cast<int>(engine::Key::PageUp) == 9 &&
                  static_cast<int>(engine::Key::Enter) == 11 &&
                  static_cast<int>(engine::Key::Space) == 14 &&
                  static_cast<int>(engine::Key::X) == 18,
              "js/input.js sends the values of engine::Key as they were");
// Codes 1 to 18 are cast as they are; 0, a negative code or 19 becomes Key::Other, so no value
// outside the enum's known keys reaches the engine.
engine::Key keyOf(int code) {
    return code > 0 && code <= static_cast<int>(engine::Key::X) ? static_cast<engine::Key>(code)
                                                                : engine::Key::Other;
}

}  // namespace

WebFrontEnd::WebFrontEnd(engine::Engine& engine, const Clock& clock, engine::ToastQueue& toasts,
                         const CanvasFontMetrics& fonts)
    : engine_(engine), clock_(clock), toasts_(toasts), fonts_(fonts), painter_(fonts) {
    active = this;
    engine_.interaction().caretAt = [this](const engine::TextField& field, float x) {
        return painter_.caretAt(engine_.scene(), field, engine_.interaction().state(), x);
    };
}

// The engine is held by reference and must outlive this object. Both hooks it was given capture
// `this`, so they are taken back here, or a later call would reach a destroyed object. `active` is
// cleared only if it still points here, which leaves a newer front end in place.
WebFrontEnd::~WebFrontEnd() {
    engine_.interaction().caretAt = nullptr;
    engine_.services().uiQueue->setWake(nullptr);
    if (active == this) active = nullptr;
}

void WebFrontEnd::start() {
    engine_.services().uiQueue->setWake([this] { schedule(); });
    engine_.scene().markChanged();
    schedule();
}

// At most one animation frame is outstanding: frameAsked_ stays set until animationFrame() runs,
// so this may be called after every event at little cost.
void WebFrontEnd::schedule() {
    if (frameAsked_) return;
    const double now = clock_.monotonic();
    if (engine_.wantsFrame() || nextRedraw() <= now) {
        frameAsked_ = true;
        pm_loop_ask_frame();
        return;
    }
    // Nothing to draw yet: wait for the engine's next call or the next redraw, whichever is
    // sooner. At 10.0 with a wake time of 10.25 the page gets a timer of 250 ms; an infinite wake
    // time is passed on as -1.
    const double wake = std::min(engine_.nextWakeTime(), nextRedraw());
    if (!std::isfinite(wake)) {
        timerAt_ = wake;
        pm_loop_timer(-1);
        return;
    }
    // The timer already set is for this very moment, so it is left running.
    if (wake == timerAt_) return;
    timerAt_ = wake;
    pm_loop_timer(std::max(0.0, (wake - now) * 1000.0));
}

double WebFrontEnd::nextRedraw() const {
    // A toast fades on every frame.
    if (!toasts_.empty()) return clock_.monotonic();
    double next = std::numeric_limits<double>::infinity();
    const engine::InteractionState& state = engine_.interaction().state();
    if (state.editing) {
        const double period = engine::Painter::kCaretBlink;
        // Whole blink periods since caretSince; the next change is one period further. With a
        // period of 0.5, caretSince 10.0 and the clock at 11.2, two have passed and the next falls
        // at 11.5.
        const double blinks = std::floor((clock_.monotonic() - state.caretSince) / period);
        next = std::min(next, state.caretSince + (blinks + 1) * period);
    }
    return next;
}

void WebFrontEnd::animationFrame() {
    // Cleared before anything else: were it still set, the schedule() at the end would return at
    // once and the loop would stop.
    frameAsked_ = false;
    const engine::FrameHooks hooks{{}, [this] { draw(); }, [this] { present(); }};
    engine_.frame(hooks);
    ++frames_;
    // After the engine's frame, so that a field opened or closed during it is told to the page in
    // the same turn.
    syncEditing();
    if (afterFrame_) afterFrame_();
    schedule();
}

void WebFrontEnd::timer() {
    // This timer is spent. If timerAt_ kept its moment, schedule() could take an equal wake time
    // for a timer still running and set none.
    timerAt_ = std::numeric_limits<double>::infinity();
    engine_.runDueCalls();
    schedule();
}

void WebFrontEnd::draw() {
    // A frame where nothing changed draws nothing: the canvas keeps the last drawing.
    const double now = clock_.monotonic();
    // takeChanged() stands first so that it is called on every draw; behind another condition the
    // || could skip it and leave the change for a later frame.
    redraw_ = engine_.scene().takeChanged() || nextRedraw() <= now || fullRedraw_;
    if (!redraw_) return;
    engine::InteractionState state = engine_.interaction().state();
    state.now = now;
    scene_ = painter_.paint(engine_.scene(), state);
}

void WebFrontEnd::present() {
    if (!redraw_) return;
    // Toasts are added to a copy, which keeps scene_ free of them for capture().
    engine::DrawList next = scene_;
    const auto toasts = toasts_.visible(clock_.monotonic());
    for (const auto& t : toasts)
        if (t.text != lastToast_) {
            lastToast_ = t.text;
            pm_toast_shown(t.text.c_str());
        }
    // With no toast visible the last text is forgotten, so the same words shown again later are
    // reported again.
    if (toasts.empty()) lastToast_.clear();
    painter_.addToasts(next, engine_.scene(), toasts);
    // An empty damage list given to draw() here means the whole canvas. That is why the other
    // branch must not pass one on when nothing differs.
    if (fullRedraw_) {
        rasterizer_.draw(next, {});
    } else {
        const auto damage = engine::damageBetween(shown_, next, fonts_);
        if (!damage.empty()) rasterizer_.draw(next, damage);
    }
    fullRedraw_ = false;
    // Only now, after the comparison: shown_ is the base for the next frame's damage.
    shown_ = std::move(next);
    painter_.endFrame();
    if (firstDraw_) {
        firstDraw_ = false;
        pm_first_frame();
    }
}

// Rasterizes scene_ again at 720 x 1280 rather than reading the canvas, so the result does not
// depend on the canvas size.
Texture WebFrontEnd::capture() {
    Texture out(720, 1280);
    rasterizer_.capture(scene_, out);
    return out;
}

void WebFrontEnd::resized() {
    // A canvas loses its pixels when its size is set, so shown_ no longer tells what is on it and
    // damage cannot be worked out from it.
    fullRedraw_ = true;
    engine_.scene().markChanged();
    schedule();
}

// Text that is not valid JSON, or not an object, gives no fields instead of an exception, and
// values that are not strings are left out: {"reason":"busy","n":3} yields only reason.
std::string WebFrontEnd::pageText(const std::string& english, const std::string& fieldsJson) const {
    const auto json = nlohmann::json::parse(fieldsJson, nullptr, /*allow_exceptions=*/false);
    TextFields fields;
    if (json.is_object())
        for (const auto& [name, value] : json.items())
            if (value.is_string()) fields.emplace_back(name, value.get<std::string>());
    return filledIn(engine_.services().tr(english), fields);
}

void WebFrontEnd::toast(const std::string& text, double seconds) {
    toasts_.show(text, seconds, clock_.monotonic());
    schedule();
}

void WebFrontEnd::syncEditing() {
    const bool editing = engine_.interaction().state().editing != nullptr;
    // The page is told only when editing starts or ends, not on every frame.
    if (editing == editing_) return;
    editing_ = editing;
    pm_input_editing(editing ? 1 : 0);
}

void WebFrontEnd::pointer(int kind, float x, float y) {
    engine::Interaction& input = engine_.interaction();
    if (kind == 0)
        input.pointerDown(x, y);
    else if (kind == 1)
        input.pointerMove(x, y);
    else
        input.pointerUp(x, y);
    engine_.scene().markChanged();
    schedule();
}

void WebFrontEnd::wheel(float x, float y, float notches) {
    engine_.interaction().wheel(x, y, notches);
    engine_.scene().markChanged();
    schedule();
}

void WebFrontEnd::key(int code, bool shift, bool ctrl) {
    engine_.interaction().key(keyOf(code), {shift, ctrl});
    engine_.scene().markChanged();
    schedule();
}

void WebFrontEnd::text(const std::string& utf8) {
    engine_.interaction().textInput(utf8);
    engine_.scene().markChanged();
    schedule();
}

// The engine's focus is set only on a real change, but a redraw is asked for either way.
void WebFrontEnd::visible(bool shown) {
    if (shown != engine_.hasFocus()) engine_.setFocus(shown);
    engine_.scene().markChanged();
    schedule();
}

}  // namespace pm::platform::web

extern "C" {
using pm::platform::web::active;
// C linkage keeps these names unmangled for the page, and EMSCRIPTEN_KEEPALIVE exports them and
// stops the linker from dropping them as unused.
EMSCRIPTEN_KEEPALIVE void pm_on_frame() {
    if (active) active->animationFrame();
}
EMSCRIPTEN_KEEPALIVE void pm_on_timer() {
    if (active) active->timer();
}
EMSCRIPTEN_KEEPALIVE void pm_on_pointer(int kind, float x, float y) {
    if (active) active->pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void pm_on_wheel(float x, float y, float notches) {
    if (active) active->wheel(x, y, notches);
}
EMSCRIPTEN_KEEPALIVE void pm_on_key(int code, int shift, int ctrl) {
    if (active) active->key(code, shift != 0, ctrl != 0);
}
EMSCRIPTEN_KEEPALIVE void pm_on_text(const char* utf8) {
    if (active) active->text(utf8);
}
EMSCRIPTEN_KEEPALIVE void pm_on_visible(int shown) {
    if (active) active->visible(shown != 0);
}
EMSCRIPTEN_KEEPALIVE void pm_on_resize() {
    if (active) active->resized();
}
// A toast from the page's own helpers (a camera that would not open, a share that failed): an
// English text of the catalog, translated, then its "{name}" places filled from a JSON object.
EMSCRIPTEN_KEEPALIVE void pm_toast(const char* english, const char* fieldsJson, double seconds) {
    if (active) active->toast(active->pageText(english, fieldsJson), seconds);
}
// A double reaches JavaScript as a plain number and holds the count exactly up to 2^53.
EMSCRIPTEN_KEEPALIVE double pm_frames() {
    return active ? static_cast<double>(active->frames()) : 0;
}
}
