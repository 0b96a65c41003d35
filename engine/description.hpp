#pragma once
// A controller's table of what the scene and the Scheduler may reach by name: widget bindings,
// bindings to other controllers, values (sounds, pictures, texts), public handlers and the steps
// the Scheduler calls. One table serves the scene loader, the Scheduler and the scenario runner.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio.hpp"
#include "engine/picture.hpp"
#include "engine/widget.hpp"

namespace pm::engine {

class Controller;

// The one argument a scene may give a handler.
using HandlerArg = std::variant<std::monostate, std::string, int>;
enum class ArgKind { None, Text, Int };

enum class Need { Required, Optional };

class Description {
  public:
    struct Binding {
        std::string name;
        std::string expected;                 // kind name, for messages
        std::function<bool(Widget*)> assign;  // false when the widget is of the wrong kind
        Need need;
        Widget* bound = nullptr;  // set by the scene loader
    };
    struct ControllerBinding {
        std::string name;
        std::function<bool(Controller*)> assign;
        Need need;
        Controller* bound = nullptr;
    };
    enum class ValueKind {
        Sound,
        SoundList,
        Picture,
        PictureList,
        Text,
        TextList,
        Number,
        IntegerList
    };
    struct Value {
        std::string name;
        ValueKind kind;
        std::function<void(platform::SoundClip)> addSound;  // Sound, SoundList
        std::function<void(PicturePtr)> addPicture;         // Picture, PictureList
        std::function<void(std::string)> addText;           // Text, TextList
        std::function<void(double)> setNumber;              // Number, IntegerList (each item)
        Need need;
        // The picture the controller holds now (Picture); for the scenario runner's checks.
        std::function<PicturePtr()> currentPicture = nullptr;
        // The sources of the clips it holds now (Sound, SoundList): the names plays are
        // recorded under, so the scenario runner can refuse a name nothing plays.
        std::function<std::vector<std::string>()> soundSources = nullptr;
    };
    struct Handler {
        std::string name;
        ArgKind arg;
        std::function<void(const HandlerArg&)> fn;
    };
    struct Step {
        std::string name;
        std::function<void()> fn;
    };

    // A widget of kind W (or any kind, for Widget).
    template <class W>
    void bind(std::string name, W*& slot, Need need = Need::Required) {
        bindings.push_back({std::move(name), expectedName<W>(),
                            [&slot](Widget* w) {
                                auto* typed = dynamic_cast<W*>(w);
                                if (!typed) return false;
                                slot = typed;
                                return true;
                            },
                            need, nullptr});
    }
    template <class C>
    void bindController(std::string name, C*& slot, Need need = Need::Required) {
        controllers.push_back({std::move(name),
                               [&slot](Controller* c) {
                                   auto* typed = dynamic_cast<C*>(c);
                                   if (!typed) return false;
                                   slot = typed;
                                   return true;
                               },
                               need, nullptr});
    }

    void sound(std::string name, platform::SoundClip& slot, Need need = Need::Required);
    void sounds(std::string name, std::vector<platform::SoundClip>& list,
                Need need = Need::Required);
    void picture(std::string name, PicturePtr& slot, Need need = Need::Required);
    void pictures(std::string name, std::vector<PicturePtr>& list, Need need = Need::Required);
    void text(std::string name, std::string& slot, Need need = Need::Required);
    void texts(std::string name, std::vector<std::string>& list, Need need = Need::Required);
    void number(std::string name, double& slot, Need need = Need::Required);
    // Whole numbers within 32 bits, in the scene's order.
    void integers(std::string name, std::vector<std::int32_t>& list, Need need = Need::Required);

    void handler(std::string name, std::function<void()> fn);
    void handlerWithText(std::string name, std::function<void(const std::string&)> fn);
    void handlerWithInt(std::string name, std::function<void(int)> fn);
    void step(std::string name, std::function<void()> fn);

    [[nodiscard]] const Handler* findHandler(std::string_view name) const;
    [[nodiscard]] const Step* findStep(std::string_view name) const;

    std::vector<Binding> bindings;
    std::vector<ControllerBinding> controllers;
    std::vector<Value> values;
    std::vector<Handler> handlers;
    std::vector<Step> steps;

  private:
    template <class W>
    static std::string expectedName();
};

}  // namespace pm::engine

#include "engine/widgets.hpp"

namespace pm::engine {
// The kind a binding asks for, as messages name it.
template <class W>
std::string Description::expectedName() {
    if constexpr (std::is_same_v<W, Widget>)
        return "widget";
    else
        return std::string(kindName(W::kKind));
}
}  // namespace pm::engine
