// pressmark-sim: runs one scenario file against the real scene with headless services.
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/read_only_folder.hpp"
#include "app/sim/sim_world.hpp"
#include "engine/scene_loader.hpp"

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when the
// arguments were wrong.
void usage(std::ostream& out) {
    out << "usage: pressmark-sim [--scene FILE] [--echo-log] [--keep] SCENARIO\n"
           "Runs one scenario file; exits 0 when every expectation holds.\n";
}

}  // namespace

// Returns 0 when every command held, 1 when a command failed or the scene did not load, 2 when the
// arguments, the scenario file, its syntax or the building of the world stopped the run, and 77
// when it was skipped.
int main(int argc, char** argv) {
    using namespace pm::app::sim;
    WorldOptions options;
    options.scene = PRESSMARK_DEFAULT_SCENE;
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // As the last argument, with no file after it, --scene matches none of the branches and
        // ends in the usage message. So does a second scenario name.
        if (a == "--scene" && i + 1 < argc)
            options.scene = argv[++i];
        else if (a == "--echo-log")
            options.echoLog = true;
        else if (a == "--keep")
            options.keepFiles = true;
        else if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else if (!a.empty() && a[0] != '-' && scenario.empty())
            scenario = a;
        else {
            usage(std::cerr);
            return 2;
        }
    }
    if (scenario.empty()) {
        usage(std::cerr);
        return 2;
    }
    std::ifstream in(scenario);
    if (!in) {
        std::cerr << scenario << ": cannot read the scenario\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    options.scene = std::filesystem::absolute(options.scene);

    // The whole scenario is parsed before a world exists, so a syntax error on its last line stops
    // the run before the first command has had any effect.
    std::vector<Command> commands;
    try {
        commands = parseScript(text.str());
    } catch (const ScriptError& e) {
        std::cerr << scenario << ":" << e.line() << ": " << e.what() << "\n";
        return 2;
    }
    try {
        SimWorld world(options, std::cout);
        for (const auto& c : commands) {
            std::cout << scenario << ":" << c.line << ": " << c.source << "\n";
            // Skipped and ScriptError derive from std::runtime_error, so their handlers must stay
            // above the std::exception one, or both would end as failures with 1.
            try {
                world.run(c);
            } catch (const Skipped& e) {
                std::cout << scenario << ":" << c.line << ": skipped: " << e.what() << "\n";
                return 77;
            } catch (const ScriptError& e) {
                std::cerr << scenario << ":" << c.line << ": " << e.what() << "\n";
                return 2;
            } catch (const pm::engine::SceneError& e) {
                std::cerr << scenario << ":" << c.line << ": the scene does not load: " << e.what()
                          << "\n";
                return 1;
            } catch (const std::exception& e) {  // a failed expectation, or a command that failed
                std::cerr << scenario << ":" << c.line << ": FAILED: " << c.source << "\n  "
                          << e.what() << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        // The handlers in the loop already deal with exceptions from commands, so what arrives
        // here comes mainly from constructing the world.
        std::cerr << scenario << ": " << e.what() << "\n";
        return 2;
    }
    std::cout << scenario << ": all " << commands.size() << " commands held\n";
    return 0;
}
