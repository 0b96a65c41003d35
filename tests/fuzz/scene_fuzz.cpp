// The scene loader on any text, against the app's controllers and assets: it loads, or it throws
// SceneError with one line per problem. Nothing else may come out.
#include <cstdint>

#include "app/app_controllers.hpp"
#include "platform/common/icu_culture.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::IcuCulture culture("en-US");
    static const auto registry = app::appControllers();
    platform::headless::HeadlessDevice device;
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads(queue);
    const auto services = device.services(culture, prefs, ads, queue);
    try {
        auto loaded = engine::SceneLoader::loadText(fuzz::asText(data, size),
                                                    PRESSMARK_ASSETS, registry, services);
        fuzz::require(loaded.scene != nullptr, "a scene loaded without a root");
    } catch (const engine::SceneError& e) {
        fuzz::require(!e.problems().empty(), "a scene error without a problem");
    }
    return 0;
}
