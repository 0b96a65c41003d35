/*
 * Runs the Backup view: it lists the zips in the gallery folder, keeps the buttons in step with
 * busy_, exports the CSV and decides which preferences a backup may carry. ListBackups() fills
 * backups_ and the drop-down in the same order, so the drop-down's value serves Restore() as an
 * index. The backup and restore routines share busy_, which is set before they start and cleared
 * when they end. Outcomes reach the user through say(), which writes to the log, the status line
 * and a toast.
 */
#include "app/history/backup_manager.hpp"

#include <algorithm>
#include <cstdio>

#include "app/daily_log/main.hpp"
#include "app/history/backup_helpers.hpp"
#include "app/history/show_toast.hpp"
#include "app/photos/photo_ghost.hpp"
#include "core/daily_goal.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/days_csv.hpp"
#include "core/file_io.hpp"
#include "core/prefs_keys.hpp"
#include "core/progress_days.hpp"

namespace pm::app {

namespace fs = std::filesystem;
using backup::counted;
using backup::isDayKey;

namespace {

// These two tables decide both what currentPrefs() puts into a backup and what isAppPref() accepts
// from one, so a key added here is covered in both directions. The table a key stands in also
// fixes its type: it is read with getInt() or getFloat(), and a value of the other type is refused
// on restore.
constexpr std::string_view kIntKeys[] = {core::prefs::kMetronomeToggle,
                                         core::prefs::kMetronomeTickerToggle,
                                         core::prefs::kManualInput,
                                         core::prefs::kDeviceId,
                                         core::kDailyGoalKey,
                                         core::kStreakAtGoalKey,
                                         kGhostShownKey};
constexpr std::string_view kFloatKeys[] = {core::prefs::kAverageTime,
                                           core::prefs::kPreviewRotation};

}  // namespace

// A key found in a table is settled there, by the type of its value. What remains can only be a
// day's photo rotation: a float whose key is a valid day key followed directly by the suffix. The
// exact length test comes before substr(), so the day part is complete and nothing can stand
// between it and the suffix.
bool BackupManager::isAppPref(const core::BackupPref& pref) {
    const bool isInt = std::holds_alternative<std::int32_t>(pref.value);
    if (std::find(std::begin(kIntKeys), std::end(kIntKeys), pref.key) != std::end(kIntKeys))
        return isInt;
    if (std::find(std::begin(kFloatKeys), std::end(kFloatKeys), pref.key) != std::end(kFloatKeys))
        return !isInt;
    const std::string_view suffix = core::prefs::kPhotoRotationSuffix;
    return !isInt && pref.key.size() == core::kDayKeyLength + suffix.size() &&
           pref.key.ends_with(suffix) &&
           isDayKey(std::string_view(pref.key).substr(0, core::kDayKeyLength));
}

void BackupManager::describe(engine::Description& d) {
    d.bindController("m", m);
    d.bind("BackupDropdown", BackupDropdown);
    d.bind("StatusText", StatusText);
    d.bind("RestoreButton", RestoreButton);
    d.bind("MakeBackupButton", MakeBackupButton);
    d.bind("ExportCsvButton", ExportCsvButton);
    d.handler("MakeBackup", [this] { MakeBackup(); });
    d.handler("ExportCsv", [this] { ExportCsv(); });
    d.handler("Restore", [this] { Restore(); });
    d.handler("ListBackups", [this] { ListBackups(); });
}

void BackupManager::onEnable() {
    // A backup or restore still under way keeps its progress line.
    if (!busy_) StatusText->setText("");
    ListBackups();
}

// The restore button needs more than an idle view: it stays off after the work ends when there is
// neither a listed zip nor a file chooser. ListBackups() applies the same rule when the list
// changes.
void BackupManager::setBusy(bool busy) {
    busy_ = busy;
    MakeBackupButton->setInteractable(!busy);
    ExportCsvButton->setInteractable(!busy);
    RestoreButton->setInteractable(!busy && canRestore());
    BackupDropdown->setInteractable(!busy);
}

bool BackupManager::canRestore() const {
    return !backups_.empty() || services().share->canPick();
}

void BackupManager::say(const std::string& text, const std::string& logLine,
                        const std::string& toast) {
    services().log->log(logLine);
    StatusText->setText(text);
    ShowToast(*services().bridge, toast.empty() ? text : toast);
}

// Names the file after the local time, so 5 March 2024 at 14:07:09 gives "2024-03-05-140709"
// between prefix and extension. The remainders bound the width of each number, which keeps the 17
// characters and the terminator well inside the buffer.
fs::path BackupManager::galleryFile(const std::string& prefix, const std::string& extension) const {
    const core::LocalDateTime t = services().clock->localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return services().paths.gallery / (prefix + stamp + extension);
}

// Rebuilds the list from nothing and selects its first row. backups_ and names grow together, and
// a row without a file behind it is added to names alone, at the end. With three zips they are
// rows 0 to 2, and the chooser is row 3, equal to backups_.size(), which is how Restore()
// recognises it.
void BackupManager::ListBackups() {
    backups_.clear();
    std::vector<std::string> names;
    try {
        const auto files = core::listFilesByCreationTime(services().paths.gallery);
        // Walks the listing backwards, since the view shows the newest backup first.
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            if (!it->name.ends_with(".zip")) continue;
            backups_.push_back(it->fullPath);
            names.push_back(it->name);
        }
    } catch (const std::exception& e) {
        // No gallery folder yet: no backup to restore, and nothing to say until one is asked for.
        services().log->log("backup: cannot list " + services().paths.gallery.string() + ": " +
                            e.what());
    }
    if (services().share->canPick())
        names.push_back(services().tr("A backup file from this device"));
    else if (names.empty())
        names.push_back(services().tr("No backup in the pictures folder"));
    BackupDropdown->options = names;
    BackupDropdown->setValue(0);
    BackupDropdown->refreshShownValue();
    RestoreButton->setInteractable(!busy_ && canRestore());
}

