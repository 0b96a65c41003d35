#pragma once
// What the program says about itself: --version, the About view and the first log line. Made from
// the release notes (packaging/releases.txt) when the app is built.

#include <string>

#include "platform/services.hpp"

namespace pm::app {

// "pressmark VERSION" on the first line (scripts read it), then the licence, the project's page
// and the notes of this release.
[[nodiscard]] std::string versionText();
[[nodiscard]] std::string version();
// The About view's two lines in the user's language: the version and the licence, then the
// project's page.
[[nodiscard]] std::string aboutText(const platform::Services& services);

}  // namespace pm::app
