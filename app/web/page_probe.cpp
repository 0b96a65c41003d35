/*
 * Answers a page's question about one widget of the running app. pm_probe turns a path into a
 * widget through widgetOf, reads its state and where a tap would land, and hands the answer back
 * as JSON text. Lookups start from the engine pointer that setProbedEngine stores, so while it is
 * null the answer is just "found": false.
 */
#include "app/web/page_probe.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace pm::app::web {
namespace {

// Borrowed, not owned: it must be replaced or set to null before the engine it points to is
// destroyed.
engine::Engine* probed = nullptr;

// The copy outlives the string it came from, so whoever receives it has to release it with free().
char* copyOut(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// A path from the root ("Home/TodayText") or "@Name" (the first widget of that name) with a path
// below it ("@AdRewarded/Card/Earned"), then any number of "[i]" steps to a child.
engine::Widget* widgetOf(const std::string& name) {
    if (probed == nullptr) return nullptr;
    const bool byName = !name.empty() && name[0] == '@';
    // Without '@' the slashes belong to the base: "Home/TodayText[2]" ends it at 14,
    // "@AdRewarded/Card/Earned" at 11. The min turns npos into the full length.
    const std::size_t end = std::min(name.find_first_of(byName ? "/[" : "["), name.size());
    const std::string base = name.substr(0, end);
    engine::Widget* w = nullptr;
    if (byName) {
        // Depth first, a parent before its children, which decides the winner among widgets
        // sharing a name.
        std::function<engine::Widget*(engine::Widget&)> search = [&](engine::Widget& at) {
            if (at.name() == base.substr(1)) return &at;
            for (const auto& c : at.children())
                if (engine::Widget* hit = search(*c)) return hit;
            // The cast keeps the lambda's deduced return type the same in all its returns.
            return static_cast<engine::Widget*>(nullptr);
        };
        w = search(probed->scene().root());
    } else {
        w = probed->scene().find(base);
    }
    for (std::size_t at = end; w != nullptr && at < name.size();) {
        if (name[at] == '/') {
            // Takes everything up to the next '[' as one path: "@List[1]/Row/Title[0]" picks child
            // 1, finds "Row/Title", then picks child 0.
            const std::size_t next = std::min(name.find('[', at), name.size());
            w = w->find(name.substr(at + 1, next - at - 1));
            at = next;
            continue;
        }
        const std::size_t close = name.find(']', at);
        if (name[at] != '[' || close == std::string::npos) return nullptr;
        // Throws when no number follows the '[', as in "[x]" or "[]"; pm_probe catches that and
        // reports the widget as not found.
        const std::size_t index = std::stoul(name.substr(at + 1, close - at - 1));
        w = index < w->childCount() ? &w->child(index) : nullptr;
        at = close + 1;
    }
    return w;
}

}  // namespace

void setProbedEngine(engine::Engine* engine) {
    probed = engine;
}

}  // namespace pm::app::web

extern "C" {
// {"found", "shown", "text", "on", "picture": {"width", "height", "name"},
//  "tap": {"x", "y", "problem"}} of a widget.
EMSCRIPTEN_KEEPALIVE char* pm_probe(const char* path) {
    using pm::app::web::probed;
    using pm::app::web::widgetOf;
    nlohmann::json out;
    pm::engine::Widget* w = nullptr;
    try {
        w = pm::app::web::widgetOf(path);
    } catch (const std::exception&) {
        w = nullptr;  // a malformed index
    }
    out["found"] = w != nullptr;
    if (w != nullptr) {
        out["shown"] = w->shownInHierarchy();
        if (const auto* label = dynamic_cast<const pm::engine::Label*>(w))
            out["text"] = label->text();
        if (const auto* field = dynamic_cast<const pm::engine::TextField*>(w))
            out["text"] = field->text();
        if (const auto* toggle = dynamic_cast<const pm::engine::Toggle*>(w))
            out["on"] = toggle->isOn();
        if (const auto* image = dynamic_cast<const pm::engine::Image*>(w); image && image->picture)
            out["picture"] = {{"width", image->picture->width},
                              {"height", image->picture->height},
                              {"name", image->picture->name}};
        // probed cannot be null here, since widgetOf finds nothing without it.
        const auto tap = probed->interaction().checkTap(*w);
        out["tap"] = {{"x", tap.x}, {"y", tap.y}, {"problem", tap.problem}};
    }
    return pm::app::web::copyOut(out.dump());
}
}
