/*
 * Works out screen boxes on demand from the widget tree. placementOf climbs the parent links to
 * the root, then comes back down, applying clipForChildren and childBox at each step. Nothing is
 * cached here, so a result goes stale once a rect, scale, rotation or scroll offset on that path
 * changes.
 */
#include "engine/placement.hpp"

#include <cmath>
#include <numbers>

namespace pm::engine {

bool Box::contains(float px, float py) const {
    if (rotation != 0) {
        // Into the box's own frame: turn the point back about the centre. On a y-down screen a
        // counter-clockwise turn by a maps (dx, dy) to (dx cos a + dy sin a, -dx sin a + dy cos a).
        const float a = rotation * std::numbers::pi_v<float> / 180;
        const float dx = px - centreX();
        const float dy = py - centreY();
        px = centreX() + dx * std::cos(a) - dy * std::sin(a);
        py = centreY() + dx * std::sin(a) + dy * std::cos(a);
    }
    return px >= x && px < x + w && py >= y && py < y + h;
}

Box rootBox(const Widget& root) {
    return {root.rect.x, root.rect.y,  root.rect.w * root.scale, root.rect.h * root.scale,
            root.scale,  root.rotation};
}

Box childBox(const Box& parentBox, const Widget& parent, const Widget& child) {
    float originY = parentBox.y;
    // The shift applies to the list's content alone; another child of the list stays put while it
    // scrolls.
    if (const auto* list = dynamic_cast<const ScrollRect*>(&parent);
        list && list->content() == &child)
        originY -= list->scrollY() * parentBox.scale;
    const float ps = parentBox.scale;
    const float s = ps * child.scale;
    // The centre is placed with the parent's scale, the size with both scales: a parent at x 100,
    // scale 2, and a child at x 10, width 20, scale 0.5 give centre 140, width 20 and left edge
    // 130.
    const float cx = parentBox.x + (child.rect.x + child.rect.w / 2) * ps;
    const float cy = originY + (child.rect.y + child.rect.h / 2) * ps;
    return {cx - child.rect.w * s / 2,
            cy - child.rect.h * s / 2,
            child.rect.w * s,
            child.rect.h * s,
            s,
            parentBox.rotation + child.rotation};
}

Clip clipForChildren(const Clip& clip, const Box& box, const Widget& w) {
    return w.kind() == WidgetKind::ScrollRect ? clip.intersect(box) : clip;
}

Placed placementOf(const Widget& w) {
    std::vector<const Widget*> chain;
    for (const Widget* at = &w; at; at = at->parent()) chain.push_back(at);
    Placed p{rootBox(*chain.back()), {}};
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        // The clip needs the parent's box, so it is taken before the next line replaces that box
        // with the child's.
        p.clip = clipForChildren(p.clip, p.box, *chain[i]);
        p.box = childBox(p.box, *chain[i], *chain[i - 1]);
    }
    return p;
}

Rect screenRectOf(const Widget& w) {
    const Box b = placementOf(w).box;
    return {b.x, b.y, b.w, b.h};
}

SliderGeometry sliderGeometry(const Box& box) {
    // The track stops one radius short of both ends, which keeps the handle inside: a box 300 by
    // 40 at scale 1 gives radius 20 and a track from x + 20 to x + 280.
    const float r = std::min(box.h / 2, 22.0f * box.scale);
    return {box.x + r, box.x + box.w - r, box.y + box.h / 2, r};
}

float sliderValueAt(const Box& box, float x) {
    const SliderGeometry g = sliderGeometry(box);
    // A box too narrow for a track would otherwise divide by zero.
    if (g.trackX1 <= g.trackX0) return 0;
    return std::clamp((x - g.trackX0) / (g.trackX1 - g.trackX0), 0.0f, 1.0f);
}

std::vector<Box> dropdownRows(const Box& dropdown, std::size_t count, float screenHeight) {
    const float rowH = std::max(dropdown.h, 64.0f * dropdown.scale);
    const float total = rowH * static_cast<float>(count);
    float top = dropdown.y + dropdown.h;
    // With a screen height of 1280, five rows of 64 under a box at y 1000, height 60, would end at
    // 1380, so they start at 680 instead. If neither side has room, the next line slides the list
    // up, at most to the top edge.
    if (top + total > screenHeight && dropdown.y - total >= 0) top = dropdown.y - total;
    if (top + total > screenHeight) top = std::max(0.0f, screenHeight - total);
    std::vector<Box> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(
            {dropdown.x, top + rowH * static_cast<float>(i), dropdown.w, rowH, dropdown.scale, 0});
    return rows;
}

}  // namespace pm::engine
