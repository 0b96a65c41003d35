// The painter's text: labels and captions, text fields with caret and selection, the hints under
// invalid fields, and the toasts.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/painter.hpp"
#include "engine/painter_looks.hpp"

namespace pm::engine {

using namespace painting;

namespace {

// The end of the UTF-8 character that starts at `i`.
std::size_t nextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// A toast's distance from the screen's edges and from what it keeps clear of, the steps in which
// it looks for room, and the height its text is set smaller to stay within.
constexpr float kToastMargin = 8;
constexpr float kToastStep = 4;
constexpr int kToastMaxTextHeight = 200;

}  // namespace

void Painter::paintText(const std::string& text, const Style& s, const Box& area, float opacity,
                        bool wrapByDefault, bool preferOneLine) {
    if (text.empty()) return;
    TextSpec spec;
    spec.text = text;
    spec.pixelSize = pixelSizeOf(s, area);
    spec.bold = s.bold.value_or(false);
    spec.wrapWidth = s.wrap.value_or(wrapByDefault) ? std::max(1, static_cast<int>(area.w)) : 0;
    spec.tabStop = std::max(
        1, static_cast<int>(std::lround(s.tabStop.value_or(kDefaultTabStop) * area.scale)));
    spec.align = alignOf(s);
    // Text that would spill out of its box is set smaller, down to a limit.
    const int boxW = static_cast<int>(std::ceil(area.w)) + 1;
    const int boxH = static_cast<int>(std::ceil(area.h)) + 1;
    if (area.w > 0 && area.h > 0)
        spec.pixelSize = text_.fittingSize(spec, boxW, boxH, preferOneLine);
    const TextBlock& block = text_.block(spec);
    if (block.runs.empty()) return;
    textBlock(block, std::round(alignedX(area, block.width, spec.align)),
              std::round(alignedY(area, block.height, s)), spec.pixelSize, spec.bold,
              faded(s.foreground.value_or(kText), opacity));
}

void Painter::paintLabel(const Label& label, const Style& s, const Box& box, float opacity,
                         bool caption) {
    paintFrame(s, box, opacity);
    paintText(label.text(), s, box.inset(s.padding.value_or(0) * box.scale), opacity, true,
              caption);
}

Painter::FieldText Painter::fieldText(const Scene& scene, const TextField& f, const Box& box,
                                      const InteractionState& state) {
    const Style s = lookOf(scene.styles, f, paintedStates(f, state));
    FieldText ft;
    ft.area = box.inset(s.padding.value_or(16) * box.scale);
    ft.pixelSize = pixelSizeOf(s, box);
    ft.bold = s.bold.value_or(false);
    const float width = text_.lineWidth(f.text(), ft.pixelSize, ft.bold);
    const bool editing = state.editing == &f;
    if (width > ft.area.w) {
        // Too long to show whole: keep the caret (or the end) in view.
        float caretX = width;
        if (editing)
            caretX = text_.lineWidth(f.text().substr(0, std::min(state.caret, f.text().size())),
                                     ft.pixelSize, ft.bold);
        ft.startX = ft.area.x - std::max(0.0f, caretX - ft.area.w + 4);
    } else {
        ft.startX = alignedX(ft.area, width, alignOf(s));
    }
    return ft;
}

std::size_t Painter::caretAt(const Scene& scene, const TextField& field,
                             const InteractionState& state, float x) {
    const FieldText ft = fieldText(scene, field, placementOf(field).box, state);
    const std::string& t = field.text();
    std::size_t best = 0;
    float bestDistance = std::fabs(x - ft.startX);
    for (std::size_t i = nextChar(t, 0); i <= t.size(); i = nextChar(t, i)) {
        const float cx = ft.startX + text_.lineWidth(t.substr(0, i), ft.pixelSize, ft.bold);
        if (std::fabs(x - cx) < bestDistance) {
            bestDistance = std::fabs(x - cx);
            best = i;
        }
        if (i == t.size()) break;
    }
    return best;
}

void Painter::paintTextField(const Scene& scene, const TextField& f, const Style& s, const Box& box,
                             const Clip& clip, float opacity, const InteractionState& state) {
    paintFrame(s, box, opacity);
    const FieldText ft = fieldText(scene, f, box, state);
    setClip(clip.intersect(ft.area.inset(-2)));
    const bool editing = state.editing == &f;
    const Color fg = s.foreground.value_or(kText);
    const Color accent = s.accent.value_or(kAccent);
    const float lineH = text_.lineHeight(ft.pixelSize, ft.bold);
    const float textY = std::round(ft.area.y + (ft.area.h - lineH) / 2);
    const auto oneLine = [&](const std::string& text, float x, float alpha) {
        add(DrawText{text, std::round(x), textY, static_cast<float>(ft.pixelSize), ft.bold,
                     faded(fg, opacity * alpha)});
    };
    const auto xAt = [&](std::size_t i) {
        return ft.startX + text_.lineWidth(f.text().substr(0, std::min(i, f.text().size())),
                                           ft.pixelSize, ft.bold);
    };
    if (editing && state.anchor != state.caret && !f.text().empty()) {
        const float x0 = xAt(std::min(state.anchor, state.caret));
        const float x1 = xAt(std::max(state.anchor, state.caret));
        roundRect({x0, textY, x1 - x0, lineH, box.scale, 0}, 0, faded(accent, opacity * 0.35f));
    }
    if (!f.text().empty()) {
        oneLine(f.text(), ft.startX, 1);
    } else if (!f.placeholder.empty()) {
        const float w = text_.lineWidth(f.placeholder, ft.pixelSize, ft.bold);
        oneLine(f.placeholder, alignedX(ft.area, w, alignOf(s)), 0.5f);
    }
    if (editing) {
        const double t = state.now - state.caretSince;
        if (std::fmod(t, 2 * kCaretBlink) < kCaretBlink) {
            const float x = f.text().empty() ? ft.startX : xAt(state.caret);
            const Box caret{std::round(x), textY + lineH * 0.05f, std::max(2.0f, 3 * box.scale),
                            lineH * 0.9f};
            roundRect(caret, 0, faded(accent, opacity));
        }
    }
    setClip(clip);
    if (!f.hint.empty()) hints_.push_back({f.hint, box, opacity});
}

// The hint hangs from the field's lower edge, right-aligned with it, in the "fieldHint" look.
void Painter::paintFieldHint(const Scene& scene, const std::string& hint, const Box& box,
                             float opacity) {
    const Style look = namedLook(scene.styles, "fieldHint");
    TextSpec spec;
    spec.text = hint;
    spec.pixelSize =
        std::max(1, static_cast<int>(std::lround(look.fontSize.value_or(24.0f) * box.scale)));
    spec.bold = look.bold.value_or(false);
    const TextBlock& b = text_.block(spec);
    if (b.runs.empty()) return;
    const float pad = look.padding.value_or(8) * box.scale;
    const float w = b.width + 2 * pad;
    const float h = b.height + pad;
    const Box pill{std::round(std::max(0.0f, box.x + box.w - w)),
                   std::round(box.y + box.h - 2 * box.scale),
                   w,
                   h,
                   box.scale,
                   0};
    roundRect(pill, look.cornerRadius.value_or(10) * box.scale,
              faded(look.background.value_or(kText), opacity));
    textBlock(b, pill.x + pad, pill.y + pad / 2, spec.pixelSize, spec.bold,
              faded(look.foreground.value_or(kText), opacity));
}

namespace {

// What a toast must not cover: the shown texts and controls, where they are on the screen. A
// control as large as half the screen (the backdrop a sheet closes on) is the sheet's ground, not
// something to keep clear.
void gatherObstacles(const Widget& w, const Clip& clip, float screenArea,
                     std::vector<DrawRect>& out) {
    if (!w.shown() || clip.empty()) return;
    const Box box = placementOf(w).box;
    const Clip inside = clip.intersect(box);
    const bool text = w.kind() == WidgetKind::Label && !static_cast<const Label&>(w).text().empty();
    const bool control = isControl(w.kind()) && w.kind() != WidgetKind::ScrollRect;
    if ((text || control) && box.w * box.h < screenArea / 2 && !inside.empty())
        out.push_back({inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0});
    const Clip forChildren = clipForChildren(clip, box, w);
    for (const auto& c : w.children()) gatherObstacles(*c, forChildren, screenArea, out);
}

// The lowest bottom edge of what stands above `below` across the screen's middle (where toasts
// are), or the top of the screen.
float lowestObstacleBottom(const std::vector<DrawRect>& obstacles, float below) {
    float bottom = 0;
    for (const auto& o : obstacles)
        if (o.y < below && o.y + o.h <= below) bottom = std::max(bottom, o.y + o.h);
    return bottom;
}

bool overlapsAny(const DrawRect& r, const std::vector<DrawRect>& obstacles) {
    for (const auto& o : obstacles)
        if (r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) return true;
    return false;
}

}  // namespace

void Painter::addToasts(DrawList& list, const Scene& scene, const std::vector<ToastView>& toasts) {
    if (toasts.empty()) return;
    list_ = &list;
    clip_ = {};
    const Style s = namedLook(scene.styles, "toast");
    const float padX = s.padding.value_or(32);
    const float padY = padX * 0.6f;
    const auto fontSize = static_cast<int>(std::lround(s.fontSize.value_or(30)));
    const int wrapWidth = static_cast<int>(list.width) - 160 - static_cast<int>(2 * padX);
    std::vector<DrawRect> obstacles;
    gatherObstacles(scene.root(), {}, list.width * list.height, obstacles);
    float lowest = list.height - kToastMargin;  // where the next toast's bottom may go
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        TextSpec spec;
        spec.text = it->text;
        spec.pixelSize = fontSize;
        spec.bold = s.bold.value_or(false);
        spec.wrapWidth = wrapWidth;
        // A toast may name a file by its whole path: a word longer than the line is cut after
        // a '/' rather than run off the screen, and a message too tall is set smaller.
        spec.breakWords = true;
        spec.align = HAlign::Center;
        // Where a toast of this text stands clear of every text and control (with a margin):
        // as low as it can; none when nowhere.
        const auto placeAt = [&](int maxTextHeight,
                                 int wrap) -> std::optional<std::pair<TextSpec, float>> {
            TextSpec sized = spec;
            sized.wrapWidth = wrap;
            sized.pixelSize = text_.fittingSize(sized, wrap + 1, maxTextHeight, false);
            const TextBlock& b = text_.block(sized);
            const float w = std::round(b.width + 2 * padX);
            const float h = std::round(b.height + 2 * padY);
            const float x = std::round((list.width - w) / 2);
            for (float top = lowest - h; top >= kToastMargin; top -= kToastStep) {
                const DrawRect around{x - kToastMargin, top - kToastMargin, w + 2 * kToastMargin,
                                      h + 2 * kToastMargin};
                if (!overlapsAny(around, obstacles)) return std::pair{sized, top};
            }
            return std::nullopt;
        };
        // Set smaller, and as wide as the screen allows, to fit the room under the lowest text
        // or control, if it fits nowhere as it is; at the bottom over whatever is there if it
        // fits nowhere at all.
        auto placed = placeAt(kToastMaxTextHeight, wrapWidth);
        if (!placed) {
            const float room = lowest - lowestObstacleBottom(obstacles, lowest) - 2 * kToastMargin;
            const int fullWrap =
                static_cast<int>(list.width - 2 * kToastMargin) - static_cast<int>(2 * padX);
            if (room > 2 * padY) placed = placeAt(static_cast<int>(room - 2 * padY), fullWrap);
        }
        if (!placed) {
            TextSpec sized = spec;
            sized.pixelSize =
                text_.fittingSize(spec, spec.wrapWidth + 1, kToastMaxTextHeight, false);
            placed = std::pair{sized, lowest - (text_.block(sized).height + 2 * padY)};
        }
        spec = placed->first;
        const TextBlock& block = text_.block(spec);
        const float w = std::round(block.width + 2 * padX);
        const float h = std::round(block.height + 2 * padY);
        const float x = std::round((list.width - w) / 2);
        const float y = std::round(placed->second);
        const Box box{x, y, w, h, 1, 0};
        roundRect(box, s.cornerRadius.value_or(h / 2),
                  faded(s.background.value_or(Color{40, 44, 52, 235}), it->opacity));
        textBlock(block, std::round(box.x + padX), std::round(box.y + padY), spec.pixelSize,
                  spec.bold, faded(s.foreground.value_or(kText), it->opacity));
        obstacles.push_back({x, y, w, h});
        lowest = y - kToastMargin;
    }
    list_ = nullptr;
}

}  // namespace pm::engine
