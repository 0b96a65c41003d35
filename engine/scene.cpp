/*
 * Owns the widget tree and keeps the selection from dangling: both ways of destroying widgets
 * clear it before the selected widget is freed. Lookups and copying are left to the widgets
 * themselves, while closeQuestion searches the shown part of the tree.
 */
#include "engine/scene.hpp"

#include <functional>
#include <stdexcept>

namespace pm::engine {

// The root must not be null, as it is given its link back to the scene at once.
Scene::Scene(std::unique_ptr<Widget> root) : root_(std::move(root)) {
    root_->scene_ = this;
}

Widget* Scene::find(std::string_view path) const {
    return root_->find(path);
}

Widget& Scene::instantiate(const Widget& templ, Widget& parent) {
    return parent.addChild(templ.clone());
}

namespace {
bool contains(const Widget& tree, const Widget* w) {
    if (&tree == w) return true;
    for (const auto& c : tree.children())
        if (contains(*c, w)) return true;
    return false;
}
}  // namespace

void Scene::destroyChildren(Widget& parent) {
    // A selected parent survives, so only a selection below it is dropped. The search walks the
    // children and must come before the clear.
    if (selected_ && selected_ != &parent && contains(parent, selected_)) selected_ = nullptr;
    parent.children_.clear();
}

void Scene::destroy(Widget& w) {
    Widget* parent = w.parent();
    if (!parent) throw std::logic_error("the scene's root cannot be destroyed");
    if (selected_ && contains(w, selected_)) selected_ = nullptr;
    auto& kids = parent->children_;
    for (auto it = kids.begin(); it != kids.end(); ++it) {
        if (it->get() == &w) {
            kids.erase(it);
            return;
        }
    }
}

std::string Scene::closeQuestion() const {
    std::string question;
    int deepest = -1;
    const std::function<void(const Widget&, int)> visit = [&](const Widget& w, int depth) {
        // A hidden widget rules out its whole subtree.
        if (!w.shown()) return;
        // Depth must be strictly greater, so between two views at the same depth the first in tree
        // order wins.
        if (const auto* v = dynamic_cast<const View*>(&w);
            v && !v->closeQuestion.empty() && depth > deepest) {
            question = v->closeQuestion;
            deepest = depth;
        }
        for (const auto& c : w.children()) visit(*c, depth + 1);
    };
    visit(*root_, 0);
    return question;
}

}  // namespace pm::engine
