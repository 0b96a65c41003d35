// The painter's controls and pictures: toggles, drop-downs and their open list, sliders and
// meters, images (fill, rotation, tint), picture buttons and the scrollbars of lists.
#include <algorithm>
#include <cmath>

#include "engine/painter.hpp"
#include "engine/painter_looks.hpp"

namespace pm::engine {

using namespace painting;

// The check box stands at the left, centred in height. On, it is an accent block with a tick and
// no border; off, an outline over the background, if there is one.
void Painter::paintToggle(const Toggle& t, const Style& s, const Box& box, float opacity) {
    const float size = toggleBoxSize(box);
    const Box check{box.x + s.padding.value_or(0) * box.scale,
                    box.y + (box.h - size) / 2,
                    size,
                    size,
                    box.scale,
                    0};
    // A style's radius is unscaled but size is already scaled, so the default is divided by the
    // scale to cancel the multiplication. At scale 2 a size of 104 gives 11.44, then 22.88, which
    // is 0.22 of the size.
    const float radius = s.cornerRadius.value_or(size * 0.22f / box.scale) * box.scale;
    if (t.isOn()) {
        roundRect(check, radius, faded(s.accent.value_or(kAccent), opacity));
        const Color mark = faded(s.foreground.value_or(kText), opacity);
        const float w = std::max(3.0f, size * 0.12f);
        // px and py turn fractions of the check box into screen positions, so the tick grows with
        // the box.
        const auto px = [&](float fx) { return check.x + fx * size; };
        const auto py = [&](float fy) { return check.y + fy * size; };
        line(px(0.24f), py(0.52f), px(0.42f), py(0.70f), w, mark);
        line(px(0.42f), py(0.70f), px(0.77f), py(0.31f), w, mark);
    } else {
        if (s.background) roundRect(check, radius, faded(*s.background, opacity));
        const float bw = s.borderWidth.value_or(3) * box.scale;
        roundRect(check, radius, {0, 0, 0, 0}, faded(s.border.value_or(kText), opacity), bw);
    }
}

void Painter::paintDropdown(const Style& s, const Box& box, float opacity) {
    paintFrame(s, box, opacity);
    // A chevron at the right end says the control opens a list.
    const float size = std::min(box.h * 0.22f, 14.0f * box.scale);
    // cx is the chevron's middle, set so that its right tip ends at the padding. With a box 300
    // wide at x 0, padding 16 and size 14, cx is 270 and the tip is at 284.
    const float cx = box.x + box.w - s.padding.value_or(16) * box.scale - size;
    const float cy = box.y + box.h / 2;
    const Color c = faded(s.foreground.value_or(kText), opacity);
    const float w = std::max(2.0f, 4 * box.scale);
    line(cx - size, cy - size / 2, cx, cy + size / 2, w, c);
    line(cx, cy + size / 2, cx + size, cy - size / 2, w, c);
}

void Painter::paintSlider(const Slider& sl, const Style& s, const Box& box, float opacity) {
    const SliderGeometry g = sliderGeometry(box);
    // A slider that takes no input is a meter: a thicker bar without a handle to grab.
    const bool meter = !sl.interactable();
    // At scale 1 a box 40 high gives a meter a bar of 16 and a slider a track of 8. The limits
    // keep very low or very tall boxes from distorting them.
    const float trackH = meter ? std::clamp(box.h * 0.4f, 10.0f * box.scale, 24.0f * box.scale)
                               : std::clamp(box.h * 0.2f, 6.0f * box.scale, 12.0f * box.scale);
    const Box track{g.trackX0, g.centreY - trackH / 2, g.trackX1 - g.trackX0, trackH, box.scale, 0};
    roundRect(track, trackH / 2, faded(s.background.value_or(kTrack), opacity));
    // With a track from 10 to 210, a value of 0.25 puts the handle at 60. At 0 the filled part has
    // no width and roundRect drops it.
    const float hx = g.trackX0 + sl.value() * (g.trackX1 - g.trackX0);
    const Box filled{g.trackX0, track.y, hx - g.trackX0, trackH, box.scale, 0};
    roundRect(filled, trackH / 2, faded(s.foreground.value_or(kAccent), opacity));
    if (meter) return;
    const auto circle = [&](float r, Color c) {
        roundRect({hx - r, g.centreY - r, 2 * r, 2 * r, box.scale, 0}, r, faded(c, opacity));
    };
    // The border is a full disc with a smaller accent disc over it: at scale 1 a radius of 12 and
    // a width of 3 leave 9 for the accent.
    if (s.border) circle(g.handleRadius, *s.border);
    const float inset = s.border ? s.borderWidth.value_or(3) * box.scale : 0;
    circle(g.handleRadius - inset, s.accent.value_or(kAccent));
}

namespace {

// The source rectangle of a picture (all of its texture when it names none) and the part of
// `box` it is drawn into: all of it, or centred at the picture's shape.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    DrawRect dst;
};

// The texture must not be null, since its size stands in when the picture names no source
// rectangle; both callers test usable() first. When the shape is kept, the smaller ratio wins: a
// 50 by 50 picture in a 200 by 100 box is scaled by 2, to 100 by 100, and starts 50 in from the
// left.
Placement placePicture(const Picture& pic, const Box& box, bool preserveAspect) {
    Placement p{pic.x, pic.y, pic.width, pic.height, {box.x, box.y, box.w, box.h}};
    if (p.w <= 0 || p.h <= 0) p = {0, 0, pic.texture->width, pic.texture->height, p.dst};
    if (preserveAspect && p.w > 0 && p.h > 0) {
        const float k = std::min(box.w / static_cast<float>(p.w), box.h / static_cast<float>(p.h));
        const float w = static_cast<float>(p.w) * k;
        const float h = static_cast<float>(p.h) * k;
        p.dst = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    }
    return p;
}

DrawFill fillOf(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return DrawFill::Horizontal;
        case FillMethod::Radial:
            return DrawFill::Radial;
        case FillMethod::Vertical:
            break;
    }
    return DrawFill::Vertical;
}

