#pragma once
// The desktop program's command line and the folders it derives from the environment.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::app::desktop {

struct DesktopOptions {
    std::filesystem::path dataRoot;  // empty: from the environment
    std::string culture;             // empty: from the environment
    std::string language;            // the texts' language; empty: from the environment
    bool testCamera = false;
    bool noAds = false;
    std::optional<std::uint64_t> frames;
    std::filesystem::path screenshot;
    std::filesystem::path assets;  // empty: the source tree's assets
    std::filesystem::path scene;   // empty: scene.json in the assets
    bool reminders = false;        // the background reminders mode: no window, no sound
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument naming the bad argument.
[[nodiscard]] DesktopOptions parseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string usageText();

// The assets folder: --assets when given; else the installed one beside the binary (bin/../share/
// pressmark), recognised by its scene.json; else the build's fallback (the source tree's assets
// for a binary run from its build tree; empty in an installed build). Throws std::runtime_error
// naming the folders it looked in when none holds a scene.
[[nodiscard]] std::filesystem::path findAssets(const std::filesystem::path& fromOption,
                                               const std::filesystem::path& executable,
                                               const std::filesystem::path& installedRelative,
                                               const std::filesystem::path& fallback);

// $XDG_DATA_HOME/pressmark, else ~/.local/share/pressmark.
[[nodiscard]] std::filesystem::path defaultDataRoot();
// The pictures folder + "/Pressmark". The pictures folder is the one the user's xdg-user-dirs
// configuration ($XDG_CONFIG_HOME/user-dirs.dirs) names, else $XDG_PICTURES_DIR, else
// ~/Pictures. A configuration file that cannot be read (a pipe, a device, too large) is left
// for the next choice, and `problem` says why.
[[nodiscard]] std::filesystem::path defaultGallery(std::string& problem);
// XDG_PICTURES_DIR as a user-dirs.dirs text sets it: "$HOME/..." or an absolute path, in double
// quotes; the last assignment wins. Nothing when the text sets none or sets it in a form the
// format does not allow (a relative path, other variables, a NUL byte).
[[nodiscard]] std::optional<std::filesystem::path> picturesDirFromUserDirs(
    std::string_view text, const std::filesystem::path& home);

}  // namespace pm::app::desktop
