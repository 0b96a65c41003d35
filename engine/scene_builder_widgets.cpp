/*
 * Builds the widget tree of a scene from its JSON description and loads the pictures and sounds
 * named there. buildWidget goes down from the root: it creates a widget, checks its keys, sets the
 * shared fields, builds the children and only then sets what belongs to the kind. Events are not
 * attached here; readKind queues them in events_, because the controllers they call are made after
 * the whole tree. Mistakes are added to problems and reading goes on where it can, so one load can
 * report many of them and the loader throws them together.
 */
#include <algorithm>

#include "engine/scene_builder.hpp"
#include "engine/widget_kinds.hpp"

// Reading widgets: kinds, common fields, each kind's values, and the pictures they name.

namespace pm::engine::detail {

namespace {

// Matches the kind exactly, capitals included, so "Button" gives null, which buildWidget reports
// as an unknown kind. A new kind added here also needs an entry in knownKeys.
std::unique_ptr<Widget> makeWidget(const std::string& kind, std::string name) {
    if (kind == "view") return std::make_unique<View>(std::move(name));
    if (kind == "label") return std::make_unique<Label>(std::move(name));
    if (kind == "field") return std::make_unique<TextField>(std::move(name));
    if (kind == "toggle") return std::make_unique<Toggle>(std::move(name));
    if (kind == "dropdown") return std::make_unique<Dropdown>(std::move(name));
    if (kind == "slider") return std::make_unique<Slider>(std::move(name));
    if (kind == "image") return std::make_unique<Image>(std::move(name));
    if (kind == "button") return std::make_unique<Button>(std::move(name));
    if (kind == "scroll") return std::make_unique<ScrollRect>(std::move(name));
    return nullptr;
}

// Lists the keys a kind may have beside the common ones, event names included. A key that readKind
// reads but that is not listed here would be reported as unknown.
const std::map<std::string, std::vector<std::string>, std::less<>>& knownKeys() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> keys = {
        {"view", {"back", "closeQuestion", "focus", "submit"}},
        {"label", {"text"}},
        {"field",
         {"text", "placeholder", "contentType", "characterLimit", "onValueChanged", "onEndEdit"}},
        {"toggle", {"on", "onValueChanged"}},
        {"dropdown", {"options", "value", "onValueChanged"}},
        {"slider", {"value", "onValueChanged"}},
        {"image", {"picture", "fill", "fillMethod", "preserveAspect"}},
        {"button", {"onClick", "picture", "preserveAspect"}},
        {"scroll", {"scrollY", "rowHeight"}},
    };
    return keys;
}

}  // namespace

// Returns null, after adding a problem, when the nesting is too deep, the JSON is not an object or
// the kind is unknown; other mistakes are reported and the widget is still built. parentPath is
// empty for the root and for the children of a root without a name.
std::unique_ptr<Widget> Builder::buildWidget(const json& j, const std::string& parentPath,
                                             int depth) {
    if (depth > kMaxDepth) {
        problems.push_back(parentPath + ": widgets nest deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    if (!j.is_object()) {
        problems.push_back((parentPath.empty() ? std::string("root") : parentPath) +
                           ": a widget must be an object");
        return nullptr;
    }
    const std::string name = get<std::string>(j, "name", parentPath).value_or("");
    // Under the parent "menu" a widget "ok" gets the path "menu/ok"; with an empty parent path it
    // is just "ok", without a leading slash.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "widget '" + (path.empty() ? std::string("(root)") : path) + "'";
    const std::string kind = get<std::string>(j, "kind", where).value_or("");
    if (name.empty() && !parentPath.empty()) problems.push_back(where + ": has no name");
    if (name.find_first_of("/.") != std::string::npos)
        problems.push_back(where + ": a name may not hold '/' or '.'");
    auto w = makeWidget(kind, name);
    if (!w) {
        problems.push_back(where + ": unknown kind '" + kind + "'");
        return nullptr;
    }
    static const std::vector<std::string> common = {
        "kind", "name", "rect", "rotation", "scale", "shown", "interactable", "style", "children"};
    // The iterator needs no check against end: makeWidget has accepted this kind, and both hold
    // the same nine kinds.
    const auto& own = knownKeys().find(kind)->second;
    for (const auto& [key, value] : j.items()) {
        if (std::find(common.begin(), common.end(), key) == common.end() &&
            std::find(own.begin(), own.end(), key) == own.end())
            problems.push_back(where + ": unknown key '" + key + "' for a " + kind);
    }
    readCommon(*w, j, where);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            problems.push_back(where + ": 'children' must be a list");
        } else {
            for (const auto& c : j["children"]) {
                auto child =
                    buildWidget(c, parentPath.empty() && name.empty() ? "" : path, depth + 1);
                // A child that could not be built is left out; its problem is already recorded,
                // and its siblings are still read.
                if (child) {
                    // Looked up before addChild, since afterwards the child would find itself.
                    if (w->find(child->name()))
                        problems.push_back(where + ": two children named '" + child->name() + "'");
                    w->addChild(std::move(child));
                }
            }
        }
    }
    // After the children: a drop-down's caption and a list's content are among them.
    readKind(*w, j, path);
    return w;
}

