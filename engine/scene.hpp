#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/style.hpp"
#include "engine/widgets.hpp"

namespace pm::engine {

// The retained tree of widgets, its style sheet, and the currently selected widget.
class Scene {
  public:
    explicit Scene(std::unique_ptr<Widget> root);

    [[nodiscard]] Widget& root() const { return *root_; }
    // By path from the root ("Home/TodayText"); nullptr if there is none.
    [[nodiscard]] Widget* find(std::string_view path) const;

    // The looks the widgets name; the renderer resolves them (kind, own style, states).
    StyleSheet styles;

    // The last widget pressed or focused; nullptr when none.
    [[nodiscard]] Widget* selected() const { return selected_; }
    // What to ask before the app closes: the question of the innermost shown view that has one,
    // or empty when closing now loses nothing.
    [[nodiscard]] std::string closeQuestion() const;
    void setSelected(Widget* w) { selected_ = w; }
    [[nodiscard]] std::string selectedName() const { return selected_ ? selected_->name() : ""; }

    // A copy of `templ` placed as the last child of `parent`.
    Widget& instantiate(const Widget& templ, Widget& parent);
    // Detaches and destroys a widget (never the root).
    void destroy(Widget& w);
    // Destroys every child of `parent` at once (a list being rebuilt).
    void destroyChildren(Widget& parent);

    // Told whenever a widget is shown or hidden, so the engine can start and enable the
    // controllers that sit below it.
    std::function<void(Widget&, bool shown)> onShownChanged;

    // Whether what the screen shows may differ from the last drawing. App code changes widgets
    // only in calls the engine dispatches and input only through its interaction, so those mark
    // the scene, not every setter; a front end takes the mark when it draws.
    void markChanged() { changed_ = true; }
    [[nodiscard]] bool changed() const { return changed_; }
    bool takeChanged() { return std::exchange(changed_, false); }

  private:
    std::unique_ptr<Widget> root_;
    Widget* selected_ = nullptr;
    bool changed_ = true;  // nothing drawn yet
};

}  // namespace pm::engine
