#pragma once
// Telling the user, once at start, that the preference store could not read all of its file.

#include <string>
#include <vector>

#include "platform/services.hpp"

namespace pm::app {

struct SettingsRecovery {
    std::string keptAsideName;         // the file name the original was kept under
    std::vector<std::string> dropped;  // what did not read, one line each
    std::string rewriteError;          // set when what did read could not be written back
};

// One log line per dropped part, and one toast that says the settings were reset and where the
// old file lies.
void announceSettingsRecovery(const platform::Services& services, const SettingsRecovery& r);

}  // namespace pm::app
