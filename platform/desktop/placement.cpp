/*
 * Turns widget rects into screen boxes by walking from the root down. placementOf() climbs the
 * parents, then applies clipForChildren and childBox at each step, so its result matches a
 * top-down drawing pass that uses the same two functions.
 */
#include "platform/desktop/placement.hpp"

namespace pm::platform::desktop {

Box rootBox(const engine::Widget& root) {
    return {root.rect.x, root.rect.y,  root.rect.w * root.scale, root.rect.h * root.scale,
            root.scale,  root.rotation};
}

// The centre is placed at the parent's scale and the size at the combined one. With a parent at x
// 100, scale 2, and a child at x 10, width 40, scale 0.5, the centre is 100 + 30 * 2 = 160, the
// width 40 and the left edge 140.
Box childBox(const Box& parentBox, const engine::Widget& parent, const engine::Widget& child) {
    float originY = parentBox.y;
    if (const auto* list = dynamic_cast<const engine::ScrollRect*>(&parent);
        list && list->content() == &child)
        originY -= list->scrollY() * parentBox.scale;
    const float ps = parentBox.scale;
    const float s = ps * child.scale;
    const float cx = parentBox.x + (child.rect.x + child.rect.w / 2) * ps;
    const float cy = originY + (child.rect.y + child.rect.h / 2) * ps;
    return {cx - child.rect.w * s / 2,
            cy - child.rect.h * s / 2,
            child.rect.w * s,
            child.rect.h * s,
            s,
            parentBox.rotation + child.rotation};
}

Clip clipForChildren(const Clip& clip, const Box& box, const engine::Widget& w) {
    return w.kind() == engine::WidgetKind::ScrollRect ? clip.intersect(box) : clip;
}

Placed placementOf(const engine::Widget& w) {
    std::vector<const engine::Widget*> chain;
    for (const engine::Widget* at = &w; at; at = at->parent()) chain.push_back(at);
    Placed p{rootBox(*chain.back()), {}};
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        p.clip = clipForChildren(p.clip, p.box, *chain[i]);
        p.box = childBox(p.box, *chain[i], *chain[i - 1]);
    }
    return p;
}

// With 5 rows of 80, a drop-down at y 1100, height 80, and a screen of 1280, the list would end at
// 1580, so it opens upward from 700. If neither side has room, it slides up, at most to 0.
std::vector<Box> dropdownRows(const Box& dropdown, std::size_t count, float screenHeight) {
    const float rowH = std::max(dropdown.h, 64.0f * dropdown.scale);
    const float total = rowH * static_cast<float>(count);
    float top = dropdown.y + dropdown.h;
    if (top + total > screenHeight && dropdown.y - total >= 0) top = dropdown.y - total;
    if (top + total > screenHeight) top = std::max(0.0f, screenHeight - total);
    std::vector<Box> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(
            {dropdown.x, top + rowH * static_cast<float>(i), dropdown.w, rowH, dropdown.scale, 0});
    return rows;
}

}  // namespace pm::platform::desktop
