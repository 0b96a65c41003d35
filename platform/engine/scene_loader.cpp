/*
 * Reads a JSON scene description and turns it into a scene with styles, controllers and event
 * listeners, or throws a SceneError listing what was wrong. loadFile reads the bytes and hands
 * them to loadText, which parses them and runs one Builder. The Builder makes widgets first, then
 * styles, then controllers, then fills in their bindings and values, and wires events after that,
 * because bindings and events look up widgets and controllers by name. Problems gather in one list
 * instead of stopping the work at the first, and loadText returns the scene only if that list is
 * empty.
 */
#include "platform/engine/scene_loader.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/style_json.hpp"
#include "platform/png_codec.hpp"

namespace pm::engine {

using nlohmann::json;

namespace {

// Makes the what() text: a count line, then each problem indented on its own line. One problem
// gives "the scene has 1 problem:", two give "the scene has 2 problems:".
std::string joinProblems(const std::vector<std::string>& problems) {
    std::string out = "the scene has " + std::to_string(problems.size()) +
                      (problems.size() == 1 ? " problem:" : " problems:");
    for (const auto& p : problems) out += "\n  " + p;
    return out;
}

// Binary mode keeps PNG data unaltered on platforms that translate line endings. A file that
// cannot be opened throws: loadPicture and readStyles turn that into a problem line, while
// loadFile lets it through to its caller. An empty file gives an empty vector.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An event found while reading a widget, kept until its targets exist. The widget pointer does not
// own; it stays valid when the widget joins its parent, because moving a unique_ptr does not
// change the address of what it holds.
struct PendingEvent {
    Widget* widget;
    std::string event;  // onClick, onValueChanged, onEndEdit
    // A copy of the event's JSON, either one action or a list of them; wireEvents evens out the
    // two forms.
    json actions;
    std::string where;  // widget path, for messages
};

class Builder {
  public:
    // The arguments are kept by reference and must outlive the Builder. loadText meets this by
    // keeping its Builder local to the call.
    Builder(const std::filesystem::path& assetDir, const ControllerRegistry& registry,
            const platform::Services& services)
        : assetDir_(assetDir), registry_(registry), services_(services) {}

    LoadedScene build(const json& doc);

    // Read by loadText after build. If it holds anything, the result of build must not be used,
    // and its scene may even be null.
    std::vector<std::string> problems;

  private:
    std::unique_ptr<Widget> buildWidget(const json& j, const std::string& parentPath);
    void readCommon(Widget& w, const json& j, const std::string& where);
    void readKind(Widget& w, const json& j, const std::string& where);
    void buildController(const json& j, Scene& scene, LoadedScene& out);
    void bindController(Controller& c, const json& j, Scene& scene, const LoadedScene& out);
    void wireEvents(Scene& scene, const LoadedScene& out);
    void wireAction(const PendingEvent& pe, const json& action, Scene& scene,
                    const LoadedScene& out);
    PicturePtr loadPicture(const std::string& asset, const std::string& where);
    std::optional<platform::SoundClip> loadSound(const std::string& asset, std::string source,
                                                 const std::string& where);
    void readStyles(const json& doc, Scene& scene);

    // Missing and mistyped keys both give nullopt, so the caller keeps its default either way, but
    // a mistyped one also leaves a problem line. For example, "rotation": "left" read as a float
    // throws inside get<T>, and the exception ends here. JSON that is not an object counts as
    // lacking the key.
    template <class T>
    std::optional<T> get(const json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return std::nullopt;
        try {
            return j.at(key).get<T>();
        } catch (const json::exception&) {
            problems.push_back(where + ": '" + key + "' has the wrong type");
            return std::nullopt;
        }
    }

