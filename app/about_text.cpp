#include "app/about_text.hpp"

#include "app/version_info.hpp"

namespace pm::app {

std::string versionText() {
    return std::string("pressmark ") + kVersion + "\n" + kCopyright + "; " + kLicence +
           " licence (see LICENSE)\n" + kHomepage + "\n\nNew in " + kVersion + " (" + kReleaseDate +
           "):\n" + kReleaseNotes;
}

std::string version() {
    return kVersion;
}

std::string aboutText() {
    return std::string("Version ") + kVersion + " (" + kReleaseDate + ")\n" + kLicence +
           " licence\n" + kHomepage;
}

}  // namespace pm::app
