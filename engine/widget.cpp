/*
 * Implements the widget tree: each node owns its children and points back to its parent, and only
 * the root holds the scene. Questions about visibility, reachability, path and scene are answered
 * by walking up the parent links, while find() and clone() walk down.
 */
#include "engine/widget.hpp"

#include <stdexcept>

#include "engine/scene.hpp"

namespace pm::engine {

std::string_view kindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::View:
            return "view";
        case WidgetKind::Label:
            return "label";
        case WidgetKind::TextField:
            return "text field";
        case WidgetKind::Toggle:
            return "toggle";
        case WidgetKind::Dropdown:
            return "drop-down";
        case WidgetKind::Slider:
            return "slider";
        case WidgetKind::Image:
            return "image";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::ScrollRect:
            return "scroll rect";
    }
    return "widget";
}

Widget::Widget(WidgetKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
Widget::~Widget() = default;

void Widget::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    // The new state is stored first, so the handler already sees it. Only this widget is reported,
    // not its descendants, and a tree without a scene reports nothing.
    if (Scene* s = scene(); s && s->onShownChanged) s->onShownChanged(*this, shown);
}

bool Widget::shownInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->shown_) return false;
    return true;
}

bool Widget::reachable() const {
    if (!shownInHierarchy()) return false;
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->interactable_) return false;
    return true;
}

Widget& Widget::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("widget '" + name_ + "' has no child " + std::to_string(index));
    return *children_[index];
}

Widget& Widget::addChild(std::unique_ptr<Widget> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The widget lives on the heap, so this reference stays valid when the vector grows.
    return *children_.back();
}

// An empty path gives this widget itself. Among siblings of the same name the first wins, and the
// search does not come back to try the others.
Widget* Widget::find(std::string_view path) const {
    const Widget* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        // For "Home/TodayText" the head is "Home" and "TodayText" remains for the next round.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Widget* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == head) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Widget*>(at);
}

std::string Widget::path() const {
    if (!parent_) return "";
    const std::string up = parent_->path();
    // The root's empty path adds no leading slash to its children's paths.
    return up.empty() ? name_ : up + "/" + name_;
}

Scene* Widget::scene() const {
    const Widget* w = this;
    while (w->parent_) w = w->parent_;
    return w->scene_;
}

void Widget::copyBaseTo(Widget& other) const {
    other.rect = rect;
    other.rotation = rotation;
    other.scale = scale;
    other.style = style;
    other.shown_ = shown_;
    other.interactable_ = interactable_;
}

std::unique_ptr<Widget> Widget::clone() const {
    // cloneSelf() brings the kind's own values, copyBaseTo() the shared ones, and the recursion
    // the children. The copy keeps this widget's name but has no parent.
    auto copy = cloneSelf();
    copyBaseTo(*copy);
    for (const auto& c : children_) copy->addChild(c->clone());
    return copy;
}

}  // namespace pm::engine
