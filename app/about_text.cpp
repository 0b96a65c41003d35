/*
 * Joins the release constants into finished texts. Only aboutText goes through the translation
 * catalogue; versionText stays in English whatever the user's language.
 */
#include "app/about_text.hpp"

#include "app/version_info.hpp"
#include "core/message_catalog.hpp"

namespace pm::app {

std::string versionText() {
    return std::string("pressmark ") + kVersion + "\n" + kCopyright + "; " + kLicence +
           " licence (see LICENSE)\n" + kHomepage + "\n\nNew in " + kVersion + " (" + kReleaseDate +
           "):\n" + kReleaseNotes;
}

std::string version() {
    return kVersion;
}

std::string aboutText(const platform::Services& services) {
    // The values are filled in after translation, so a translation may move the placeholders but
    // must keep their names.
    return core::fillIn(services.tr("Version {version} ({date})"),
                        {{"version", kVersion}, {"date", kReleaseDate}}) +
           " \u00b7 " + core::fillIn(services.tr("{licence} licence"), {{"licence", kLicence}}) +
           "\n" + kHomepage;
}

}  // namespace pm::app
