/*
 * Turns the command line into a DesktopOptions and works out the folders the program uses. Parsing
 * touches no file: an option not given keeps its default, and the folder functions fill such gaps
 * from the environment, the assets search from paths its caller passes in. An empty path means
 * "not set" throughout, so each search is a chain of empty() tests that ends in a fixed default
 * or, for the assets, in an exception. The gallery search reads the user's folder configuration
 * and hands its text to a parser that does no file access itself.
 */
#include "app/desktop/desktop_options.hpp"

#include <cstdlib>
#include <stdexcept>

#include "core/file_io.hpp"

namespace pm::app::desktop {
namespace {

// An unset variable and one set to nothing both give an empty path, so callers need a single test.
std::filesystem::path fromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

// The file names a dozen folders; one far larger is not that file.
constexpr std::size_t kMaxUserDirsBytes = 64u << 10;

// Without HOME the current directory stands in, so the folders derived from it then depend on
// where the program was started.
std::filesystem::path home() {
    auto h = fromEnv("HOME");
    return h.empty() ? std::filesystem::current_path() : h;
}

}  // namespace

// Kept by hand beside parseOptions: an option added there does not appear here by itself.
std::string usageText() {
    return "usage: pressmark [options]\n"
           "  --data-root DIR    the app's data folder (default $XDG_DATA_HOME/pressmark)\n"
           "  --culture NAME     culture for numbers and dates, e.g. de-DE (default from LANG)\n"
           "  --language NAME    language of the texts, e.g. de or fr (default from LANGUAGE,\n"
           "                     LC_ALL, LC_MESSAGES, LANG)\n"
           "  --test-camera      add a synthetic test-pattern camera\n"
           "  --no-ads           show no advertisements (nothing loads)\n"
           "  --frames N         run N frames, then quit\n"
           "  --screenshot FILE  write the screen as PNG before quitting\n"
           "  --assets DIR       the folder holding scene.json, sounds and pictures\n"
           "  --scene FILE       the scene file (default DIR/scene.json)\n"
           "  --reminders        show due reminders without a window until none is pending\n"
           "                     (started at login while reminders are on)\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

// An option given twice keeps its last value, since each one simply overwrites its field.
DesktopOptions parseOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop does not read it as an option. Whatever follows is
        // taken as it is: "--scene --help" makes "--help" the scene file.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--data-root") {
            o.dataRoot = value();
        } else if (a == "--culture") {
            o.culture = value();
        } else if (a == "--language") {
            o.language = value();
        } else if (a == "--test-camera") {
            o.testCamera = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--frames") {
            const std::string& v = value();
            std::size_t used = 0;
            unsigned long long n = 0;
            try {
                n = std::stoull(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stoull stops at the first character it cannot use, so "12x" gives used 2 against
            // size 3 and is refused. It also accepts a minus sign and wraps, turning "-1" into the
            // largest value, hence the test for '-'. A failed conversion left used at 0, which no
            // non-empty text matches.
            if (used != v.size() || v.empty() || v[0] == '-' || n == 0)
                throw std::invalid_argument("--frames needs a positive whole number, not \"" + v +
                                            "\"");
            o.frames = n;
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--assets") {
            o.assets = value();
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--reminders") {
            o.reminders = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so "--help --bogus" still throws.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\"");
        }
    }
    return o;
}

std::filesystem::path findAssets(const std::filesystem::path& fromOption,
                                 const std::filesystem::path& executable,
                                 const std::filesystem::path& installedRelative,
                                 const std::filesystem::path& fallback) {
    if (!fromOption.empty()) return fromOption;  // the loader says what is wrong with it
    std::error_code ec;
    std::string lookedIn;
    // Notes each folder it tries for the error message below. With ec, a folder that cannot be
    // examined counts as one without a scene instead of throwing.
    const auto holdsScene = [&](const std::filesystem::path& dir) {
        lookedIn += "\n  " + dir.string();
        return std::filesystem::is_regular_file(dir / "scene.json", ec);
    };
    if (!executable.empty() && !installedRelative.empty()) {
        // For example /opt/p/bin/pressmark with ../share/pressmark gives /opt/p/share/pressmark;
        // the ".." is resolved in the text alone, without following links.
        const auto installed = (executable.parent_path() / installedRelative).lexically_normal();
        if (holdsScene(installed)) return installed;
    }
    if (!fallback.empty() && holdsScene(fallback)) return fallback;
    throw std::runtime_error("no assets (scene.json) found; looked in:" + lookedIn +
                             "\npass --assets DIR");
}

std::filesystem::path defaultDataRoot() {
    auto base = fromEnv("XDG_DATA_HOME");
    if (base.empty()) base = home() / ".local" / "share";
    return base / "pressmark";
}

std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0 and the loop would read the
        // same text forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        // The size test keeps a lone quote from passing as both the opening and the closing one.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        // Inside the quotes only \" \\ \$ \` are escapes; an unescaped $ may only start $HOME.
        std::string value;
        bool fromHome = false;
        bool valid = true;
        if (line.starts_with("$HOME")) {
            const std::string_view rest = line.substr(5);
            // "$HOMEDIR/x" is not $HOME: the line stays whole and its '$' makes it invalid below.
            if (rest.empty() || rest.front() == '/') {
                fromHome = true;
                line = rest;
            }
        }
        for (std::size_t i = 0; i < line.size() && valid; ++i) {
            const char c = line[i];
            // A NUL, even escaped, would cut the path short where the system reads it.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] != '\0') {
                value += line[++i];
            } else if (c == '$' || c == '`' || c == '"' || c == '\0' || c == '\\') {
                // A backslash gets here when it is the last character or stands before a NUL.
                valid = false;
            } else {
                value += c;
            }
        }
        // A malformed line is passed over and leaves an earlier good assignment in force.
        if (!valid) continue;
        if (fromHome) {
            // relative_path drops the leading slash: "$HOME/Bilder" leaves "/Bilder", and joining
            // that absolute path to home would discard home.
            found = home / std::filesystem::path(value).relative_path();
        } else if (!value.empty() && value.front() == '/') {
            found = std::filesystem::path(value);
        }
    }
    if (!found) return found;
    auto normal = found->lexically_normal();
    // A trailing slash leaves an empty file name, so "/data/pics/" becomes "/data/pics"; the root
    // itself stays as it is.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

std::filesystem::path defaultGallery(std::string& problem) {
    const std::filesystem::path h = home();
    auto config = fromEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = h / ".config";
    std::filesystem::path base;
    const std::filesystem::path userDirs = config / "user-dirs.dirs";
    std::error_code ec;
    // symlink_status does not follow a link, so one whose target is gone still counts as present
    // and the read is tried. A missing file is no problem and goes unreported.
    if (std::filesystem::exists(std::filesystem::symlink_status(userDirs, ec))) {
        try {
            if (auto dir =
                    picturesDirFromUserDirs(core::readAllText(userDirs, kMaxUserDirsBytes), h))
                base = *dir;
        } catch (const std::exception& e) {
            problem = "the pictures folder is the default one: " + std::string(e.what());
        }
    }
    if (base.empty()) base = fromEnv("XDG_PICTURES_DIR");
    if (base.empty()) base = h / "Pictures";
    return base / "Pressmark";
}

}  // namespace pm::app::desktop
