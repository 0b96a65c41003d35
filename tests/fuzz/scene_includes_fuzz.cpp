// Scene includes on any set of files: the input is split at 0xFF bytes into the scene and up to
// three view files that may include each other (and themselves) in any way. Loading ends, soon,
// with a scene or a SceneError with one line per problem.
#include <chrono>
#include <cstdint>
#include <fstream>

#include "app/app_controllers.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::IcuCulture culture("en-US");
    static const auto registry = app::appControllers();
    const auto folder = fuzz::scratch() / "assets";
    std::filesystem::create_directories(folder / "views");
    const char* names[] = {"scene.json", "views/a.json", "views/b.json", "views/c.json"};
    std::string_view text = fuzz::asText(data, size);
    for (const char* name : names) {
        const std::size_t cut = text.find('\xFF');
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    }
    platform::headless::HeadlessDevice device;
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads(queue);
    const auto services = device.services(culture, prefs, ads, queue);
    const auto start = std::chrono::steady_clock::now();
    try {
        auto loaded = engine::SceneLoader::loadFile(folder / "scene.json", registry, services);
        fuzz::require(loaded.scene != nullptr, "a scene loaded without a root");
    } catch (const engine::SceneError& e) {
        fuzz::require(!e.problems().empty(), "a scene error without a problem");
        fuzz::require(e.problems().size() < 10'000, "a problem for every one of countless includes");
    }
    fuzz::require(std::chrono::steady_clock::now() - start < std::chrono::seconds(2),
                  "includes took seconds");
    return 0;
}