// Sets only the fields for which get returns a value, so a key left out keeps the widget's own
// default.
void Builder::readCommon(Widget& w, const json& j, const std::string& where) {
    if (auto r = get<std::vector<float>>(j, "rect", where)) {
        if (r->size() != 4)
            problems.push_back(where + ": 'rect' must be [x, y, w, h]");
        else
            w.rect = {(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    }
    if (auto v = get<float>(j, "rotation", where)) w.rotation = *v;
    if (auto v = get<float>(j, "scale", where)) w.scale = *v;
    if (auto v = get<bool>(j, "shown", where)) w.setShown(*v);
    if (auto v = get<bool>(j, "interactable", where)) w.setInteractable(*v);
    if (auto v = get<std::string>(j, "style", where)) w.style = *v;
}

// Picks the widget's kind by dynamic_cast and reads the values of that kind. The children must
// already be attached, because 'back', 'focus' and 'submit' are looked up inside the view with
// find.
void Builder::readKind(Widget& w, const json& j, const std::string& path) {
    const std::string where = "widget '" + path + "'";
    // Queued with a plain pointer to the widget: moving its unique_ptr into a parent later does
    // not move the widget itself, so the pointer still holds when wireEvents uses it. The path
    // goes along for the messages.
    for (const auto& ev : eventsOf(w)) {
        const std::string event(ev.name);
        if (j.contains(event)) events_.push_back({&w, event, j[event], path});
    }
    if (auto* view = dynamic_cast<View*>(&w)) {
        if (j.contains("back")) {
            // One path, or several when the view leaves by different buttons.
            if (j["back"].is_string())
                view->back = {j["back"].get<std::string>()};
            else
                view->back = get<std::vector<std::string>>(j, "back", where).value_or(
                    std::vector<std::string>{});
            // dynamic_cast of a null pointer is null, so a path that finds nothing and one that
            // leads to another kind of widget end in the same message.
            for (const auto& back : view->back)
                if (!dynamic_cast<Button*>(view->find(back)))
                    problems.push_back(where + ": 'back' names no button inside it ('" + back +
                                       "')");
        }
        if (auto v = get<std::string>(j, "closeQuestion", where)) view->closeQuestion = services_.tr(*v);
        if (auto v = get<std::string>(j, "focus", where)) {
            view->focus = *v;
            if (!dynamic_cast<TextField*>(view->find(*v)))
                problems.push_back(where + ": 'focus' names no text field inside it ('" + *v +
                                   "')");
        }
        if (auto v = get<std::string>(j, "submit", where)) {
            view->submit = *v;
            if (!dynamic_cast<Button*>(view->find(*v)))
                problems.push_back(where + ": 'submit' names no button inside it ('" + *v + "')");
        }
    } else if (auto* l = dynamic_cast<Label*>(&w)) {
        if (auto v = get<std::string>(j, "text", where)) l->setText(services_.tr(*v));
    } else if (auto* f = dynamic_cast<TextField*>(&w)) {
        if (auto v = get<std::string>(j, "text", where)) f->setText(*v);
        if (auto v = get<std::string>(j, "placeholder", where)) f->placeholder = services_.tr(*v);
        if (auto v = get<int>(j, "characterLimit", where)) f->characterLimit = *v;
        if (auto v = get<std::string>(j, "contentType", where)) {
            static const std::map<std::string, ContentType> types = {
                {"standard", ContentType::Standard},
                {"integer", ContentType::IntegerNumber},
                {"decimal", ContentType::DecimalNumber},
                {"digits", ContentType::Digits}};
            if (auto it = types.find(*v); it != types.end())
                f->contentType = it->second;
            else
                problems.push_back(where + ": unknown contentType '" + *v + "'");
        }
    } else if (auto* t = dynamic_cast<Toggle*>(&w)) {
        if (auto v = get<bool>(j, "on", where)) t->setIsOn(*v);
    } else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
        if (auto v = get<std::vector<std::string>>(j, "options", where)) {
            // The file's list replaces the options the drop-down had, and comes before 'value' so
            // that the choice is made among the new ones.
            d->options.clear();
            for (const auto& o : *v) d->options.push_back(services_.tr(o));
        }
        if (auto v = get<int>(j, "value", where)) d->setValue(*v);
        // Runs even when the file gives no 'value', since the options themselves may have changed.
        if (!d->options.empty()) d->refreshShownValue();
    } else if (auto* s = dynamic_cast<Slider*>(&w)) {
        if (auto v = get<float>(j, "value", where)) s->setValue(*v);
    } else if (auto* im = dynamic_cast<Image*>(&w)) {
        if (auto v = get<std::string>(j, "picture", where)) im->picture = loadPicture(*v, where);
        if (auto v = get<float>(j, "fill", where)) im->setFillAmount(*v);
        if (auto v = get<bool>(j, "preserveAspect", where)) im->preserveAspect = *v;
        if (auto v = get<std::string>(j, "fillMethod", where)) {
            if (*v == "vertical")
                im->fillMethod = FillMethod::Vertical;
            else if (*v == "horizontal")
                im->fillMethod = FillMethod::Horizontal;
            else if (*v == "radial")
                im->fillMethod = FillMethod::Radial;
            else
                problems.push_back(where + ": unknown fillMethod '" + *v + "'");
        }
    } else if (auto* b = dynamic_cast<Button*>(&w)) {
        if (auto v = get<std::string>(j, "picture", where)) b->picture = loadPicture(*v, where);
        if (auto v = get<bool>(j, "preserveAspect", where)) b->preserveAspect = *v;
    } else if (auto* sr = dynamic_cast<ScrollRect*>(&w)) {
        if (auto v = get<float>(j, "scrollY", where)) sr->scrollTo(*v);
        if (auto v = get<float>(j, "rowHeight", where)) {
            // Zero and negative heights are reported, and the default stays.
            if (*v > 0)
                sr->rowHeight = *v;
            else
                problems.push_back(where + ": 'rowHeight' must be above 0");
        }
    }
}

// Loads a picture on first use and hands the same PicturePtr to later callers through pictures_.
// Returns null after adding a problem; a failed load is not remembered, so each widget naming a
// bad file gets a message with its own place.
PicturePtr Builder::loadPicture(const std::string& asset, const std::string& where) {
    if (auto it = pictures_.find(asset); it != pictures_.end()) return it->second;
    const auto file = assetDir_ / asset;
    try {
        auto tex = std::make_shared<platform::Texture>(services_.images->decodePng(readBytes(file)));
        auto pic = Picture::fromTexture(std::move(tex), asset);
        pictures_[asset] = pic;
        return pic;
    } catch (const std::exception& e) {
        problems.push_back(where + ": missing asset '" + asset + "' (" + e.what() + ")");
        return nullptr;
    }
}

// Nothing is cached here: each call loads the file again. source is a label stored in the clip,
// built by bindController from the controller and value names. An empty result means that the
// problem is already recorded and the caller just skips the clip.
std::optional<platform::SoundClip> Builder::loadSound(const std::string& asset, std::string source,
                                                      const std::string& where) {
    const auto file = assetDir_ / asset;
    std::error_code error;  // a name too long for the file system is just as missing
    // With the error_code form a failed lookup returns false instead of throwing, and a folder is
    // turned away too.
    if (!std::filesystem::is_regular_file(file, error)) {
        problems.push_back(where + ": missing asset '" + asset + "'");
        return std::nullopt;
    }
    try {
        return platform::SoundClip{std::move(source), file, services_.audio->load(file)};
    } catch (const std::exception& e) {
        problems.push_back(where + ": missing asset '" + asset + "' (" + e.what() + ")");
        return std::nullopt;
    }
}

}  // namespace pm::engine::detail
