// Restoring the backup chosen in the drop-down, or a file the user picks where the form has a
// file chooser (a browser, whose folders the user cannot reach). Nothing is written until the
// whole file and the device's files it meets have been read and checked; then each file is
// replaced atomically.
#include <variant>

#include "app/daily_log/main.hpp"
#include "app/history/backup_helpers.hpp"
#include "app/history/backup_manager.hpp"
#include "core/backup_restore.hpp"
#include "core/day_key.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"

namespace pm::app {

namespace fs = std::filesystem;

// Turns the selected row into a file. The chooser's row lies one past the listed zips, so it has
// to be tested before the range check, which would otherwise answer that there is no backup. With
// no zips and no chooser the placeholder row gives index 0 against a size of 0 and ends in that
// message.
void BackupManager::Restore() {
    if (busy_) return;
    const auto& s = services();
    // A negative value from the drop-down is taken as the first row, since the cast would turn it
    // into a huge index.
    const auto index = static_cast<std::size_t>(std::max(BackupDropdown->value(), 0));
    if (s.share->canPick() && index == backups_.size()) {
        pickAndRestore();
        return;
    }
    if (index >= backups_.size()) {
        say(core::fillIn(s.tr("No backup to restore: put one in {folder}"),
                         {{"folder", s.paths.gallery.string()}}),
            "restore: none listed");
        return;
    }
    restoreFile(backups_[index]);
}

void BackupManager::pickAndRestore() {
    const auto& s = services();
    const fs::path folder = fs::temp_directory_path() / "pressmark-picked";
    s.log->log("restore: asking for a file");
    StatusText->setText(s.tr("Choose the backup file to restore"));
    s.share->pick(".zip,application/zip", core::kMaxBackupBytes, folder,
                  [this](const fs::path& file) {
                      // busy_ is not set while the user is choosing, so a backup may have started
                      // since Restore() checked it; the picked file is then dropped without being
                      // restored.
                      if (!busy_) restoreFile(file);
                      // The restore has read what it needs: the copy only takes memory.
                      std::error_code ec;
                      fs::remove(file, ec);
                  });
}

// Checks come first and have no lasting effect: file type, size limit, archive contents and the
// plan against this device's data. Each failure leaves through refuse(), before setBusy() and
// before the routine that writes is started. A BackupError already words its reason for the user,
// while other exceptions are wrapped in a sentence naming the file.
void BackupManager::restoreFile(const fs::path& file) {
    const auto& s = services();
    const std::string name = file.filename().string();
    const auto refuse = [&](const std::string& reason) {
        say(core::fillIn(s.tr("Not restored: {reason}. Nothing was changed."),
                         {{"reason", reason}}),
            "restore of " + file.string() + " refused: " + reason);
    };

    core::RestorePlan plan;
    try {
        // Not a FIFO or a folder that would block or fail the read half-way.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            refuse(core::fillIn(s.tr("{name} is not a file"), {{"name", name}}));
            return;
        }
        const std::string bytes = core::readAllText(file, core::kMaxBackupBytes);
        // A view into bytes, not a copy, so bytes has to stay alive and unchanged until the plan
        // is made.
        const std::span<const std::uint8_t> view(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        plan = core::planRestore(core::readBackup(view), s.paths.dataRoot, *s.culture);
    } catch (const core::BackupError& e) {
        refuse(e.what());
        return;
    } catch (const std::exception& e) {
        refuse(core::fillIn(s.tr("{name} cannot be read ({reason})"),
                            {{"name", name}, {"reason", core::reasonOf(e)}}));
        return;
    }
    // Done before the routine starts, because restore() stores whatever preferences the plan still
    // holds without checking them again.
    const auto foreign =
        std::erase_if(plan.prefs, [](const core::BackupPref& p) { return !isAppPref(p); });
    if (foreign)
        s.log->log("restore: " + std::to_string(foreign) + " unknown preferences left out");

    setBusy(true);
    startRoutine(restore(std::move(plan), file));
}

// Takes the plan and the path by value because the routine goes on over later frames, after
// restoreFile() and its locals are gone. Files are written first and preferences last, so a
// restore that stops at a file stores no preferences.
engine::Routine BackupManager::restore(core::RestorePlan plan, fs::path file) {
    const BusyUntilDone done{this};
    const auto& s = services();
    const std::string name = file.filename().string();
    const std::string todayLog =
        core::dayLogPath(core::dataFolderPath(s.paths.dataRoot.string()), m->dateString);
    const std::size_t all = plan.writes.size();
    std::size_t untimed = 0;
    try {
        // The second condition makes the body run once even when the plan has no files, so
        // writeRestore() still sees such a plan. With 40 files the batches start at 0, 16 and 32,
        // and the progress line reads 16 and then 32 of 40; there is no pause before the first
        // batch.
        for (std::size_t first = 0; first < all || first == 0; first += backup::kFilesPerFrame) {
            if (first > 0) {
                StatusText->setText(
                    core::fillIn(s.tr("Restoring {done} of {all} files"),
                                 {{"done", std::to_string(first)}, {"all", std::to_string(all)}}));
                co_await engine::WaitForEndOfFrame{};
            }
            untimed += core::writeRestore(plan, s.paths.dataRoot, first, backup::kFilesPerFrame);
        }
    } catch (const core::RestoreWriteError& e) {
        say(core::fillIn(s.tr("Restore stopped after {done} of {all} files ({reason}); what was "
                              "restored stays, and restoring again finishes it"),
                         {{"done", std::to_string(e.written)},
                          {"all", std::to_string(all)},
                          {"reason", e.reason}}),
            std::string("restore: ") + e.what());
        // Today's log may be among the files already replaced, so Main is told even though the
        // restore stopped.
        m->dayLogChanged(todayLog);
        co_return;
    }
    if (untimed)
        s.log->log("restore: " + std::to_string(untimed) + " files could not keep their time");
    std::size_t unstored = 0;
    std::string unstoredReason;
    // One preference that cannot be stored does not hold up the others. The failures are counted,
    // and the message gives the reason of the last one.
    for (const core::BackupPref& p : plan.prefs) {
        try {
            if (const auto* i = std::get_if<std::int32_t>(&p.value))
                s.prefs->setInt(p.key, *i);
            else
                s.prefs->setFloat(p.key, std::get<float>(p.value));
        } catch (const std::exception& e) {
            ++unstored;
            unstoredReason = core::reasonOf(e);
        }
    }
    // Main hears of the changes once both the files and the preferences are in place.
    m->dayLogChanged(todayLog);
    m->settingsRestored();

    std::string text =
        core::fillIn(s.tr("Restored from {name}: {summary}"),
                     {{"name", name}, {"summary", core::restoreSummary(plan, s.catalog())}});
    // The hint about the next start appears only if no preference failed to be stored; otherwise
    // the failure takes its place.
    if (unstored)
        text += core::fillIn(s.tr("; {n} settings were not stored ({reason})"),
                             {{"n", std::to_string(unstored)}, {"reason", unstoredReason}});
    else if (!plan.prefs.empty() || plan.reminderSettings)
        text += s.tr(". Tempo and reminder settings apply at the next start");
    say(text, "restored " + file.string() + ": " + core::restoreSummary(plan));
}

}  // namespace pm::app
