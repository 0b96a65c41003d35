// The scenario-script parser: only ScriptError comes out, and every word a command holds is
// written back by quotedText into a text that splits into that word again.
#include <cstdint>

#include "app/sim/script.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<app::sim::Command> commands;
    try {
        commands = app::sim::parseScript(std::string(fuzz::asText(data, size)));
    } catch (const app::sim::ScriptError& e) {
        fuzz::require(e.line() >= 1, "an error names no line");
        return 0;
    }
    for (const auto& c : commands) {
        fuzz::require(!c.words.empty(), "a command without words");
        for (const auto& w : c.words) {
            const auto back = app::sim::splitWords(app::sim::quotedText(w.text), c.line);
            fuzz::require(back.size() == 1 && back[0].text == w.text && back[0].quoted,
                          "a quoted word does not split back");
            try {
                (void)app::sim::numberOf(w, c.line);
                (void)app::sim::intOf(w, c.line);
            } catch (const app::sim::ScriptError&) {
            }
        }
    }
    return 0;
}
