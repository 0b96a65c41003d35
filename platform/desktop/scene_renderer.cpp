/*
 * Draws a widget tree, its overlays and toasts with an SDL renderer. draw() clears the screen and
 * recurses through drawWidget, which works out each widget's look from the style sheet and its
 * state, draws it, then its children with a narrowed clip and reduced opacity. Field hints are
 * only collected on the way and drawn after the tree, followed by an open drop-down's list.
 * drawToasts() comes after draw(), and endFrame() closes the frame. Text and pictures come from
 * two helpers whose textures belong to the same SDL renderer, and fieldText() gives drawing and
 * caretAt() one shared text position.
 */
#include "platform/desktop/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/desktop/shapes.hpp"

namespace pm::platform::desktop {
namespace {

using engine::childBox;
using engine::clipForChildren;
using engine::Color;
using engine::dropdownRows;
using engine::isControl;
using engine::lookOf;
using engine::namedLook;
using engine::placementOf;
using engine::rootBox;
using engine::SliderGeometry;
using engine::sliderGeometry;
using engine::Style;
using engine::WidgetKind;

// What a look falls back to when the style sheet leaves a field out.
constexpr Color kText{244, 246, 248, 255};
constexpr Color kAccent{255, 107, 61, 255};
constexpr Color kTrack{42, 54, 70, 255};
constexpr Color kScreen{14, 20, 27, 255};
constexpr float kDefaultFontSize = 32;
constexpr float kDefaultTabStop = 80;
// Children of a control that cannot be used are drawn this opaque.
constexpr float kDisabledOpacity = 0.45f;

// An unset or unknown value counts as left.
HAlign alignOf(const Style& s) {
    if (s.align == "center") return HAlign::Center;
    if (s.align == "right") return HAlign::Right;
    return HAlign::Left;
}

// Content wider than the area is not clamped. With x 100, area width 200 and content 260, centring
// gives 70, so it spills 30 on both sides; right alignment spills only to the left.
float alignedX(const Box& area, float width, HAlign a) {
    switch (a) {
        case HAlign::Center:
            return area.x + (area.w - width) / 2;
        case HAlign::Right:
            return area.x + area.w - width;
        case HAlign::Left:
            break;
    }
    return area.x;
}

float alignedY(const Box& area, float height, const Style& s) {
    if (s.valign == "middle") return area.y + (area.h - height) / 2;
    if (s.valign == "bottom") return area.y + area.h - height;
    return area.y;
}

// Rounds to whole pixels and never goes below 1, so a strongly shrunk widget still asks for a
// valid size: 32 at scale 0.75 gives 24.
int pixelSizeOf(const Style& s, const Box& box) {
    return std::max(
        1, static_cast<int>(std::lround(s.fontSize.value_or(kDefaultFontSize) * box.scale)));
}

// The size of the check box at the left of a toggle.
float toggleBoxSize(const Box& box) {
    // drawToggle draws the box with this size and drawWidget moves the label clear of it, so both
    // must use the same value.
    return std::min(box.h, 52.0f * box.scale);
}

// The end of the UTF-8 character that starts at `i`.
std::size_t nextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    // Steps over the first byte, then over continuation bytes, which have the form 10xxxxxx. For a
    // two-byte character at 0 the result is 2, so a caret never lands inside a character.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

WidgetStates statesOf(const engine::Widget& w, const InteractionState& st) {
    WidgetStates s;
    if (const auto* t = dynamic_cast<const engine::Toggle*>(&w)) s.on = t->isOn();
    // A ScrollRect is left out of the controls here, so a list gets no focus state and does not
    // dim its children as disabled.
    const bool control = isControl(w.kind()) && w.kind() != WidgetKind::ScrollRect;
    // The ring shows only where keys go, not on whatever was pressed last.
    s.focused = control && (st.focused == &w || st.editing == &w);
    s.pressed = st.pressed == &w;
    s.disabled = control && !w.reachable();
    // A field with a hint counts as invalid; drawTextField queues that same hint for drawing.
    if (const auto* f = dynamic_cast<const engine::TextField*>(&w)) s.invalid = !f->hint.empty();
    return s;
}

}  // namespace

// The SDL renderer is borrowed and must outlive this object, since the text and picture helpers
// hold textures made from it.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), pictures_(renderer) {}

// Call it once the frame's drawing is done, as collect() may destroy uploads whose pictures have
// been released.
void SceneRenderer::endFrame() {
    text_.endFrame();
    pictures_.collect();
}

// Remembers the last rectangle set, so widgets under the same clip cost no repeated SDL call. This
// holds only while all clip changes during a frame go through here.
void SceneRenderer::setClip(const Clip& clip) {
    if (clip.unlimited()) {
        if (clipSet_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipSet_ = false;
        return;
    }
    // Rounded outward so that partly covered pixels stay visible: 10.3 to 20.2 becomes x 10, width
    // 11. A clip whose edges have crossed gets size 0 rather than a negative one.
    const int x0 = static_cast<int>(std::floor(clip.x0));
    const int y0 = static_cast<int>(std::floor(clip.y0));
    const SDL_Rect r{x0, y0, std::max(0, static_cast<int>(std::ceil(clip.x1)) - x0),
                     std::max(0, static_cast<int>(std::ceil(clip.y1)) - y0)};
    if (clipSet_ && SDL_RectEquals(&r, &clipRect_)) return;
    SDL_RenderSetClipRect(renderer_, &r);
    clipSet_ = true;
    clipRect_ = r;
}

void SceneRenderer::draw(const engine::Scene& scene, const InteractionState& state) {
    clipSet_ = true;  // forces the first setClip to reset whatever was there
    setClip({});
    // Blending is off so that the background replaces the previous frame outright.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kScreen.r, kScreen.g, kScreen.b, 255);
    SDL_RenderClear(renderer_);
    const engine::Widget& root = scene.root();
    // The tree walk below fills this list again; without clearing, hints of the last frame would
    // be drawn once more.
    hints_.clear();
    drawWidget(scene, root, rootBox(root), {}, 1, state, nullptr);
    setClip({});
    // Over everything else: a hint may reach over the widget under its field.
    for (const auto& h : hints_) drawFieldHint(scene, h.text, h.box, h.opacity);
    if (state.openDropdown && state.openDropdown->shownInHierarchy())
        drawDropdownList(scene, *state.openDropdown);
}

// Draws one widget and everything inside it, parents before children, so later siblings cover
// earlier ones. The caller supplies the finished box and clip. textLook is the look of an
// enclosing button, toggle or drop-down, or nullptr outside of one.
void SceneRenderer::drawWidget(const engine::Scene& scene, const engine::Widget& w, const Box& box,
                               const Clip& clip, float opacity, const InteractionState& state,
                               const Style* textLook) {
    // Leaving here skips the children too, so a hidden parent hides its whole subtree, and hints
    // inside it are not queued.
    if (!w.shown() || clip.empty()) return;
    // Rows scrolled out of a list are skipped with everything inside them.
    if (!clip.unlimited() && (box.y >= clip.y1 || box.y + box.h <= clip.y0 || box.x >= clip.x1 ||
                              box.x + box.w <= clip.x0))
        return;
    // Set anew for each widget, because the sibling drawn before may have left a narrower clip
    // from its own children.
    setClip(clip);
    const WidgetStates states = statesOf(w, state);
    Style s = lookOf(scene.styles, w, states);
    // A label without a style of its own takes the text fields of the control around it.
    // Background and border are not copied; drawLabel would otherwise paint the control's frame
    // again behind the caption.
    if (textLook && w.kind() == WidgetKind::Label && w.style.empty()) {
        Style inherited;
        inherited.foreground = textLook->foreground;
        inherited.fontSize = textLook->fontSize;
        inherited.bold = textLook->bold;
        inherited.align = textLook->align;
        inherited.valign = textLook->valign;
        inherited.padding = textLook->padding;
        s = s.mergedWith(inherited);
    }
    switch (w.kind()) {
        case WidgetKind::View:
        case WidgetKind::ScrollRect:
            drawFrame(s, box, opacity);
            break;
        case WidgetKind::Button: {
            const auto& b = static_cast<const engine::Button&>(w);
            if (b.picture) {
                // A picture button: the picture as it is, its pressed or disabled look over it.
                drawButtonPicture(b, box, opacity);
            }
            drawFrame(s, box, opacity);
            break;
        }
        case WidgetKind::Label:
            // The last argument marks a caption inside a control, for which drawText prefers a
            // single line when it looks for a fitting size.
            drawLabel(static_cast<const engine::Label&>(w), s, box, opacity, textLook != nullptr);
            break;
        case WidgetKind::TextField:
            drawTextField(scene, static_cast<const engine::TextField&>(w), s, box, clip, opacity,
                          state);
            break;
        case WidgetKind::Toggle:
            drawToggle(static_cast<const engine::Toggle&>(w), s, box, opacity);
            break;
        case WidgetKind::Dropdown:
            drawDropdown(s, box, opacity);
            break;
        case WidgetKind::Slider:
            drawSlider(static_cast<const engine::Slider&>(w), s, box, opacity);
            break;
        case WidgetKind::Image:
            drawImage(static_cast<const engine::Image&>(w), s, box, opacity);
            break;
    }
    const Clip inner = clipForChildren(clip, box, w);
    // Only the children are dimmed; the control itself already shows its disabled look. The factor
    // multiplies down the tree, so a disabled control inside another draws its children at 0.45 *
    // 0.45, about 0.2.
    const float childOpacity = opacity * (states.disabled ? kDisabledOpacity : 1.0f);
    const bool toggle = w.kind() == WidgetKind::Toggle;
    const bool passesTextLook =
        w.kind() == WidgetKind::Button || toggle || w.kind() == WidgetKind::Dropdown;
    // Padding passes only from a button: a toggle's and a drop-down's place their box and chevron.
    Style passed = s;
    if (w.kind() != WidgetKind::Button) passed.padding.reset();
    // Other kinds hand on the look they were given, so a label inside a view inside a button still
    // gets the button's text look.
    const Style* childTextLook = passesTextLook ? &passed : textLook;
    for (const auto& c : w.children()) {
        Box cb = childBox(box, w, *c);
        // With the toggle at x 0, height 60, scale 1 and no padding, the check box is 52 wide and
        // the label may start at 52 + 16 = 68. A label spanning 0 to 300 becomes x 68, width 232:
        // its right edge stays put. One that already starts further right is left alone.
        if (toggle && c->kind() == WidgetKind::Label) {
            // A toggle's label sits to the right of its check box.
            const float left =
                box.x + s.padding.value_or(0) * box.scale + toggleBoxSize(box) + 16 * box.scale;
            if (cb.x < left) {
                cb.w = std::max(0.0f, cb.x + cb.w - left);
                cb.x = left;
            }
        }
        drawWidget(scene, *c, cb, inner, childOpacity, state, childTextLook);
    }
    // Drawn after the children so that it lies over the content. The clip is set again because the
    // last child may have changed it.
    if (const auto* list = dynamic_cast<const engine::ScrollRect*>(&w)) {
        setClip(inner);
        drawScrollbar(*list, s, box, opacity);
    }
}

// Each part is optional: a style without background and border draws nothing, and a border needs
// both a colour and a width above zero. The border goes on last so that the fill does not cover
// it.
void SceneRenderer::drawFrame(const Style& s, const Box& box, float opacity) {
    const float radius = s.cornerRadius.value_or(0) * box.scale;
    if (s.background) fillRoundRect(renderer_, box, radius, *s.background, opacity);
    if (s.border && s.borderWidth.value_or(0) > 0)
        strokeRoundRect(renderer_, box, radius, *s.borderWidth * box.scale, *s.border, opacity);
}

// Sets text inside an area at the style's alignment, wrapping and size, shrinking it when it does
// not fit. wrapByDefault applies only where the style says nothing about wrapping.
void SceneRenderer::drawText(const std::string& text, const Style& s, const Box& area,
                             float opacity, bool wrapByDefault, bool preferOneLine) {
    if (text.empty()) return;
    TextSpec spec;
    spec.text = text;
    spec.pixelSize = pixelSizeOf(s, area);
    spec.bold = s.bold.value_or(false);
    // A wrap width of 0 means no wrapping, so a wrapped area narrower than one pixel is raised to
    // 1 to keep it from turning wrapping off.
    spec.wrapWidth = s.wrap.value_or(wrapByDefault) ? std::max(1, static_cast<int>(area.w)) : 0;
    spec.tabStop = std::max(
        1, static_cast<int>(std::lround(s.tabStop.value_or(kDefaultTabStop) * area.scale)));
    spec.align = alignOf(s);
    // Text that would spill out of its box is set smaller, down to a limit.
    const int boxW = static_cast<int>(std::ceil(area.w)) + 1;
    // One pixel of slack past the rounded-up size keeps text that just fills its area from being
    // set smaller over a rounding difference.
    const int boxH = static_cast<int>(std::ceil(area.h)) + 1;
    // An area without width or height gives nothing to fit into, so the requested size is kept.
    if (area.w > 0 && area.h > 0)
        spec.pixelSize = text_.fittingSize(spec, boxW, boxH, preferOneLine);
    const TextBlock& block = text_.block(spec);
    if (!block.texture) return;
    const float bw = static_cast<float>(block.width);
    const float bh = static_cast<float>(block.height);
    const SDL_FRect dst{std::round(alignedX(area, bw, spec.align)),
                        std::round(alignedY(area, bh, s)), bw, bh};
    // Colour is not part of the spec but applied to the texture here. SDL keeps the modulation on
    // a texture until it is changed, so it is set before every copy.
    const SDL_Color c = toSdl(s.foreground.value_or(kText), opacity);
    SDL_SetTextureColorMod(block.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(block.texture, c.a);
    SDL_RenderCopyF(renderer_, block.texture, nullptr, &dst);
}

void SceneRenderer::drawLabel(const engine::Label& label, const Style& s, const Box& box,
                              float opacity, bool caption) {
    drawFrame(s, box, opacity);
    drawText(label.text(), s, box.inset(s.padding.value_or(0) * box.scale), opacity, true, caption);
}

// Works out where a field's single line of text starts and at what size. drawTextField and caretAt
// both rely on it, so a click finds the character that is drawn under it. Unlike drawText, it
// never shrinks long text but slides it sideways.
SceneRenderer::FieldText SceneRenderer::fieldText(const engine::Scene& scene,
                                                  const engine::TextField& f, const Box& box,
                                                  const InteractionState& state) {
    const Style s = lookOf(scene.styles, f, statesOf(f, state));
    FieldText ft;
    ft.area = box.inset(s.padding.value_or(16) * box.scale);
    ft.pixelSize = pixelSizeOf(s, box);
    ft.bold = s.bold.value_or(false);
    const float width = static_cast<float>(text_.lineWidth(f.text(), ft.pixelSize, ft.bold));
    const bool editing = state.editing == &f;
    if (width > ft.area.w) {
        // Too long to show whole: keep the caret (or the end) in view.
        float caretX = width;
        if (editing)
            caretX = static_cast<float>(text_.lineWidth(
                f.text().substr(0, std::min(state.caret, f.text().size())), ft.pixelSize, ft.bold));
        // With an area at x 100, width 200, and the caret 300 into the text, the shift is 300 -
        // 200 + 4 = 104 and the text starts at -4. The caret then sits at 296, four pixels inside
        // the right edge. A caret near the beginning gives no shift, so the text starts at the
        // area's left edge.
        ft.startX = ft.area.x - std::max(0.0f, caretX - ft.area.w + 4);
    } else {
        ft.startX = alignedX(ft.area, width, alignOf(s));
    }
    return ft;
}

// Finds the byte offset whose caret position lies nearest to the screen coordinate x. It tries the
// start and the end of each character; an empty text gives 0.
std::size_t SceneRenderer::caretAt(const engine::Scene& scene, const engine::TextField& field,
                                   const InteractionState& state, float x) {
    const FieldText ft = fieldText(scene, field, placementOf(field).box, state);
    const std::string& t = field.text();
    std::size_t best = 0;
    float bestDistance = std::fabs(x - ft.startX);
    for (std::size_t i = nextChar(t, 0); i <= t.size(); i = nextChar(t, i)) {
        // The whole prefix is measured each time, as drawTextField does for its caret, so both
        // agree on the position.
        const float cx =
            ft.startX + static_cast<float>(text_.lineWidth(t.substr(0, i), ft.pixelSize, ft.bold));
        // With edges at 0, 10 and 20 and a click at 14, the distances are 14, 4 and 6, so the edge
        // at 10 wins. On a tie the earlier edge stays.
        if (std::fabs(x - cx) < bestDistance) {
            bestDistance = std::fabs(x - cx);
            best = i;
        }
        // nextChar returns the size again once it is at the end, so the loop condition alone would
        // never stop it.
        if (i == t.size()) break;
    }
    return best;
}

void SceneRenderer::drawTextField(const engine::Scene& scene, const engine::TextField& f,
                                  const Style& s, const Box& box, const Clip& clip, float opacity,
                                  const InteractionState& state) {
    drawFrame(s, box, opacity);
    const FieldText ft = fieldText(scene, f, box, state);
    // The inset of -2 widens the text area by two pixels on each side, leaving room for a caret at
    // its very edge while text slid sideways stays inside the field.
    setClip(clip.intersect(ft.area.inset(-2)));
    const bool editing = state.editing == &f;
    const Color fg = s.foreground.value_or(kText);
    const int lineH = text_.lineHeight(ft.pixelSize, ft.bold);
    const float textY = std::round(ft.area.y + (ft.area.h - static_cast<float>(lineH)) / 2);
    // Draws one unwrapped line at the field's size and height; x and alpha are the only things
    // that differ between the text and the placeholder.
    const auto drawLine = [&](const std::string& text, float x, float alpha) {
        TextSpec spec;
        spec.text = text;
        spec.pixelSize = ft.pixelSize;
        spec.bold = ft.bold;
        const TextBlock& b = text_.block(spec);
        if (!b.texture) return;
        const SDL_FRect dst{std::round(x), textY, static_cast<float>(b.width),
                            static_cast<float>(b.height)};
        const SDL_Color c = toSdl(fg, opacity * alpha);
        SDL_SetTextureColorMod(b.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(b.texture, c.a);
        SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
    };
    // Anchor and caret may be in either order, so the smaller one gives the left edge. The band
    // goes on before the text and is mostly transparent, so the characters stay readable over it.
    if (editing && state.anchor != state.caret && !f.text().empty()) {
        const auto xAt = [&](std::size_t i) {
            return ft.startX + static_cast<float>(text_.lineWidth(
                                   f.text().substr(0, std::min(i, f.text().size())), ft.pixelSize,
                                   ft.bold));
        };
        const float x0 = xAt(std::min(state.anchor, state.caret));
        const float x1 = xAt(std::max(state.anchor, state.caret));
        const Box selected{x0, textY, x1 - x0, static_cast<float>(lineH), box.scale, 0};
        fillRoundRect(renderer_, selected, 0, s.accent.value_or(kAccent), opacity * 0.35f);
    }
    if (!f.text().empty()) {
        drawLine(f.text(), ft.startX, 1);
    } else if (!f.placeholder.empty()) {
        const float w = static_cast<float>(text_.lineWidth(f.placeholder, ft.pixelSize, ft.bold));
        // The placeholder is measured and aligned by itself, because startX was worked out for the
        // empty text: when centred, that is the middle of the area.
        drawLine(f.placeholder, alignedX(ft.area, w, alignOf(s)), 0.5f);
    }
    if (editing) {
        const double t = state.now - state.caretSince;
        // The caret shows for the first kCaretBlink of each double period and is hidden for the
        // second. Setting caretSince to the present therefore makes it visible at once.
        if (std::fmod(t, 2 * kCaretBlink) < kCaretBlink) {
            const std::string before = f.text().substr(0, std::min(state.caret, f.text().size()));
            const float x = f.text().empty() ? ft.startX
                                             : ft.startX + static_cast<float>(text_.lineWidth(
                                                               before, ft.pixelSize, ft.bold));
            // Nine tenths of the line height, with the remaining tenth split evenly above and
            // below.
            const float h = static_cast<float>(lineH) * 0.9f;
            const Box caret{std::round(x), textY + static_cast<float>(lineH) * 0.05f,
                            std::max(2.0f, 3 * box.scale), h};
            fillRoundRect(renderer_, caret, 0, s.accent.value_or(kAccent), opacity);
        }
    }
    setClip(clip);
    // Queued with the field's box and opacity, since drawing it now would let later widgets cover
    // it.
    if (!f.hint.empty()) hints_.push_back({f.hint, box, opacity});
}

// The hint hangs from the field's lower edge, right-aligned with it, in the "fieldHint" look.
void SceneRenderer::drawFieldHint(const engine::Scene& scene, const std::string& hint,
                                  const Box& box, float opacity) {
    const Style look = namedLook(scene.styles, "fieldHint");
    TextSpec spec;
    spec.text = hint;
    spec.pixelSize =
        std::max(1, static_cast<int>(std::lround(look.fontSize.value_or(24.0f) * box.scale)));
    spec.bold = look.bold.value_or(false);
    const TextBlock& b = text_.block(spec);
    if (!b.texture) return;
    const float pad = look.padding.value_or(8) * box.scale;
    const float w = static_cast<float>(b.width) + 2 * pad;
    // The height includes pad once, half above and half below the text, while the width includes
    // it twice, so the sides get double the room.
    const float h = static_cast<float>(b.height) + pad;
    // A hint wider than the space to its left is stopped at the screen's left edge: a field at x
    // 100, width 300, with a hint of 450 would give -50 and gets 0. The small upward shift laps it
    // over the field's lower border.
    const Box pill{std::round(std::max(0.0f, box.x + box.w - w)),
                   std::round(box.y + box.h - 2 * box.scale),
                   w,
                   h,
                   box.scale,
                   0};
    fillRoundRect(renderer_, pill, look.cornerRadius.value_or(10) * box.scale,
                  look.background.value_or(kText), opacity);
    const SDL_FRect dst{pill.x + pad, pill.y + pad / 2, static_cast<float>(b.width),
                        static_cast<float>(b.height)};
    const SDL_Color c = toSdl(look.foreground.value_or(kText), opacity);
    SDL_SetTextureColorMod(b.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(b.texture, c.a);
    SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
}

// Background, border and accent apply to the check box alone, not to the whole widget. When on,
// the box is filled with the accent and carries a tick; when off, it has the optional background
// and an outline.
void SceneRenderer::drawToggle(const engine::Toggle& t, const Style& s, const Box& box,
                               float opacity) {
    const float size = toggleBoxSize(box);
    const Box check{box.x + s.padding.value_or(0) * box.scale,
                    box.y + (box.h - size) / 2,
                    size,
                    size,
                    box.scale,
                    0};
    // The default is divided by the scale because the whole expression is multiplied by it again;
    // the corner thus stays at 22% of the box's real size.
    const float radius = s.cornerRadius.value_or(size * 0.22f / box.scale) * box.scale;
    if (t.isOn()) {
        fillRoundRect(renderer_, check, radius, s.accent.value_or(kAccent), opacity);
        const Color mark = s.foreground.value_or(kText);
        const float w = std::max(3.0f, size * 0.12f);
        // Tick points are fractions of the check box, so the mark grows with it. The two strokes
        // share the point (0.42, 0.70), the tick's lowest corner.
        const auto px = [&](float fx) { return check.x + fx * size; };
        const auto py = [&](float fy) { return check.y + fy * size; };
        thickLine(renderer_, px(0.24f), py(0.52f), px(0.42f), py(0.70f), w, mark, opacity);
        thickLine(renderer_, px(0.42f), py(0.70f), px(0.77f), py(0.31f), w, mark, opacity);
    } else {
        if (s.background) fillRoundRect(renderer_, check, radius, *s.background, opacity);
        const float bw = s.borderWidth.value_or(3) * box.scale;
        strokeRoundRect(renderer_, check, radius, bw, s.border.value_or(kText), opacity);
    }
}

void SceneRenderer::drawDropdown(const Style& s, const Box& box, float opacity) {
    drawFrame(s, box, opacity);
    // A chevron at the right end says the control opens a list.
    const float size = std::min(box.h * 0.22f, 14.0f * box.scale);
    // cx is the chevron's middle, one arm's length in from the padding. With width 300, height 60,
    // padding 16 and scale 1, the arm is 13.2 and cx 270.8, so the right tip ends at 284, exactly
    // the padding from the edge.
    const float cx = box.x + box.w - s.padding.value_or(16) * box.scale - size;
    const float cy = box.y + box.h / 2;
    const Color c = s.foreground.value_or(kText);
    const float w = std::max(2.0f, 4 * box.scale);
    thickLine(renderer_, cx - size, cy - size / 2, cx, cy + size / 2, w, c, opacity);
    thickLine(renderer_, cx, cy + size / 2, cx + size, cy - size / 2, w, c, opacity);
}

void SceneRenderer::drawSlider(const engine::Slider& sl, const Style& s, const Box& box,
                               float opacity) {
    const SliderGeometry g = sliderGeometry(box);
    // A slider that takes no input is a meter: a thicker bar without a handle to grab.
    const bool meter = !sl.interactable();
    // Thickness follows the height within scaled limits. At height 50 and scale 1, a meter gets 20
    // and a slider with a handle 10; at height 100 they stop at 24 and 12.
    const float trackH = meter ? std::clamp(box.h * 0.4f, 10.0f * box.scale, 24.0f * box.scale)
                               : std::clamp(box.h * 0.2f, 6.0f * box.scale, 12.0f * box.scale);
    const Box track{g.trackX0, g.centreY - trackH / 2, g.trackX1 - g.trackX0, trackH, box.scale, 0};
    fillRoundRect(renderer_, track, trackH / 2, s.background.value_or(kTrack), opacity);
    // The value is used as a fraction from 0 to 1 of the track: with a track from 20 to 220, 0.25
    // puts the handle at 70.
    const float hx = g.trackX0 + sl.value() * (g.trackX1 - g.trackX0);
    const Box filled{g.trackX0, track.y, hx - g.trackX0, trackH, box.scale, 0};
    fillRoundRect(renderer_, filled, trackH / 2, s.foreground.value_or(kAccent), opacity);
    if (meter) return;
    // The border is a full disc under a smaller accent disc, so only a ring of it remains visible.
    if (s.border) fillCircle(renderer_, hx, g.centreY, g.handleRadius, *s.border, opacity);
    const float inset = s.border ? s.borderWidth.value_or(3) * box.scale : 0;
    fillCircle(renderer_, hx, g.centreY, g.handleRadius - inset, s.accent.value_or(kAccent),
               opacity);
}

// Draws a picture, or a block of the background colour when no texture is available. A fill amount
// below 1 shows only a part: a pie for Radial, the left part for Horizontal, the bottom part
// otherwise. The foreground tints a picture and defaults to white, which leaves its colours alone.
void SceneRenderer::drawImage(const engine::Image& img, const Style& s, const Box& box,
                              float opacity) {
    const float fill = img.fillAmount();
    if (fill <= 0) return;
    const Color tint = s.foreground.value_or(Color{255, 255, 255, 255});
    SDL_Texture* tex = nullptr;
    SDL_Rect src{0, 0, 1, 1};
    int texW = 1;
    int texH = 1;
    SDL_FRect dst{box.x, box.y, box.w, box.h};
    if (img.picture && img.picture->texture) {
        tex = pictures_.textureOf(img.picture->texture);
        texW = img.picture->texture->width;
        texH = img.picture->texture->height;
        src = {img.picture->x, img.picture->y, img.picture->width, img.picture->height};
        // A region without a size stands for the whole texture.
        if (src.w <= 0 || src.h <= 0) src = {0, 0, texW, texH};
        if (img.preserveAspect && src.w > 0 && src.h > 0) {
            // The smaller ratio wins, so the picture fits both ways: 200 x 100 in a box of 100 x
            // 100 gives 0.5, drawn 100 x 50 with 25 free above and below.
            const float k =
                std::min(box.w / static_cast<float>(src.w), box.h / static_cast<float>(src.h));
            const float w = static_cast<float>(src.w) * k;
            const float h = static_cast<float>(src.h) * k;
            dst = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
        }
    }
    if (!tex) {
        // Without a picture an image is a plain block of its background colour.
        if (!s.background) return;
        const Box b{dst.x, dst.y, dst.w, dst.h, box.scale, box.rotation};
        // The pie gets no texture here, and the 1 x 1 sizes only stand in for texture dimensions.
        if (img.fillMethod == engine::FillMethod::Radial && fill < 1) {
            texturedPie(renderer_, nullptr, src, 1, 1, dst, fill, box.rotation,
                        toSdl(*s.background, opacity));
            return;
        }
        Box part = b;
        if (img.fillMethod == engine::FillMethod::Horizontal) {
            part.w = b.w * fill;
        } else {
            part.h = b.h * fill;
            part.y = b.y + b.h - part.h;
        }
        fillRoundRect(renderer_, part, s.cornerRadius.value_or(0) * box.scale, *s.background,
                      opacity);
        return;
    }
    const SDL_Color c = toSdl(tint, opacity);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (fill < 1 && img.fillMethod == engine::FillMethod::Radial) {
        texturedPie(renderer_, tex, src, texW, texH, dst, fill, box.rotation, c);
        return;
    }
    // Source and target are cut by the same fraction, so the visible part keeps its scale instead
    // of being squeezed into less space.
    SDL_Rect srcPart = src;
    SDL_FRect dstPart = dst;
    if (fill < 1) {
        if (img.fillMethod == engine::FillMethod::Horizontal) {
            // Drains from the right: the left part stays.
            srcPart.w = static_cast<int>(std::lround(static_cast<float>(src.w) * fill));
            dstPart.w = dst.w * fill;
        } else {
            // Drains from the top: the bottom part stays.
            srcPart.h = static_cast<int>(std::lround(static_cast<float>(src.h) * fill));
            srcPart.y = src.y + src.h - srcPart.h;
            dstPart.h = dst.h * fill;
            dstPart.y = dst.y + dst.h - dstPart.h;
        }
        // Source sizes are whole pixels, so a small fill can round to nothing: 20 pixels at 0.02
        // give 0.4, hence 0.
        if (srcPart.w <= 0 || srcPart.h <= 0) return;
    }
    // Turned about the centre of the whole picture, not of the part shown.
    const SDL_FPoint centre{dst.x + dst.w / 2 - dstPart.x, dst.y + dst.h / 2 - dstPart.y};
    if (std::fmod(box.rotation, 360.0f) == 0.0f) {
        // The software renderer's turning path is slow even for no turn at all.
        SDL_RenderCopyF(renderer_, tex, &srcPart, &dstPart);
        return;
    }
    // SDL turns clockwise for positive angles and Box counts counter-clockwise, hence the minus.
    // The centre is relative to the drawn part: for a height of 100 drained to half, its y is 50 -
    // 50 = 0, the top edge of that part.
    SDL_RenderCopyExF(renderer_, tex, &srcPart, &dstPart, -static_cast<double>(box.rotation),
                      &centre, SDL_FLIP_NONE);
}

// Places the picture by the same region and aspect rules as drawImage, but without tint or partial
// fill. drawWidget draws the button's frame afterwards. With no usable texture only that frame
// shows.
void SceneRenderer::drawButtonPicture(const engine::Button& b, const Box& box, float opacity) {
    const engine::Picture& pic = *b.picture;
    SDL_Texture* tex = pic.texture ? pictures_.textureOf(pic.texture) : nullptr;
    if (!tex) return;
    SDL_Rect src{pic.x, pic.y, pic.width, pic.height};
    if (src.w <= 0 || src.h <= 0) src = {0, 0, pic.texture->width, pic.texture->height};
    SDL_FRect dst{box.x, box.y, box.w, box.h};
    if (b.preserveAspect) {
        const float k =
            std::min(box.w / static_cast<float>(src.w), box.h / static_cast<float>(src.h));
        const float w = static_cast<float>(src.w) * k;
        const float h = static_cast<float>(src.h) * k;
        dst = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    }
    const SDL_Color c = toSdl(Color{255, 255, 255, 255}, opacity);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (std::fmod(box.rotation, 360.0f) == 0.0f) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        return;
    }
    // Without a given centre SDL turns about the middle of dst, which is right here because the
    // picture is drawn whole.
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -static_cast<double>(box.rotation), nullptr,
                      SDL_FLIP_NONE);
}

void SceneRenderer::drawScrollbar(const engine::ScrollRect& list, const Style& s, const Box& box,
                                  float opacity) {
    const engine::Widget* content = list.content();
    if (!content) return;
    const float contentH = content->rect.h;
    const float viewH = list.rect.h;
    // Content that overflows by half a unit or less counts as fitting. This also keeps maxScroll
    // above zero for the division below.
    if (contentH <= viewH + 0.5f || viewH <= 0) return;
    // The thumb covers the share of the content in view: a view of 400 over content of 1600 in a
    // box of 400 gives 100. The minimum keeps it visible on very long lists.
    const float thumbH = std::max(box.h * viewH / contentH, 40.0f * box.scale);
    const float maxScroll = contentH - viewH;
    // Only the space the thumb leaves free is travelled, so at full scroll its end meets the box's
    // end. At 600 of 1200, with 300 free, it sits 150 down. The clamp holds it inside when the
    // offset lies past either end.
    const float y = box.y + (box.h - thumbH) * std::clamp(list.scrollY() / maxScroll, 0.0f, 1.0f);
    const float w = 6 * box.scale;
    const Box thumb{box.x + box.w - w - 4 * box.scale, y, w, thumbH, box.scale, 0};
    Color c = s.accent.value_or(kText);
    c.a = static_cast<std::uint8_t>(c.a / 2);
    fillRoundRect(renderer_, thumb, w / 2, c, opacity);
}

// Uses the drop-down's box but not its clip, so the list can reach past a scrolling parent. draw()
// has lifted the clip before calling it.
void SceneRenderer::drawDropdownList(const engine::Scene& scene, const engine::Dropdown& d) {
    const Box box = placementOf(d).box;
    const auto rows = dropdownRows(box, d.options.size(), static_cast<float>(kScreenHeight));
    if (rows.empty()) return;
    const Style list = namedLook(scene.styles, "dropdownList");
    // One box from the first row's top to the last row's bottom, used for the shared background
    // and border.
    const Box all{rows.front().x, rows.front().y,
                  rows.front().w, rows.back().y + rows.back().h - rows.front().y,
                  box.scale,      0};
    const float radius = list.cornerRadius.value_or(0) * box.scale;
    fillRoundRect(renderer_, all, radius, list.background.value_or(kTrack), 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == d.value();
        const Style item = namedLook(scene.styles, "dropdownItem", chosen ? "on" : "");
        if (item.background)
            fillRoundRect(renderer_, rows[i].inset(4 * box.scale), radius, *item.background, 1);
        Style textStyle = item;
        if (!textStyle.valign) textStyle.valign = "middle";
        drawText(d.options[i], textStyle, rows[i].inset(item.padding.value_or(20) * box.scale), 1,
                 false);
    }
    // The outline comes last so that no row's background paints over it.
    if (list.border && list.borderWidth)
        strokeRoundRect(renderer_, all, radius, *list.borderWidth * box.scale, *list.border, 1);
}

// Draws the toasts from the last entry to the first, stacking them downward. Call it after draw(),
// since clearing the screen would wipe them.
void SceneRenderer::drawToasts(const engine::StyleSheet& styles,
                               const std::vector<ToastView>& toasts) {
    setClip({});
    const Style s = namedLook(styles, "toast");
    const float padX = s.padding.value_or(32);
    const float padY = padX * 0.6f;
    // Toasts hang from the top of the screen, over titles rather than over the controls every
    // view keeps at its bottom (a Back button, the end of a session); the newest sits highest.
    float top = 48;
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        TextSpec spec;
        spec.text = it->text;
        spec.pixelSize = static_cast<int>(std::lround(s.fontSize.value_or(30)));
        spec.bold = s.bold.value_or(false);
        // Leaves 80 pixels free on each side plus the padding: with the default padding of 32 on a
        // 720 wide screen, lines may be 720 - 160 - 64 = 496 wide.
        spec.wrapWidth = kScreenWidth - 160 - static_cast<int>(2 * padX);
        // A toast may name a file by its whole path: a word longer than the line is cut after
        // a '/' rather than run off the screen, and a message too tall is set smaller.
        spec.breakWords = true;
        spec.align = HAlign::Center;
        spec.pixelSize = text_.fittingSize(spec, spec.wrapWidth + 1, kScreenHeight / 2, false);
        const TextBlock& block = text_.block(spec);
        const float w = static_cast<float>(block.width) + 2 * padX;
        const float h = static_cast<float>(block.height) + 2 * padY;
        const Box box{(static_cast<float>(kScreenWidth) - w) / 2, top, w, h, 1, 0};
        // Half the height as default radius gives fully round ends.
        fillRoundRect(renderer_, box, s.cornerRadius.value_or(h / 2),
                      s.background.value_or(Color{40, 44, 52, 235}), it->opacity);
        if (block.texture) {
            const SDL_Color c = toSdl(s.foreground.value_or(kText), it->opacity);
            SDL_SetTextureColorMod(block.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(block.texture, c.a);
            const SDL_FRect dst{std::round(box.x + padX), std::round(box.y + padY),
                                static_cast<float>(block.width), static_cast<float>(block.height)};
            SDL_RenderCopyF(renderer_, block.texture, nullptr, &dst);
        }
        // The gap is fixed at 16: a first toast at 48 with a height of 60 puts the next at 124. A
        // fading toast keeps its full place until it leaves the list.
        top = box.y + h + 16;
    }
}

}  // namespace pm::platform::desktop