// Asks hasKey() before reading, so a preference that was not set is absent from the backup instead
// of being recorded with a default value. The days come from the caller, which passes those whose
// log or photo went into the backup.
std::vector<core::BackupPref> BackupManager::currentPrefs(
    const std::vector<std::string>& days) const {
    const auto& prefs = *services().prefs;
    std::vector<core::BackupPref> out;
    for (const auto key : kIntKeys)
        if (const std::string k(key); prefs.hasKey(k)) out.push_back({k, prefs.getInt(k)});
    for (const auto key : kFloatKeys)
        if (const std::string k(key); prefs.hasKey(k)) out.push_back({k, prefs.getFloat(k)});
    for (const std::string& day : days)
        if (const std::string k = core::photoRotationKey(day); prefs.hasKey(k))
            out.push_back({k, prefs.getFloat(k)});
    return out;
}

// Runs from start to end without pausing, so it has no need to set busy_ itself; it just declines
// while a backup or restore is under way. The inner try leaves out one bad log and goes on, the
// outer one gives up when the folder cannot be listed.
void BackupManager::ExportCsv() {
    if (busy_) return;
    const auto& s = services();
    std::vector<core::CsvDay> days;
    std::size_t leftOut = 0;
    try {
        for (const core::FileRecord& f : core::listDayLogs((s.paths.dataRoot / "Data").string())) {
            try {
                // Thrown so that a stray name takes the same path as an unreadable log: logged,
                // counted and left out.
                if (!isDayKey(f.name)) throw std::runtime_error("not named by a day");
                days.push_back({f.name, core::readDayLogLines(f.fullPath.string())});
            } catch (const std::exception& e) {
                s.log->log("CSV: left out " + f.fullPath.string() + ": " + e.what());
                ++leftOut;
            }
        }
    } catch (const std::exception& e) {
        say(core::fillIn(s.tr("No CSV: the day logs cannot be listed ({reason})"),
                         {{"reason", core::reasonOf(e)}}),
            std::string("CSV: ") + e.what());
        return;
    }
    const fs::path file = galleryFile("Pressmark-days-", ".csv");
    try {
        // The folder may not exist before the first export.
        fs::create_directories(s.paths.gallery);
        core::writeAllTextAtomic(file, core::daysCsv(days, *s.culture));
    } catch (const std::exception& e) {
        say(core::fillIn(s.tr("No CSV: {path} cannot be written ({reason})"),
                         {{"path", file.string()}, {"reason", core::reasonOf(e)}}),
            std::string("CSV: ") + e.what(),
            core::fillIn(s.tr("No CSV: the pictures folder cannot take it ({reason})"),
                         {{"reason", core::reasonOf(e)}}));
        return;
    }
    std::string what = counted(s.tr("{n} day", "{n} days", days.size()), days.size());
    if (leftOut)
        what += "; " +
                counted(s.tr("{n} file could not be read", "{n} files could not be read", leftOut),
                        leftOut);
    say(core::fillIn(s.tr("CSV saved as {path} ({what})"),
                     {{"path", file.string()}, {"what", what}}),
        "CSV written to " + file.string(),
        core::fillIn(s.tr("CSV saved in the pictures folder ({what})"), {{"what", what}}));
}

}  // namespace pm::app