    const std::filesystem::path& assetDir_;
    const ControllerRegistry& registry_;
    const platform::Services& services_;
    // Filled by readKind, children before their parent. It is not cleared, so a Builder is good
    // for one build call: a second would wire the first scene's events again.
    std::vector<PendingEvent> events_;
    // Keyed by the asset name exactly as written, so widgets and controllers naming the same file
    // share one Picture.
    std::map<std::string, PicturePtr> pictures_;
};

}  // namespace

// Controller's private fields are set through this one friend.
class SceneLoaderAccess {
  public:
    // describe fills the description that bindController and wireAction later search, so this must
    // run before either. Name and widget are set first so that describe can use them.
    static void setup(Controller& c, std::string name, Widget* widget) {
        c.name_ = std::move(name);
        c.widget_ = widget;
        c.describe(c.description_);
    }
    // Gives write access, which bindController needs to record what each binding was bound to.
    static Description& description(Controller& c) { return c.description_; }
};

namespace {

// Returns null for an unknown kind, which buildWidget reports. Each kind accepted here also needs
// an entry in knownKeys, because buildWidget uses that entry without testing whether it was found.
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

// The keys that belong to one kind, on top of the common ones in buildWidget. A kind with none of
// its own, such as view, still needs its empty entry. A key newly read in readKind must be added
// here too, or scenes that use it are refused for an unknown key.
const std::map<std::string, std::vector<std::string>, std::less<>>& knownKeys() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> keys = {
        {"view", {}},
        {"label", {"text"}},
        {"field",
         {"text", "placeholder", "contentType", "characterLimit", "onValueChanged", "onEndEdit"}},
        {"toggle", {"on", "onValueChanged"}},
        {"dropdown", {"options", "value", "onValueChanged"}},
        {"slider", {"value", "onValueChanged"}},
        {"image", {"picture", "fill", "fillMethod", "preserveAspect"}},
        {"button", {"onClick"}},
        {"scroll", {"scrollY"}},
    };
    return keys;
}

}  // namespace

