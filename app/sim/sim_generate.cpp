// generate history DAYS PHOTOS: a made-up history in the run's DataRoot.
#include "app/sim/history_generator.hpp"
#include "app/sim/sim_world.hpp"
#include "platform/common/icu_culture.hpp"

namespace pm::app::sim {

void SimWorld::generate(const Command& c) {
    const auto& w = c.words;
    if (w.size() != 4 || w[1].text != "history")
        throw ScriptError(c.line, "usage: generate history DAYS PHOTOS");
    HistoryShape shape;
    shape.days = static_cast<int>(numberOf(w[2], c.line));
    shape.photos = static_cast<int>(numberOf(w[3], c.line));
    const platform::IcuCulture culture(cultureName_);
    generateHistory(shape, dataRoot_, device_.clock.localNow(), culture, *prefs_);
}

}  // namespace pm::app::sim
