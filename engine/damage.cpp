/*
 * Works out which parts of the screen to redraw when one draw list replaces another. Both lists
 * are flattened so that each command carries its clip, bounds and hash, then equal commands are
 * paired in order; a command without a partner adds its bounds to the damage. Those rectangles are
 * rounded outward, joined when close and, if too many remain, replaced by one box. No state is
 * kept between calls.
 */
#include "engine/damage.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <unordered_map>

namespace pm::engine {
namespace {

// Joined when closer than this (reference pixels): one slightly larger redraw costs less than
// two passes over the list.
constexpr float kJoinGap = 16;
// Beyond this many rectangles the box around them all is redrawn.
constexpr std::size_t kMaxRects = 8;

// A command as it lands: with the clip in force around it and what it may touch.
struct Placed {
    // Points into the draw list, which must stay alive and unchanged while this is used.
    const DrawCommand* command;
    DrawRect clip;
    DrawRect bounds;  // already clipped
    // Mixes in the clip, so the same command under another clip counts as changed.
    std::size_t hash;
};

DrawRect screenOf(const DrawList& l) {
    return {0, 0, l.width, l.height};
}

std::size_t mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
std::size_t hashOf(float f) {
    return std::hash<float>{}(f);
}
std::size_t hashOf(const DrawRect& r) {
    return mix(mix(hashOf(r.x), hashOf(r.y)), mix(hashOf(r.w), hashOf(r.h)));
}
std::size_t hashOf(Color c) {
    return (std::size_t{c.r} << 24) | (std::size_t{c.g} << 16) | (std::size_t{c.b} << 8) | c.a;
}

// Covers only some fields, such as a text's string and position but not its size. Equal commands
// must hash alike, but different ones may too, so a match is settled by sameAs.
std::size_t hashOf(const DrawCommand& c) {
    std::size_t h = c.index();
    if (const auto* r = std::get_if<DrawRoundRect>(&c))
        return mix(mix(h, hashOf(r->box)), mix(hashOf(r->fill), hashOf(r->radius)));
    if (const auto* i = std::get_if<DrawImage>(&c))
        return mix(mix(h, hashOf(i->dst)), mix(std::hash<const void*>{}(i->texture.get()),
                                               mix(i->version, hashOf(i->fill))));
    if (const auto* t = std::get_if<DrawText>(&c))
        return mix(mix(h, std::hash<std::string>{}(t->text)), mix(hashOf(t->x), hashOf(t->y)));
    if (const auto* l = std::get_if<DrawLine>(&c))
        return mix(mix(h, hashOf(l->x0)), mix(hashOf(l->y0), hashOf(l->x1)));
    return h;
}

std::vector<Placed> place(const DrawList& list, const FontMetrics& metrics) {
    std::vector<Placed> out;
    out.reserve(list.commands.size());
    // The screen is the bottom clip: back() is valid even outside any push, and bounds never reach
    // past the screen.
    std::vector<DrawRect> clips{screenOf(list)};
    for (const auto& c : list.commands) {
        if (const auto* push = std::get_if<DrawPushClip>(&c)) {
            // Cut by the clip around it, so a nested clip can only shrink the area.
            clips.push_back(intersect(clips.back(), push->rect));
            continue;
        }
        if (std::holds_alternative<DrawPopClip>(c)) {
            // A pop without a push leaves the screen in place.
            if (clips.size() > 1) clips.pop_back();
            continue;
        }
        const DrawRect clip = clips.back();
        out.push_back(
            {&c, clip, intersect(clip, boundsOf(c, metrics)), mix(hashOf(c), hashOf(clip))});
    }
    return out;
}

bool sameAs(const Placed& a, const Placed& b) {
    // The hash comes first as a cheap way out; the full comparison decides.
    return a.hash == b.hash && a.clip == b.clip && *a.command == *b.command;
}

// Joins rectangles that overlap or nearly touch, until none do.
std::vector<DrawRect> joined(std::vector<DrawRect> rects) {
    // The search starts over after each join, because the grown rectangle may now be near one
    // already passed. Each join removes a rectangle, so it ends.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const DrawRect& a = rects[i];
                const DrawRect& b = rects[j];
                // Near on both axes: a rectangle ending at x = 10 joins one starting at 26 but not
                // one at 27, provided that they are near vertically too.
                const bool near = a.x <= b.x + b.w + kJoinGap && b.x <= a.x + a.w + kJoinGap &&
                                  a.y <= b.y + b.h + kJoinGap && b.y <= a.y + a.h + kJoinGap;
                if (!near) continue;
                // The erase shifts the elements behind it and leaves the references stale, hence
                // the break right after.
                rects[i] = unite(a, b);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    return rects;
}

}  // namespace

DrawRect unite(const DrawRect& a, const DrawRect& b) {
    // An empty rectangle adds nothing; without this, a default one would stretch the box to the
    // origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

DrawRect intersect(const DrawRect& a, const DrawRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only share an edge count as apart, and the size becomes zero, never
    // negative.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawRect boundsOf(const DrawCommand& command, const FontMetrics& metrics) {
    if (const auto* r = std::get_if<DrawRoundRect>(&command)) return r->box;
    if (const auto* i = std::get_if<DrawImage>(&command)) {
        const DrawRect& d = i->dst;
        if (std::fmod(i->rotation, 360.0f) == 0.0f) return d;
        // Turned about its centre: the box around the turned corners.
        const float t = i->rotation * std::numbers::pi_v<float> / 180;
        // Half the width and height of the upright box around the turned one. An image of 100 x 40
        // turned by 90 degrees gives 20 and 50, so the box returned is 42 x 102 with its margin of
        // one on each side.
        const float hw = (std::fabs(d.w * std::cos(t)) + std::fabs(d.h * std::sin(t))) / 2;
        const float hh = (std::fabs(d.w * std::sin(t)) + std::fabs(d.h * std::cos(t))) / 2;
        const float cx = d.x + d.w / 2;
        const float cy = d.y + d.h / 2;
        return {cx - hw - 1, cy - hh - 1, 2 * hw + 2, 2 * hh + 2};
    }
    if (const auto* t = std::get_if<DrawText>(&command)) {
        // Glyphs may reach a little past their advance (an italic, a 'j' to the left).
        const float reach = t->size / 4;
        const float w = metrics.width(t->text, t->size, t->bold);
        const float h = metrics.lineHeight(t->size, t->bold);
        // At size 20 the box starts 5 to the left and 2.5 above, and is 10 wider and 5 taller than
        // the measured text.
        return {t->x - reach, t->y - reach / 2, w + 2 * reach, h + reach};
    }
    if (const auto* l = std::get_if<DrawLine>(&command)) {
        const float pad = l->width;  // square ends reach half the width past each end, turned
        const float x0 = std::min(l->x0, l->x1) - pad;
        const float y0 = std::min(l->y0, l->y1) - pad;
        return {x0, y0, std::fabs(l->x1 - l->x0) + 2 * pad, std::fabs(l->y1 - l->y0) + 2 * pad};
    }
    return {};
}

std::vector<DrawRect> damageBetween(const DrawList& before, const DrawList& after,
                                    const FontMetrics& metrics) {
    // Another clear colour or size can touch every pixel, so no comparison is needed.
    if (before.clear != after.clear || before.width != after.width || before.height != after.height)
        return {screenOf(after)};
    const std::vector<Placed> a = place(before, metrics);
    const std::vector<Placed> b = place(after, metrics);
    // Where each command of `before` stands, by hash, in order.
    std::unordered_map<std::size_t, std::deque<std::size_t>> at;
    for (std::size_t i = 0; i < a.size(); ++i) at[a[i].hash].push_back(i);
    std::vector<bool> kept(a.size(), false);
    std::vector<DrawRect> rects;
    std::size_t next = 0;  // matches keep the order: only commands after the last match
    for (const auto& p : b) {
        bool found = false;
        if (auto it = at.find(p.hash); it != at.end()) {
            auto& queue = it->second;
            while (!queue.empty() && queue.front() < next) queue.pop_front();
            // Commands that merely share the hash are passed over and stay queued for a later
            // match.
            for (auto q = queue.begin(); q != queue.end(); ++q) {
                if (!sameAs(a[*q], p)) continue;
                kept[*q] = true;
                // Order matters where commands overlap. If A, B becomes B, A, then B matches and
                // moves this past A, so A is redrawn although it is in both lists.
                next = *q + 1;
                queue.erase(q);
                found = true;
                break;
            }
        }
        if (!found && !p.bounds.empty()) rects.push_back(p.bounds);
    }
    // Commands that are gone, or were not matched in order, need their old place redrawn as well.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!kept[i] && !a[i].bounds.empty()) rects.push_back(a[i].bounds);
    if (rects.empty()) return {};
    // Whole pixels, a pixel wider on each side for the edges smoothing reaches.
    for (auto& r : rects) {
        // A span from 10.3 to 15.3 becomes 9 to 17.
        const float x0 = std::floor(r.x) - 1;
        const float y0 = std::floor(r.y) - 1;
        r = intersect(screenOf(after),
                      {x0, y0, std::ceil(r.x + r.w) + 1 - x0, std::ceil(r.y + r.h) + 1 - y0});
    }
    std::erase_if(rects, [](const DrawRect& r) { return r.empty(); });
    rects = joined(std::move(rects));
    if (rects.size() > kMaxRects) {
        DrawRect all;
        for (const auto& r : rects) all = unite(all, r);
        return {all};
    }
    return rects;
}

}  // namespace pm::engine
