// Commands on the run's files as a person moves them between devices: copy one or a folder,
// wipe the device (a new phone), cut or damage a file, and compare two files or folders byte for
// byte.
#include <fstream>

#include "app/sim/sim_world.hpp"
#include "core/file_io.hpp"

namespace pm::app::sim {

namespace fs = std::filesystem;

namespace {

// Every regular file under `folder`, by its path relative to it.
std::map<std::string, fs::path> filesUnder(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    if (fs::is_regular_file(folder)) {
        files[""] = folder;
        return files;
    }
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().lexically_relative(folder).string()] = e.path();
    return files;
}

}  // namespace

bool SimWorld::fileCommand(const Command& c) {
    const auto& w = c.words;
    const std::string& verb = w[0].text;
    if (verb == "copy") {
        if (w.size() != 3) throw ScriptError(c.line, "usage: copy PATH PATH");
        const fs::path to = filePath(w[2].text);
        fs::create_directories(to.parent_path());
        fs::copy(filePath(w[1].text), to,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else if (verb == "wipe") {
        // The device the app was on is gone: its data and preferences. The gallery (where a
        // backup is carried over) and the working directory stay.
        if (w.size() != 1) throw ScriptError(c.line, "usage: wipe");
        if (engine_)
            throw Failure("wipe the device with the app stopped (no start yet, or after stop)");
        fs::remove_all(dataRoot_);
        fs::create_directories(dataRoot_);
        fs::remove_all(root_ / "prefs");
        fs::create_directories(root_ / "prefs");
        prefs_ = std::make_unique<platform::JsonPreferences>(root_ / "prefs" / "prefs.json");
    } else if (verb == "stop") {
        if (w.size() != 1) throw ScriptError(c.line, "usage: stop");
        stop();
    } else if (verb == "truncate") {
        if (w.size() != 3) throw ScriptError(c.line, "usage: truncate PATH BYTES");
        fs::resize_file(filePath(w[1].text),
                        static_cast<std::uintmax_t>(wholeNumberOf(w[2], c.line, 0, 1LL << 40)));
    } else if (verb == "flip") {
        if (w.size() != 3) throw ScriptError(c.line, "usage: flip PATH OFFSET");
        const fs::path file = filePath(w[1].text);
        auto bytes = core::readAllBytes(file);
        const auto at = static_cast<std::size_t>(wholeNumberOf(w[2], c.line, 0, 1LL << 40));
        if (at >= bytes.size()) throw Failure(w[1].text + " has no byte " + w[2].text);
        bytes[at] ^= 0xFF;
        core::writeAllBytesAtomic(file, bytes);
    } else {
        return false;
    }
    return true;
}

bool SimWorld::expectFiles(const Command& c) {
    const auto& w = c.words;
    if (w[1].text != "same") return false;
    if (w.size() != 4) throw ScriptError(c.line, "usage: expect same PATH PATH");
    const auto a = filesUnder(filePath(w[2].text));
    const auto b = filesUnder(filePath(w[3].text));
    if (a.empty()) throw Failure(w[2].text + " holds no file");
    for (const auto& [name, path] : a) {
        const auto other = b.find(name);
        if (other == b.end()) throw Failure(w[3].text + " has no " + name);
        if (core::readAllBytes(path) != core::readAllBytes(other->second))
            throw Failure(name + " differs between " + w[2].text + " and " + w[3].text);
    }
    for (const auto& [name, path] : b)
        if (!a.contains(name)) throw Failure(w[2].text + " has no " + name);
    return true;
}

}  // namespace pm::app::sim
