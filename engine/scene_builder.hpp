/*
 * Reads scene JSON through checked conversions, so a badly typed value becomes a line in the
 * problem list rather than an exception. get looks up a member and returns it, or nothing;
 * numberAs decides whether a number fits the wanted type, and numberProblem words the refusal.
 * Callers cannot tell an absent member from a refused one by the result alone, only by the
 * problems added.
 */
#pragma once
// The scene loader's insides, shared by its files: the builder that reads widgets, wires events
// and binds controllers, collecting one line per problem. Not for use outside the loader.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene_loader.hpp"

namespace pm::engine {

// Controller's private fields are set through this one friend.
class SceneLoaderAccess {
  public:
    // Name and widget are set before describe runs, so it can already rely on both. What it writes
    // goes into the same object that description hands out.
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

// The widget is borrowed, so an entry is usable only while the tree that holds the widget is
// alive.
struct PendingEvent {
    Widget* widget;
    std::string event;  // onClick, onValueChanged, onEndEdit
    json actions;
    std::string where;  // widget path, for messages
};

class Builder {
  public:
    // All three arguments are kept as references and must outlive the builder; a temporary path
    // would leave assetDir_ dangling.
    Builder(const std::filesystem::path& assetDir, const ControllerRegistry& registry,
            const platform::Services& services)
        : assetDir_(assetDir), registry_(registry), services_(services) {}

    LoadedScene build(const json& doc);

    std::vector<std::string> problems;

  private:
    // Widgets nest at most this deep; the reading is recursive.
    static constexpr int kMaxDepth = 64;
    std::unique_ptr<Widget> buildWidget(const json& j, const std::string& parentPath,
                                        int depth = 0);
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

    // The member `key` of `j` as a T, or nothing (and a problem) when it has another type or a
    // number that T cannot hold: a conversion out of range would be undefined.
    template <class T>
    std::optional<T> get(const json& j, const char* key, const std::string& where) {
        // An absent member is no problem and adds no line. One that is present but null goes on to
        // the checks, and is reported where a number is wanted.
        if (!j.is_object() || !j.contains(key)) return std::nullopt;
        const json& v = j.at(key);
        // bool counts as arithmetic in C++, so it is kept out here and read by the plain
        // conversion below, which refuses a number in its place.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            auto n = numberAs<T>(v);
            if (!n) problems.push_back(where + ": '" + key + "' " + numberProblem<T>(v));
            return n;
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            // One bad item discards the whole list, so no shortened list comes back. A value that
            // is not an array falls through to the conversion below, which throws and is reported
            // as the wrong type.
            if (v.is_array()) {
                std::vector<float> out;
                for (const auto& item : v) {
                    auto n = numberAs<float>(item);
                    if (!n) {
                        problems.push_back(where + ": '" + key + "' " + numberProblem<float>(item));
                        return std::nullopt;
                    }
                    out.push_back(*n);
                }
                return out;
            }
        }
        try {
            return v.get<T>();
        } catch (const json::exception&) {
            problems.push_back(where + ": '" + key + "' has the wrong type");
            return std::nullopt;
        }
    }

    template <class T>
    static std::optional<T> numberAs(const json& v) {
        if (!v.is_number()) return std::nullopt;
        if constexpr (std::is_integral_v<T>) {
            // The JSON library stores 3.0 as a floating-point number, so even that is refused for
            // an integer.
            if (v.is_number_float()) return std::nullopt;
            // Parsed integers that are not negative arrive as unsigned. Comparing them in 64
            // unsigned bits keeps a huge one from wrapping to a negative: for a 32-bit int,
            // 3000000000 is above 2147483647 and gives nothing.
            if (v.is_number_unsigned())
                return v.get<std::uint64_t>() <=
                               static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                           ? std::optional<T>(static_cast<T>(v.get<std::uint64_t>()))
                           : std::nullopt;
            const auto i = v.get<std::int64_t>();
            return i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()
                       ? std::optional<T>(static_cast<T>(i))
                       : std::nullopt;
        } else {
            const double d = v.get<double>();
            // The range is checked as a double, before narrowing: 1e39 is beyond the largest
            // float, about 3.4e38, and is refused.
            return std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())
                       ? std::optional<T>(static_cast<T>(d))
                       : std::nullopt;
        }
    }

    // Meant for a value numberAs has just refused, since a good number would also end at the last
    // line. For an integer, 2.5 is told it must be whole before range is considered.
    template <class T>
    static std::string numberProblem(const json& v) {
        if (!v.is_number()) return "has the wrong type";
        if (std::is_integral_v<T> && v.is_number_float()) return "must be a whole number";
        return "is out of range";
    }

    const std::filesystem::path& assetDir_;
    const ControllerRegistry& registry_;
    const platform::Services& services_;
    std::vector<PendingEvent> events_;
    std::map<std::string, PicturePtr> pictures_;
};

}  // namespace detail
}  // namespace pm::engine
