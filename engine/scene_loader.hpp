#pragma once
// Loads the scene file: every widget (kind, name, rect, style, initial values, events), the style
// sheet, and each controller with its widget, bindings and values. Everything is checked before
// anything runs; each problem gives one clear line, and all of them are reported together.
//
// {
//   "styles": { "name": { "background": "#223", "fontSize": 40, "base": "other" }, ... },
//   "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [ ... ] },
//   "controllers": [
//     { "class": "Main", "on": "", "bindings": { "TodayText": "Home/TodayText" },
//       "values": { "Clips": ["sounds/down.wav"], "Unit": "text", "Count": 3 } } ]
// }
//
// A widget: "kind" (view label field toggle dropdown slider image button scroll), "name",
// "rect" [x, y, w, h], "rotation", "scale", "shown", "interactable", "style", and by kind "text",
// "placeholder", "contentType" (standard integer decimal digits), "characterLimit", "on",
// "options", "value", "picture" (images and buttons), "fill", "fillMethod" (vertical horizontal
// radial), "preserveAspect", "back" (a view's button that leaves it, by its path from the view:
// Escape runs it). Events: "onClick", "onValueChanged", "onEndEdit": lists of actions, each
// "Controller.Handler", {"call": "Controller.Handler", "arg": "text" | 3}, {"show": "path"},
// {"hide": "path"}, {"enable": "path"} or {"disable": "path"} (interactable or not).
//
// In any list, {"include": "views/home.json"} stands for the content of that file (a path inside
// the asset folder): a widget or controller, or a list of them spliced in its place.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/controller.hpp"
#include "engine/scene.hpp"
#include "platform/services.hpp"

namespace pm::engine {

class SceneError : public std::runtime_error {
  public:
    explicit SceneError(std::vector<std::string> problems);
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::vector<std::string> problems_;
};

using ControllerFactory = std::function<std::unique_ptr<Controller>()>;
using ControllerRegistry = std::map<std::string, ControllerFactory, std::less<>>;

struct LoadedScene {
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<Controller>> controllers;
};

class SceneLoader {
  public:
    // Assets are named relative to `assetDir`; sounds are loaded through services.audio.
    static LoadedScene loadText(std::string_view json, const std::filesystem::path& assetDir,
                                const ControllerRegistry& registry,
                                const platform::Services& services);
    // Throws SceneError (with the file name in each problem) or std::runtime_error when the file
    // cannot be read.
    static LoadedScene loadFile(const std::filesystem::path& file,
                                const ControllerRegistry& registry,
                                const platform::Services& services);
};

}  // namespace pm::engine
