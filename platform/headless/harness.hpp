/*
 * Builds an engine from JSON scene text on top of the headless device, so a test can drive it and
 * inspect what the services recorded. The harness owns the services the device leaves to its
 * caller and bundles them all as pointers into itself, so it must stay at one address while an
 * engine runs. A test calls load first, and then reaches into the live scene by path.
 */
#pragma once
// A small world for engine tests and benchmarks: headless services, a manual clock, and a scene
// from JSON text.

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace pm::platform::headless {

using engine::ControllerRegistry;
using engine::Engine;
using engine::SceneLoader;

// Culture stand-in: the engine never formats numbers itself.
class NoCulture final : public core::CultureFormats {
  public:
    [[nodiscard]] std::string name() const override { return "x"; }
    // Follows std::stoi: "12ab" gives 12, while text with no leading number, or one out of range,
    // throws.
    [[nodiscard]] std::int32_t parseInt(std::string_view t) const override {
        return std::stoi(std::string(t));
    }
    [[nodiscard]] float parseFloat(std::string_view t) const override {
        return std::stof(std::string(t));
    }
    [[nodiscard]] double parseDouble(std::string_view t) const override {
        return std::stod(std::string(t));
    }
    // std::to_string writes six decimals, so 1.5 becomes "1.500000".
    [[nodiscard]] std::string formatFloat(float v) const override { return std::to_string(v); }
    [[nodiscard]] std::string formatInt(std::int64_t v) const override { return std::to_string(v); }
    [[nodiscard]] std::string formatGrouped(std::int64_t v) const override {
        return std::to_string(v);
    }
    [[nodiscard]] std::string shortDate(const core::LocalDateTime&) const override { return ""; }
    [[nodiscard]] std::string monthDayYear(const core::LocalDateTime&) const override { return ""; }
    [[nodiscard]] std::string amDesignator() const override { return "AM"; }
    [[nodiscard]] std::string pmDesignator() const override { return "PM"; }
    [[nodiscard]] std::string hourMinuteDesignator(const core::LocalDateTime&) const override {
        return "";
    }
    [[nodiscard]] std::string dateSeparator() const override { return "/"; }
    [[nodiscard]] std::string decimalSeparator() const override { return "."; }
    [[nodiscard]] std::string groupSeparator() const override { return ","; }
};

// Member order matters: ads binds to queue, and engine comes last so that it is destroyed before
// the services it points to.
struct Harness : HeadlessDevice {
    NoCulture culture;
    MemoryPreferences prefs;
    UiQueue queue;
    ScriptedAdvertising ads{queue};
    std::unique_ptr<Engine> engine;

    [[nodiscard]] Services services() {
        return HeadlessDevice::services(culture, prefs, ads, queue);
    }

    // Loads the scene (throws SceneError) and launches it.
    Engine& load(const std::string& json, const ControllerRegistry& registry, bool launch = true) {
        auto loaded = SceneLoader::loadText(json, ".", registry, services());
        // This second bundle points to the same services the loader used. Any earlier engine is
        // destroyed only once the new one is built, so references from a previous load or widget
        // call end here.
        engine = std::make_unique<Engine>(services(), std::move(loaded.scene),
                                          std::move(loaded.controllers));
        if (launch) engine->launch();
        return *engine;
    }

    template <class W>
    W& widget(const std::string& path) {
        // The cast gives null both for a null find result and for a widget of another type, so
        // either case throws the same error.
        auto* w = dynamic_cast<W*>(engine->scene().find(path));
        if (!w) throw std::runtime_error("no widget " + path);
        return *w;
    }
};

}  // namespace pm::platform::headless