// Builds one widget and, by recursion, everything below it. It returns null when the JSON is not
// an object or the kind is unknown, each time after recording a problem. Other faults are recorded
// but the widget is kept, so the rest of the tree still gets checked.
std::unique_ptr<Widget> Builder::buildWidget(const json& j, const std::string& parentPath) {
    if (!j.is_object()) {
        problems.push_back((parentPath.empty() ? std::string("root") : parentPath) +
                           ": a widget must be an object");
        return nullptr;
    }
    const std::string name = get<std::string>(j, "name", parentPath).value_or("");
    // The root comes in with an empty parentPath, so its path is just its name. Under a root named
    // "menu" the child "ok" has the path "menu/ok"; under a root without a name it is plain "ok".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "widget '" + (path.empty() ? std::string("(root)") : path) + "'";
    const std::string kind = get<std::string>(j, "kind", where).value_or("");
    if (name.empty() && !parentPath.empty()) problems.push_back(where + ": has no name");
    // Paths are joined with '/', so a slash inside a name would read as a step down the tree.
    if (name.find_first_of("/.") != std::string::npos)
        problems.push_back(where + ": a name may not hold '/' or '.'");
    auto w = makeWidget(kind, name);
    // Leaves before the children are read, so nothing is built below a discarded widget and no
    // queued event can point into one.
    if (!w) {
        problems.push_back(where + ": unknown kind '" + kind + "'");
        return nullptr;
    }
    static const std::vector<std::string> common = {
        "kind", "name", "rect", "rotation", "scale", "shown", "interactable", "style", "children"};
    const auto& own = knownKeys().find(kind)->second;
    // Reports misspelt keys, which would otherwise have no effect and no message: "sacle" on a
    // label is in neither list.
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
                auto child = buildWidget(c, parentPath.empty() && name.empty() ? "" : path);
                if (child) {
                    // Must come before addChild, or the child would find itself. A duplicate is
                    // reported but still added, so its own contents take part in the later checks.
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

// Each key is optional, and one that is missing or mistyped leaves the widget's default in place.
void Builder::readCommon(Widget& w, const json& j, const std::string& where) {
    // Only exactly four numbers are applied. [0, 0, 100] reads as a list of three, gets reported,
    // and the old rect stays.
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

// Takes the bare path, not the finished message prefix that readCommon gets, because the path goes
// into the PendingEvent and wireAction builds its own prefix from it. The casts are tried in turn
// and the first match wins, so a type derived from another one tested here must be tested before
// its base.
void Builder::readKind(Widget& w, const json& j, const std::string& path) {
    const std::string where = "widget '" + path + "'";
    // Only remembers the event, since the controllers and widgets its actions name may not exist
    // yet. It also means that the starting values set below cannot set off handlers named in the
    // scene.
    auto queue = [&](const char* event) {
        if (j.contains(event)) events_.push_back({&w, event, j[event], path});
    };
    if (auto* l = dynamic_cast<Label*>(&w)) {
        if (auto v = get<std::string>(j, "text", where)) l->setText(*v);
    } else if (auto* f = dynamic_cast<TextField*>(&w)) {
        // The text goes in while characterLimit and contentType still have their defaults.
        if (auto v = get<std::string>(j, "text", where)) f->setText(*v);
        if (auto v = get<std::string>(j, "placeholder", where)) f->placeholder = *v;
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
        queue("onValueChanged");
        queue("onEndEdit");
    } else if (auto* t = dynamic_cast<Toggle*>(&w)) {
        if (auto v = get<bool>(j, "on", where)) t->setIsOn(*v);
        queue("onValueChanged");
    } else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
        // The options go in before the value, so setValue already sees the full list. The caption
        // is refreshed last, and only if there is an option to show.
        if (auto v = get<std::vector<std::string>>(j, "options", where)) d->options = *v;
        if (auto v = get<int>(j, "value", where)) d->setValue(*v);
        if (!d->options.empty()) d->refreshShownValue();
        queue("onValueChanged");
    } else if (auto* s = dynamic_cast<Slider*>(&w)) {
        if (auto v = get<float>(j, "value", where)) s->setValue(*v);
        queue("onValueChanged");
    } else if (auto* im = dynamic_cast<Image*>(&w)) {
        // A picture that fails to load comes back null and has already been reported.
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
    } else if (dynamic_cast<Button*>(&w)) {
        queue("onClick");
    } else if (auto* sr = dynamic_cast<ScrollRect*>(&w)) {
        if (auto v = get<float>(j, "scrollY", where)) sr->scrollTo(*v);
    }
}

// Returns the cached picture if this name was loaded before. Failures are not cached, so each
// place that names a bad file gets its own problem line. An unreadable file and data that cannot
// be decoded both end in the catch.
PicturePtr Builder::loadPicture(const std::string& asset, const std::string& where) {
    if (auto it = pictures_.find(asset); it != pictures_.end()) return it->second;
    const auto file = assetDir_ / asset;
    try {
        auto tex = std::make_shared<platform::Texture>(platform::decodePng(readBytes(file)));
        auto pic = Picture::fromTexture(std::move(tex), asset);
        pictures_[asset] = pic;
        return pic;
    } catch (const std::exception& e) {
        problems.push_back(where + ": missing asset '" + asset + "' (" + e.what() + ")");
        return nullptr;
    }
}

// The source text labels the clip with the controller value it came from. Unlike pictures, sounds
// are not cached here: a file named twice goes to the audio service twice.
std::optional<platform::SoundClip> Builder::loadSound(const std::string& asset, std::string source,
                                                      const std::string& where) {
    const auto file = assetDir_ / asset;
    // Tested first, so that a missing file gets a short message and does not reach the audio
    // service.
    if (!std::filesystem::is_regular_file(file)) {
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

// Makes one controller through its registry factory and appends it to out, leaving bindings and
// values for later. A class may appear only once per scene, because bindings, handlers and build
// itself find a controller by its class name.
void Builder::buildController(const json& j, Scene& scene, LoadedScene& out) {
    const std::string cls = get<std::string>(j, "class", "controller").value_or("");
    const std::string where = "controller '" + cls + "'";
    auto factory = registry_.find(cls);
    if (factory == registry_.end()) {
        problems.push_back(where + ": unknown controller class");
        return;
    }
    for (const auto& c : out.controllers)
        if (c->name() == cls) {
            problems.push_back(where + ": appears twice");
            return;
        }
    const std::string on = get<std::string>(j, "on", where).value_or("");
    Widget* widget = scene.find(on);
    if (!widget) problems.push_back(where + ": unknown widget path '" + on + "'");
    auto controller = factory->second();
    // With a bad widget path the root takes the widget's place, so the controller is still made
    // and its bindings can be checked too. The problem already recorded keeps such a scene from
    // being handed out.
    SceneLoaderAccess::setup(*controller, cls, widget ? widget : &scene.root());
    out.controllers.push_back(std::move(controller));
}

// Compares the JSON with the controller's description in both directions: a key the controller did
// not declare is a problem, and so is a required declaration the JSON leaves out. What is optional
// and left out is skipped without a message.
void Builder::bindController(Controller& c, const json& j, Scene& scene, const LoadedScene& out) {
    const std::string where = "controller '" + c.name() + "'";
    Description& d = SceneLoaderAccess::description(c);
    const json bindings = j.value("bindings", json::object());
    const json values = j.value("values", json::object());
    for (const auto& [key, value] : j.items())
        if (key != "class" && key != "on" && key != "bindings" && key != "values")
            problems.push_back(where + ": unknown key '" + key + "'");

    // Widget bindings and controller bindings share one JSON object, so a key is known if either
    // list declares it.
    for (const auto& [key, value] : bindings.items()) {
        const bool known = std::any_of(d.bindings.begin(), d.bindings.end(),
                                       [&](auto& b) { return b.name == key; }) ||
                           std::any_of(d.controllers.begin(), d.controllers.end(),
                                       [&](auto& b) { return b.name == key; });
        if (!known) problems.push_back(where + ": has no binding '" + key + "'");
    }
    for (auto& b : d.bindings) {
        if (!bindings.contains(b.name)) {
            if (b.need == Need::Required)
                problems.push_back(where + ": unbound binding '" + b.name + "'");
            continue;
        }
        if (!bindings[b.name].is_string()) {
            problems.push_back(where + ": binding '" + b.name + "' must name a widget path");
            continue;
        }
        const std::string path = bindings[b.name].get<std::string>();
        // assign tests the type and stores the pointer in one step. When it returns false the
        // widget is of the wrong kind, and bound is left alone.
        Widget* w = scene.find(path);
        if (!w)
            problems.push_back(where + ": binding '" + b.name + "' names an unknown widget path '" +
                               path + "'");
        else if (!b.assign(w))
            problems.push_back(where + ": binding '" + b.name + "' needs a " + b.expected + ", '" +
                               path + "' is a " + std::string(kindName(w->kind())));
        else
            b.bound = w;
    }
    for (auto& b : d.controllers) {
        if (!bindings.contains(b.name)) {
            if (b.need == Need::Required)
                problems.push_back(where + ": unbound binding '" + b.name + "'");
            continue;
        }
        const std::string target =
            bindings[b.name].is_string() ? bindings[b.name].get<std::string>() : "";
        Controller* found = nullptr;
        // Finds at most one match, since buildController refuses a second controller of the same
        // name. The search does not leave out the controller being bound, so one may name itself.
        for (const auto& other : out.controllers)
            if (other->name() == target) found = other.get();
        if (!found)
            problems.push_back(where + ": binding '" + b.name + "' names an unknown controller '" +
                               target + "'");
        else if (!b.assign(found))
            problems.push_back(where + ": binding '" + b.name +
                               "' names a controller of the wrong class");
        else
            b.bound = found;
    }

    for (const auto& [key, value] : values.items()) {
        if (std::none_of(d.values.begin(), d.values.end(), [&](auto& v) { return v.name == key; }))
            problems.push_back(where + ": has no value '" + key + "'");
    }
    using VK = Description::ValueKind;
    for (const auto& v : d.values) {
        if (!values.contains(v.name)) {
            if (v.need == Need::Required)
                problems.push_back(where + ": unset value '" + v.name + "'");
            continue;
        }
        const json& x = values[v.name];
        const std::string vwhere = where + " value '" + v.name + "'";
        const std::string source = c.name() + "." + v.name;
        // Decides the shape of the JSON: these three kinds need an array, even for one item, while
        // the others take a bare value.
        const bool list =
            v.kind == VK::SoundList || v.kind == VK::PictureList || v.kind == VK::TextList;
        if (list && !x.is_array()) {
            problems.push_back(vwhere + ": must be a list");
            continue;
        }
        // Numbers are finished here, because the loop below accepts only text. The Number case in
        // its switch merely completes the enum.
        if (v.kind == VK::Number) {
            if (!x.is_number())
                problems.push_back(vwhere + ": must be a number");
            else
                v.setNumber(x.get<double>());
            continue;
        }
        // A single value is wrapped in a one-item array, so that both shapes go through the same
        // loop.
        const json items = list ? x : json::array({x});
        std::size_t index = 0;
        for (const auto& item : items) {
            if (!item.is_string()) {
                problems.push_back(vwhere + ": must be text");
                continue;
            }
            const std::string s = item.get<std::string>();
            switch (v.kind) {
                case VK::Sound:
                case VK::SoundList:
                    // The label tells list items apart: on a controller "Player", the second sound
                    // of the list "steps" becomes "Player.steps[1]", while a single sound "jump"
                    // is just "Player.jump".
                    if (auto clip = loadSound(
                            s, list ? source + "[" + std::to_string(index) + "]" : source, vwhere))
                        v.addSound(std::move(*clip));
                    break;
                case VK::Picture:
                case VK::PictureList:
                    if (auto pic = loadPicture(s, vwhere)) v.addPicture(pic);
                    break;
                case VK::Text:
                case VK::TextList:
                    v.addText(s);
                    break;
                case VK::Number:
                    break;
            }
            // Also reached when a sound or picture failed to load, so the labels of the items
            // after it do not shift.
            ++index;
        }
    }
}

// Turns one action into a listener on the widget that raises the event. The action is text such as
// "Game.start", an object with "call" and perhaps "arg", or an object with one built-in verb and a
// widget path. A bad action is recorded here, and the caller goes on to the next.
void Builder::wireAction(const PendingEvent& pe, const json& action, Scene& scene,
                         const LoadedScene& out) {
    const std::string where = "widget '" + pe.where + "' " + pe.event;
    std::string call;
    HandlerArg arg;
    if (action.is_string()) {
        call = action.get<std::string>();
    } else if (action.is_object() && action.size() == 1 &&
               (action.contains("show") || action.contains("hide") || action.contains("enable") ||
                action.contains("disable"))) {
        // Built-ins: show or hide a widget, make it interactable or not.
        const std::string verb = action.begin().key();
        const json& target = action.begin().value();
        const std::string path = target.is_string() ? target.get<std::string>() : "";
        Widget* w = scene.find(path);
        if (!w) {
            problems.push_back(where + ": unknown widget path '" + path + "'");
            return;
        }
        // Two flags cover the four verbs. "hide" gives on = false and visibility = true, so
        // setShown(false) runs; "enable" gives on = true and visibility = false, so
        // setInteractable(true) runs.
        const bool on = verb == "show" || verb == "enable";
        const bool visibility = verb == "show" || verb == "hide";
        const std::string desc = verb + " " + path;
        // Captures by value, because the listener runs long after this call. The captured pointer
        // refers to a widget of this same scene, so the listener must not run once the scene is
        // gone.
        std::function<void()> fn = [w, on, visibility] {
            if (visibility)
                w->setShown(on);
            else
                w->setInteractable(on);
        };
        // A toggle runs the action on each change and ignores its new state, so "show" shows the
        // target whether the toggle went on or off.
        if (auto* b = dynamic_cast<Button*>(pe.widget))
            b->onClick.addListener(fn, desc);
        else if (auto* t = dynamic_cast<Toggle*>(pe.widget))
            t->onValueChanged.addListener([fn](bool) { fn(); }, desc);
        else
            problems.push_back(where + ": " + verb + " goes on buttons and toggles");
        return;
    } else if (action.is_object() && action.contains("call")) {
        call = action["call"].is_string() ? action["call"].get<std::string>() : "";
        // Takes text and whole numbers only: 3 is accepted, 3.0 and true are not. Without this key
        // arg keeps its initial state, which stands for no argument.
        if (action.contains("arg")) {
            if (action["arg"].is_string())
                arg = action["arg"].get<std::string>();
            else if (action["arg"].is_number_integer())
                arg = action["arg"].get<int>();
            else
                problems.push_back(where + ": 'arg' must be text or a whole number");
        }
    } else {
        problems.push_back(where +
                           ": an action is \"Controller.Handler\", {\"call\": …}, or one of "
                           "{\"show\"|\"hide\"|\"enable\"|\"disable\": path}");
        return;
    }
    // Splits at the first dot, so "Game.open" gives the controller Game and the handler open. The
    // test has to come before the split, since npos + 1 wraps to 0 and both parts would then be
    // the whole text. A "call" that was not text has become empty and also ends here.
    const auto dot = call.find('.');
    if (dot == std::string::npos) {
        problems.push_back(where + ": '" + call + "' is not Controller.Handler");
        return;
    }
    const std::string cls = call.substr(0, dot);
    const std::string name = call.substr(dot + 1);
    Controller* target = nullptr;
    for (const auto& c : out.controllers)
        if (c->name() == cls) target = c.get();
    if (!target) {
        problems.push_back(where + ": unknown handler '" + call + "' (no controller '" + cls +
                           "')");
        return;
    }
    // A scene can only call handlers the controller declared in its description, whatever other
    // methods it has.
    const Description::Handler* h = target->description().findHandler(name);
    if (!h) {
        problems.push_back(where + ": unknown handler '" + call + "'");
        return;
    }
    // The argument's type must be the declared one, with no conversion: a Text handler refuses 5,
    // and a None handler refuses any argument. Testing it now makes a mismatch a load problem and
    // not a failure when the event fires.
    const bool argOk = (h->arg == ArgKind::None && std::holds_alternative<std::monostate>(arg)) ||
                       (h->arg == ArgKind::Text && std::holds_alternative<std::string>(arg)) ||
                       (h->arg == ArgKind::Int && std::holds_alternative<int>(arg));
    if (!argOk) {
        problems.push_back(where + ": handler '" + call + "' takes " +
                           (h->arg == ArgKind::None   ? "no argument"
                            : h->arg == ArgKind::Text ? "a text argument"
                                                      : "a whole-number argument"));
        return;
    }
    // Copies the function and the argument into the listener, so it does not point into the
    // description. The wrappers below exist because each widget's event passes its own type of
    // value; they drop that value, and the handler sees only the argument from the scene file.
    auto fn = [fn = h->fn, arg] { fn(arg); };
    if (auto* b = dynamic_cast<Button*>(pe.widget))
        b->onClick.addListener(fn, call);
    else if (auto* t = dynamic_cast<Toggle*>(pe.widget))
        t->onValueChanged.addListener([fn](bool) { fn(); }, call);
    else if (auto* f = dynamic_cast<TextField*>(pe.widget)) {
        // readKind queues just two event names for a text field, so anything but onEndEdit is
        // onValueChanged here.
        auto& ev = pe.event == "onEndEdit" ? f->onEndEdit : f->onValueChanged;
        ev.addListener([fn](const std::string&) { fn(); }, call);
    } else if (auto* d = dynamic_cast<Dropdown*>(pe.widget))
        d->onValueChanged.addListener([fn](int) { fn(); }, call);
    else if (auto* s = dynamic_cast<Slider*>(pe.widget))
        s->onValueChanged.addListener([fn](float) { fn(); }, call);
}

// Needs the controllers to be in out already, as handlers are looked up there. A single action is
// treated as a list of one, and listeners are added in the order the actions are written.
void Builder::wireEvents(Scene& scene, const LoadedScene& out) {
    for (const auto& pe : events_) {
        const json actions = pe.actions.is_array() ? pe.actions : json::array({pe.actions});
        for (const auto& a : actions) wireAction(pe, a, scene, out);
    }
}

// Later sources win. A style in one sheet replaces a style of the same name from an earlier sheet,
// and the scene's own "styles", merged last, replace both.
void Builder::readStyles(const json& doc, Scene& scene) {
    auto merge = [&](const json& sheet, const std::string& where) {
        // parseStyleSheet finishes before the first style is stored, so a sheet that makes it
        // throw adds nothing to the scene.
        try {
            for (auto& [name, style] : parseStyleSheet(sheet)) scene.styles[name] = style;
        } catch (const std::exception& e) {
            problems.push_back(where + ": " + e.what());
        }
    };
    if (doc.contains("styleSheets")) {
        for (const auto& f : doc["styleSheets"]) {
            const std::string name = f.is_string() ? f.get<std::string>() : "";
            // json::exception derives from std::exception, so its catch has to stand first; that
            // order tells a malformed sheet from one that cannot be read.
            try {
                const auto bytes = readBytes(assetDir_ / name);
                // A syntax error is thrown while the argument is being made, before merge is
                // entered, so the catch below handles it and not the one in merge.
                merge(json::parse(bytes.begin(), bytes.end()), "style sheet '" + name + "'");
            } catch (const json::exception& e) {
                problems.push_back("style sheet '" + name + "': " + e.what());
            } catch (const std::exception&) {
                problems.push_back("missing asset '" + name + "' (style sheet)");
            }
        }
    }
    if (doc.contains("styles")) merge(doc["styles"], "styles");
}

LoadedScene Builder::build(const json& doc) {
    LoadedScene out;
    if (!doc.is_object() || !doc.contains("root")) {
        problems.push_back("the scene needs a \"root\" widget");
        return out;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "root" && key != "styles" && key != "styleSheets" && key != "controllers")
            problems.push_back("unknown key '" + key + "' at the top of the scene");
    auto root = buildWidget(doc["root"], "");
    // The scene in out is still null here, but buildWidget has recorded a problem by now, so
    // loadText throws and does not return it.
    if (!root) return out;
    out.scene = std::make_unique<Scene>(std::move(root));
    readStyles(doc, *out.scene);
    const json controllers = doc.value("controllers", json::array());
    // All controllers are made before the first one is bound, so a controller may name another
    // that comes later in the list.
    for (const auto& c : controllers) buildController(c, *out.scene, out);
    std::size_t i = 0;
    for (const auto& c : controllers) {
        const std::string cls = c.value("class", "");
        for (auto& made : out.controllers)
            if (made->name() == cls) bindController(*made, c, *out.scene, out);
        ++i;
    }
    wireEvents(*out.scene, out);
    // Styles named by widgets must exist (a typo would silently give the default look).
    std::function<void(const Widget&)> checkStyles = [&](const Widget& w) {
        // Has to wait until readStyles has merged all sources. An empty style name means the
        // widget asked for none, and passes.
        if (!w.style.empty() && !out.scene->styles.contains(w.style))
            problems.push_back("widget '" + w.path() + "': unknown style '" + w.style + "'");
        for (const auto& c : w.children()) checkStyles(*c);
    };
    checkStyles(out.scene->root());
    return out;
}

// The base class is constructed before problems_, so joinProblems reads the list before it is
// moved away. The list is kept beside the joined text so that loadFile can rework it line by line.
SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error(joinProblems(problems)), problems_(std::move(problems)) {}

// Returns a scene without recorded problems or throws. Text that does not parse gives a SceneError
// with one line, since there is no tree to check further.
LoadedScene SceneLoader::loadText(std::string_view text, const std::filesystem::path& assetDir,
                                  const ControllerRegistry& registry,
                                  const platform::Services& services) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw SceneError({std::string("not valid JSON: ") + e.what()});
    }
    Builder b(assetDir, registry, services);
    LoadedScene out = b.build(doc);
    // One problem is enough to refuse the scene, even if the rest of it was built; out is then
    // destroyed as the exception leaves.
    if (!b.problems.empty()) throw SceneError(std::move(b.problems));
    return out;
}

// Assets are looked up relative to the folder that holds the scene file. The read stands outside
// the try, so a file that cannot be opened gives a plain runtime_error and not a SceneError.
LoadedScene SceneLoader::loadFile(const std::filesystem::path& file,
                                  const ControllerRegistry& registry,
                                  const platform::Services& services) {
    const auto bytes = readBytes(file);
    try {
        // The view into bytes and the temporary from parent_path both last until loadText returns,
        // which covers the reference its Builder keeps to the path.
        return loadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        file.parent_path(), registry, services);
    } catch (const SceneError& e) {
        std::vector<std::string> named;
        // Puts the file name before each line, so in menu.json "styles: ..." becomes "menu.json:
        // styles: ...". Throwing a new SceneError also rebuilds the joined text from the changed
        // lines.
        for (const auto& p : e.problems()) named.push_back(file.filename().string() + ": " + p);
        throw SceneError(std::move(named));
    }
}

}  // namespace pm::engine
