#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm::engine {

class Scene;

enum class WidgetKind {
    View,
    Label,
    TextField,
    Toggle,
    Dropdown,
    Slider,
    Image,
    Button,
    ScrollRect
};

[[nodiscard]] std::string_view kindName(WidgetKind kind);

// A rect in the parent's space, in reference pixels: x, y of the top-left corner, y down.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// One node of the scene. Widgets know nothing of how they are drawn; the look is named by
// `style`, which the renderer resolves in the scene's style sheet.
class Widget {
  public:
    Widget(WidgetKind kind, std::string name);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    [[nodiscard]] WidgetKind kind() const { return kind_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Rect rect;
    float rotation = 0;  // degrees about the screen axis, counter-clockwise positive
    float scale = 1;
    std::string style;

    // Shown or hidden (every kind can be; a "view" is just a widget that groups others).
    [[nodiscard]] bool shown() const { return shown_; }
    void setShown(bool shown);
    // Shown, and every ancestor shown too.
    [[nodiscard]] bool shownInHierarchy() const;

    [[nodiscard]] bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Interactable, shown in hierarchy, and no ancestor made non-interactable.
    [[nodiscard]] bool reachable() const;

    // Tree.
    [[nodiscard]] Widget* parent() const { return parent_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    // Throws std::out_of_range for an index past the end, as list indexing in the app does.
    [[nodiscard]] Widget& child(std::size_t index) const;
    Widget& addChild(std::unique_ptr<Widget> child);
    [[nodiscard]] const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
    // Finds a descendant by a '/'-separated path of names ("Home/TodayText"); nullptr if none.
    [[nodiscard]] Widget* find(std::string_view path) const;
    // The first descendant (depth first, self excluded) of the given type.
    template <class W>
    [[nodiscard]] W* findFirst() const;
    // Path from the scene root, e.g. "Home/TodayText"; the root itself is "".
    [[nodiscard]] std::string path() const;
    [[nodiscard]] Scene* scene() const;

    // The position code places a widget by: its centre, measured from the parent's top-left
    // corner with y pointing up, so a widget inside its parent has a negative y. Moving it keeps
    // its size.
    [[nodiscard]] float localX() const { return rect.x + rect.w / 2; }
    [[nodiscard]] float localY() const { return -(rect.y + rect.h / 2); }
    void setLocalPosition(float x, float y) {
        rect.x = x - rect.w / 2;
        rect.y = -y - rect.h / 2;
    }

    // A deep copy with the same values, styles and event listeners, not yet attached anywhere.
    [[nodiscard]] std::unique_ptr<Widget> clone() const;

  protected:
    // Copies this kind's own values into a fresh widget (children and base fields are handled
    // by clone()).
    [[nodiscard]] virtual std::unique_ptr<Widget> cloneSelf() const = 0;
    void copyBaseTo(Widget& other) const;

  private:
    friend class Scene;
    WidgetKind kind_;
    std::string name_;
    bool shown_ = true;
    bool interactable_ = true;
    Widget* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on the root; others find it through their parent
    std::vector<std::unique_ptr<Widget>> children_;
};

template <class W>
W* Widget::findFirst() const {
    for (const auto& c : children_) {
        if (auto* w = dynamic_cast<W*>(c.get())) return w;
        if (auto* w = c->findFirst<W>()) return w;
    }
    return nullptr;
}

}  // namespace pm::engine
