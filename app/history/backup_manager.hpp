#pragma once
// BackupManager: the Backup view, reached from History and About. "Back up" writes every day
// log, photo, preference and the reminder settings into one zip in the gallery folder; "Restore"
// merges such a file (any of the zips in that folder, chosen in the drop-down, or where the form
// has a file chooser a file the user picks) into this device's data; "Export CSV" writes the
// daily totals and sessions for spreadsheets beside them.
//
//   app/history/backup_manager.cpp   the view, its list of backups and the CSV
//   app/history/backup_make.cpp      making a backup
//   app/history/backup_restore.cpp   the restore
//
// Backup and restore read or write their files a few per frame, with their progress in the
// status line and the view's buttons resting until they are done.
//
// A restore reads and checks the whole file and this device's files it touches before it
// writes anything; a refused file changes nothing and the user is told why.

#include <filesystem>
#include <string>
#include <vector>

#include "core/backup_archive.hpp"
#include "core/backup_restore.hpp"
#include "engine/controller.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

class Main;

class BackupManager final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    // The view was shown: the backups in the gallery folder, newest first.
    void onEnable() override;

    void MakeBackup();
    void ExportCsv();
    void Restore();
    void ListBackups();

    Main* m = nullptr;
    engine::Dropdown* BackupDropdown = nullptr;
    engine::Label* StatusText = nullptr;
    engine::Button* RestoreButton = nullptr;
    engine::Button* MakeBackupButton = nullptr;
    engine::Button* ExportCsvButton = nullptr;

  private:
    // Whether a preference of a backup is one this app keeps, with its type: a restore stores
    // no other (a backup's file is from outside the app).
    [[nodiscard]] static bool isAppPref(const core::BackupPref& pref);
    // The preferences a backup carries: the app's keys and each day's photo rotation.
    [[nodiscard]] std::vector<core::BackupPref> currentPrefs(
        const std::vector<std::string>& days) const;
    // Says it in the status line and logs it; the toast says `toast`, or the same when empty.
    void say(const std::string& text, const std::string& logLine, const std::string& toast = {});
    [[nodiscard]] std::filesystem::path galleryFile(const std::string& prefix,
                                                    const std::string& extension) const;

    void setBusy(bool busy);
    // Reads and checks `file`, then starts writing what it brings; a refused file is said.
    void restoreFile(const std::filesystem::path& file);
    // The form's file chooser, then the restore of the chosen file.
    void pickAndRestore();
    // Restore has something to work on: a listed backup or the form's chooser.
    [[nodiscard]] bool canRestore() const;
    engine::Routine makeBackup();
    engine::Routine restore(core::RestorePlan plan, std::filesystem::path file);
    // Ends a backup or restore however its routine ends, also by an exception.
    struct BusyUntilDone {
        BackupManager* owner;
        ~BusyUntilDone() { owner->setBusy(false); }
    };

    std::vector<std::filesystem::path> backups_;  // as the drop-down lists them
    bool busy_ = false;
};

}  // namespace pm::app
