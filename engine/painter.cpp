/*
 * Walks the widget tree and appends draw commands, each widget's before its children's, so that
 * what comes later lies on top. paint() sets up list_, clip_ and hints_ for one run, and the
 * drawing helpers append through list_, so it must point at a list before they are called.
 * paintWidget turns a widget's states into a style, hands the drawing to the method for its kind,
 * then passes clip, opacity and text look down to the children.
 */
#include "engine/painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/painter_looks.hpp"

namespace pm::engine {

using namespace painting;

WidgetStates paintedStates(const Widget& w, const InteractionState& st) {
    WidgetStates s;
    if (const auto* t = dynamic_cast<const Toggle*>(&w)) s.on = t->isOn();
    const bool control = isControl(w.kind()) && w.kind() != WidgetKind::ScrollRect;
    // The ring shows only where keys go, not on whatever was pressed last.
    s.focused = control && (st.focused == &w || st.editing == &w);
    s.pressed = st.pressed == &w;
    // Labels, images and views never count as disabled themselves; inside a disabled control they
    // fade through the opacity paintWidget hands down.
    s.disabled = control && !w.reachable();
    if (const auto* f = dynamic_cast<const TextField*>(&w)) s.invalid = !f->hint.empty();
    return s;
}

// At scale 1 a box 80 high gives 52 and one 40 high gives 40. paintToggle and the label shift in
// paintWidget both use this, so box and label stay in step.
float toggleBoxSize(const Box& box) {
    return std::min(box.h, 52.0f * box.scale);
}

// The product is clamped before it is narrowed to eight bits: alpha 255 at opacity 1.2 would be
// 306 and wrap round.
Color faded(Color c, float opacity) {
    const float a = std::clamp(static_cast<float>(c.a) * opacity, 0.0f, 255.0f);
    c.a = static_cast<std::uint8_t>(std::lround(a));
    return c;
}

// Keeps at most one clip pushed at a time, so `clip` must already be cut to its parents'. Siblings
// under the same clip add no commands, and an unlimited clip only pops.
void Painter::setClip(const Clip& clip) {
    const bool same = clip.unlimited()
                          ? clip_.unlimited()
                          : !clip_.unlimited() && clip.x0 == clip_.x0 && clip.y0 == clip_.y0 &&
                                clip.x1 == clip_.x1 && clip.y1 == clip_.y1;
    if (same) return;
    // One level deep: each clip the painter sets is a whole one, not a narrowing.
    if (!clip_.unlimited()) add(DrawPopClip{});
    if (!clip.unlimited())
        add(DrawPushClip{{clip.x0, clip.y0, std::max(0.0f, clip.x1 - clip.x0),
                          std::max(0.0f, clip.y1 - clip.y0)}});
    clip_ = clip;
}

void Painter::roundRect(const Box& b, float radius, Color fill, Color border, float borderWidth) {
    if (b.w <= 0 || b.h <= 0) return;
    if (fill.a == 0 && (border.a == 0 || borderWidth <= 0)) return;
    add(DrawRoundRect{{b.x, b.y, b.w, b.h}, radius, fill, border, borderWidth});
}

void Painter::line(float x0, float y0, float x1, float y1, float width, Color c) {
    if (c.a == 0) return;
    add(DrawLine{x0, y0, x1, y1, width, c});
}

void Painter::textBlock(const TextBlock& block, float x, float y, int pixelSize, bool bold,
                        Color c) {
    if (c.a == 0) return;
    for (const auto& run : block.runs)
        add(DrawText{run.text, x + run.x, y + run.y, static_cast<float>(pixelSize), bold, c});
}

DrawList Painter::paint(const Scene& scene, const InteractionState& state) {
    DrawList list;
    list.width = scene.root().rect.w;
    list.height = scene.root().rect.h;
    // Under everything: the "screen" look's background.
    list.clear = namedLook(scene.styles, "screen").background.value_or(list.clear);
    // The backdrop is made opaque whatever alpha the style gives it.
    list.clear.a = 255;
    list_ = &list;
    clip_ = {};
    hints_.clear();
    const Widget& root = scene.root();
    paintWidget(scene, root, rootBox(root), {}, 1, state, nullptr);
    // Drops the clip the last widget left, which would otherwise cut the hints. The same call
    // before returning pops whatever is still pushed, so pushes and pops balance.
    setClip({});
    // Over everything else: a hint may reach over the widget under its field.
    for (const auto& h : hints_) paintFieldHint(scene, h.text, h.box, h.opacity);
    if (state.openDropdown && state.openDropdown->shownInHierarchy())
        paintDropdownList(scene, *state.openDropdown);
    setClip({});
    // `list` is a local, so the pointer must not outlive this call.
    list_ = nullptr;
    return list;
}

void Painter::paintWidget(const Scene& scene, const Widget& w, const Box& box, const Clip& clip,
                          float opacity, const InteractionState& state, const Style* textLook) {
    if (!w.shown() || clip.empty()) return;
    // Rows scrolled out of a list are skipped with everything inside them.
    if (!clip.unlimited() && (box.y >= clip.y1 || box.y + box.h <= clip.y0 || box.x >= clip.x1 ||
                              box.x + box.w <= clip.x0))
        return;
    // Comes after the tests above, so a skipped widget adds no clip commands either.
    setClip(clip);
    const WidgetStates states = paintedStates(w, state);
    Style s = lookOf(scene.styles, w, states);
    // The control's text look goes over the label's own, so a button's ":pressed" foreground
    // recolours its caption. What the control leaves unset stays as the label style has it.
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
            paintFrame(s, box, opacity);
            break;
        case WidgetKind::Button: {
            const auto& b = static_cast<const Button&>(w);
            // A picture button: the picture as it is, its pressed or disabled look over it.
            if (b.picture) paintButtonPicture(b, box, opacity);
            paintFrame(s, box, opacity);
            break;
        }
        case WidgetKind::Label:
            paintLabel(static_cast<const Label&>(w), s, box, opacity, textLook != nullptr);
            break;
        case WidgetKind::TextField:
            paintTextField(scene, static_cast<const TextField&>(w), s, box, clip, opacity, state);
            break;
        case WidgetKind::Toggle:
            paintToggle(static_cast<const Toggle&>(w), s, box, opacity);
            break;
        case WidgetKind::Dropdown:
            paintDropdown(s, box, opacity);
            break;
        case WidgetKind::Slider:
            paintSlider(static_cast<const Slider&>(w), s, box, opacity);
            break;
        case WidgetKind::Image:
            paintImage(static_cast<const Image&>(w), s, box, opacity);
            break;
    }
    const Clip inner = clipForChildren(clip, box, w);
    // Only the children fade; the disabled widget itself shows its ":disabled" look. Opacity
    // multiplies on the way down, so nested disabled controls fade further.
    const float childOpacity = opacity * (states.disabled ? kDisabledOpacity : 1.0f);
    const bool toggle = w.kind() == WidgetKind::Toggle;
    const bool passesTextLook =
        w.kind() == WidgetKind::Button || toggle || w.kind() == WidgetKind::Dropdown;
    // Padding passes only from a button: a toggle's and a drop-down's place their box and chevron.
    Style passed = s;
    if (w.kind() != WidgetKind::Button) passed.padding.reset();
    // A view inside a button hands the button's look on, so labels deeper down still get it.
    const Style* childTextLook = passesTextLook ? &passed : textLook;
    for (const auto& c : w.children()) {
        Box cb = childBox(box, w, *c);
        if (toggle && c->kind() == WidgetKind::Label) {
            // A toggle's label sits to the right of its check box.
            const float left =
                box.x + s.padding.value_or(0) * box.scale + toggleBoxSize(box) + 16 * box.scale;
            if (cb.x < left) {
                // The right edge stays put, so the width must be worked out before x changes. With
                // left at 68, a label at 40 and 200 wide becomes 172 wide at 68.
                cb.w = std::max(0.0f, cb.x + cb.w - left);
                cb.x = left;
            }
        }
        paintWidget(scene, *c, cb, inner, childOpacity, state, childTextLook);
    }
    if (const auto* list = dynamic_cast<const ScrollRect*>(&w)) {
        // The children may have left a narrower clip in force. The bar comes after them so that it
        // lies over the rows.
        setClip(inner);
        paintScrollbar(*list, s, box, opacity);
    }
}

// A border needs both a colour and a width above zero. With neither fill nor border, both colours
// are transparent and roundRect adds nothing.
void Painter::paintFrame(const Style& s, const Box& box, float opacity) {
    const float radius = s.cornerRadius.value_or(0) * box.scale;
    const Color fill = s.background ? faded(*s.background, opacity) : Color{0, 0, 0, 0};
    const bool stroked = s.border && s.borderWidth.value_or(0) > 0;
    const Color border = stroked ? faded(*s.border, opacity) : Color{0, 0, 0, 0};
    roundRect(box, radius, fill, border, stroked ? *s.borderWidth * box.scale : 0);
}

}  // namespace pm::engine
