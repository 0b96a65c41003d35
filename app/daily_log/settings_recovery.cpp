/*
 * Reports a settings reset in two places: the log takes the details, and the user sees one
 * translated toast that names the file kept aside.
 */
#include "app/daily_log/settings_recovery.hpp"

#include "app/history/show_toast.hpp"

namespace pm::app {

void announceSettingsRecovery(const platform::Services& services, const SettingsRecovery& r) {
    for (const auto& line : r.dropped)
        services.log->log("settings: dropped " + line + "; the file is kept as " + r.keptAsideName);
    // This failure goes to the log alone; the toast reads the same either way.
    if (!r.rewriteError.empty())
        services.log->log("settings: the values kept could not be saved: " + r.rewriteError);
    ShowToast(*services.bridge,
              core::fillIn(services.tr("Some settings could not be read and were reset. The old "
                                       "file is kept as {name}."),
                           {{"name", r.keptAsideName}}));
}

}  // namespace pm::app
