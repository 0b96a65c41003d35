/*
 * Turns a parsed JSON scene document into a LoadedScene through one Builder, whose private steps
 * share the same asset directory, registry, services and event queue. A step that meets bad input
 * adds a line to problems and carries on, so one run can report several faults. Events are held as
 * PendingEvent records between being read and being wired. SceneLoaderAccess is how a controller
 * is given its name and widget.
 */
#pragma once
// The scene loader's insides, shared by its files: the builder that reads widgets, wires events
// and binds controllers, collecting one line per problem. Not for use outside the loader.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scene_loader.hpp"

namespace pm::engine {

// Controller's private fields are set through this one friend.
class SceneLoaderAccess {
  public:
    // Stores the name and widget before describe runs, so that an override can already use them
    // while it fills in the description.
    static void setup(Controller& c, std::string name, Widget* widget) {
        c.name_ = std::move(name);
        c.widget_ = widget;
        c.describe(c.description_);
    }
    static Description& description(Controller& c) { return c.description_; }
};

namespace detail {

using nlohmann::json;

[[nodiscard]] std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

// Holds a plain pointer, so the widget must still be alive when the event is wired.
struct PendingEvent {
    Widget* widget;
    std::string event;  // onClick, onValueChanged, onEndEdit
    json actions;
    std::string where;  // widget path, for messages
};

class Builder {
  public:
    // Keeps references to all three arguments, so they must outlive the Builder.
    Builder(const std::filesystem::path& assetDir, const ControllerRegistry& registry,
            const platform::Services& services)
        : assetDir_(assetDir), registry_(registry), services_(services) {}

    LoadedScene build(const json& doc);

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
    void addToEvent(const PendingEvent& pe, std::function<void()> fn,
                    const std::string& description);
    PicturePtr loadPicture(const std::string& asset, const std::string& where);
    std::optional<platform::SoundClip> loadSound(const std::string& asset, std::string source,
                                                 const std::string& where);
    void readStyles(const json& doc, Scene& scene);

    // A missing key gives nullopt silently; a key of the wrong type gives nullopt as well, but
    // also adds a problem line.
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
    std::vector<PendingEvent> events_;
    std::map<std::string, PicturePtr> pictures_;
};

}  // namespace detail
}  // namespace pm::engine