// Asks for four bytes a pixel, so a 16 by 16 texture needs at least 1024. The sizes are widened
// before multiplying because the product could overflow an int.
bool usable(const platform::TexturePtr& t) {
    return t && t->width > 0 && t->height > 0 &&
           t->rgba.size() >=
               static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
}

}  // namespace

// Nothing is drawn at a fill of zero or less, and a fill above 1 counts as 1. An image whose
// texture is not usable is treated like one without a picture.
void Painter::paintImage(const Image& img, const Style& s, const Box& box, float opacity) {
    const float fill = img.fillAmount();
    if (fill <= 0) return;
    DrawImage d;
    d.dst = {box.x, box.y, box.w, box.h};
    d.rotation = box.rotation;
    d.fill = std::min(fill, 1.0f);
    d.method = fillOf(img.fillMethod);
    if (img.picture && usable(img.picture->texture)) {
        const Placement p = placePicture(*img.picture, box, img.preserveAspect);
        d.texture = img.picture->texture;
        d.version = d.texture->version;
        d.srcX = p.x;
        d.srcY = p.y;
        d.srcW = p.w;
        d.srcH = p.h;
        d.dst = p.dst;
        d.tint = faded(s.foreground.value_or(Color{255, 255, 255, 255}), opacity);
    } else {
        // Without a picture an image is a plain block of its background colour.
        if (!s.background) return;
        d.tint = faded(*s.background, opacity);
        d.radius = s.cornerRadius.value_or(0) * box.scale;
    }
    if (d.tint.a == 0) return;
    add(std::move(d));
}

// b.picture is read without a test, so call this only when it is set, as paintWidget does. The
// tint is white at the given opacity and takes nothing from the style.
void Painter::paintButtonPicture(const Button& b, const Box& box, float opacity) {
    if (!usable(b.picture->texture)) return;
    const Placement p = placePicture(*b.picture, box, b.preserveAspect);
    DrawImage d;
    d.texture = b.picture->texture;
    d.version = d.texture->version;
    d.srcX = p.x;
    d.srcY = p.y;
    d.srcW = p.w;
    d.srcH = p.h;
    d.dst = p.dst;
    d.rotation = box.rotation;
    d.tint = faded(Color{255, 255, 255, 255}, opacity);
    add(std::move(d));
}

void Painter::paintScrollbar(const ScrollRect& list, const Style& s, const Box& box,
                             float opacity) {
    const Widget* content = list.content();
    if (!content) return;
    const float contentH = content->rect.h;
    const float viewH = list.rect.h;
    // The half unit of slack ignores rounding differences, and it keeps maxScroll above zero for
    // the division below.
    if (contentH <= viewH + 0.5f || viewH <= 0) return;
    // A box and view 400 high over 1600 of content give a thumb of 100, and scrolling 600 of 1200
    // puts it 150 down. With 8000 of content it would be 20, so at scale 1 the minimum of 40
    // applies.
    const float thumbH = std::max(box.h * viewH / contentH, 40.0f * box.scale);
    const float maxScroll = contentH - viewH;
    const float y = box.y + (box.h - thumbH) * std::clamp(list.scrollY() / maxScroll, 0.0f, 1.0f);
    const float w = 6 * box.scale;
    const Box thumb{box.x + box.w - w - 4 * box.scale, y, w, thumbH, box.scale, 0};
    Color c = s.accent.value_or(kText);
    c.a = static_cast<std::uint8_t>(c.a / 2);
    roundRect(thumb, w / 2, faded(c, opacity));
}

// Runs after the tree walk, so it gets the box from placementOf. Row i shows option i, and the row
// that matches value() takes the "on" look.
void Painter::paintDropdownList(const Scene& scene, const Dropdown& d) {
    const Box box = placementOf(d).box;
    const auto rows = dropdownRows(box, d.options.size(), scene.root().rect.h);
    if (rows.empty()) return;
    const Style list = namedLook(scene.styles, "dropdownList");
    const Box all{rows.front().x, rows.front().y,
                  rows.front().w, rows.back().y + rows.back().h - rows.front().y,
                  box.scale,      0};
    const float radius = list.cornerRadius.value_or(0) * box.scale;
    roundRect(all, radius, list.background.value_or(kTrack));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == d.value();
        const Style item = namedLook(scene.styles, "dropdownItem", chosen ? "on" : "");
        if (item.background) roundRect(rows[i].inset(4 * box.scale), radius, *item.background);
        Style textStyle = item;
        // Set only when the item style leaves it open, so a style can still place the text
        // elsewhere.
        if (!textStyle.valign) textStyle.valign = "middle";
        paintText(d.options[i], textStyle, rows[i].inset(item.padding.value_or(20) * box.scale), 1,
                  false);
    }
    // The outline comes last, with a clear fill, so that row backgrounds do not cover it and the
    // rows stay visible.
    if (list.border && list.borderWidth)
        roundRect(all, radius, {0, 0, 0, 0}, *list.border, *list.borderWidth * box.scale);
}

}  // namespace pm::engine
