#include "app/history/backup_manager.hpp"

#include <algorithm>
#include <cstdio>

#include "app/daily_log/main.hpp"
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

namespace {

constexpr std::string_view kIntKeys[] = {core::prefs::kMetronomeToggle,
                                         core::prefs::kMetronomeTickerToggle,
                                         core::prefs::kManualInput,
                                         core::prefs::kDeviceId,
                                         core::kDailyGoalKey,
                                         core::kStreakAtGoalKey,
                                         kGhostShownKey};
constexpr std::string_view kFloatKeys[] = {core::prefs::kAverageTime,
                                           core::prefs::kPreviewRotation};

bool isDayKey(std::string_view name) {
    return name.size() == core::kDayKeyLength && core::dayNumberOfKey(name).has_value();
}

// The file byte for byte (a text reader would drop a byte-order mark), refused past `maxBytes`.
std::vector<std::uint8_t> bytesOfFile(const fs::path& path, std::uintmax_t maxBytes) {
    if (fs::file_size(path) > maxBytes) throw std::runtime_error("larger than such a file can be");
    return core::readAllBytes(path);
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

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
    d.handler("MakeBackup", [this] { MakeBackup(); });
    d.handler("ExportCsv", [this] { ExportCsv(); });
    d.handler("Restore", [this] { Restore(); });
    d.handler("ListBackups", [this] { ListBackups(); });
}

void BackupManager::onEnable() {
    StatusText->setText("");
    ListBackups();
}

void BackupManager::say(const std::string& text, const std::string& logLine,
                        const std::string& toast) {
    services().log->log(logLine);
    StatusText->setText(text);
    ShowToast(*services().bridge, toast.empty() ? text : toast);
}

fs::path BackupManager::galleryFile(const std::string& prefix, const std::string& extension) const {
    const core::LocalDateTime t = services().clock->localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return services().paths.gallery / (prefix + stamp + extension);
}

void BackupManager::ListBackups() {
    backups_.clear();
    std::vector<std::string> names;
    try {
        const auto files = core::listFilesByCreationTime(services().paths.gallery);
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
    if (names.empty()) names.push_back(services().tr("No backup in the pictures folder"));
    BackupDropdown->options = names;
    BackupDropdown->setValue(0);
    BackupDropdown->refreshShownValue();
    RestoreButton->setInteractable(!backups_.empty());
}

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

void BackupManager::MakeBackup() {
    const auto& s = services();
    const fs::path data = s.paths.dataRoot / "Data";
    const fs::path pics = s.paths.dataRoot / "Pics";
    core::Backup backup;
    backup.appVersion = PRESSMARK_APP_VERSION;
    std::vector<std::string> leftOut;
    std::vector<std::string> days;
    std::size_t total = 0;
    try {
        for (const core::FileRecord& f : core::listDayLogs(data.string())) {
            if (!isDayKey(f.name)) {
                leftOut.push_back(f.name);
                continue;
            }
            try {
                backup.dayLogs.push_back(
                    {f.name, bytesOfFile(f.fullPath, core::kMaxDayLogBytes), f.creationTimeNs});
                days.push_back(f.name);
            } catch (const std::exception& e) {
                s.log->log("backup: left out " + f.fullPath.string() + ": " + e.what());
                leftOut.push_back(f.name);
            }
        }
    } catch (const std::exception& e) {
        say("Not backed up: the day logs cannot be listed (" + core::reasonOf(e) + ")",
            std::string("backup: ") + e.what());
        return;
    }
    std::error_code ec;
    std::vector<core::FileRecord> photos;
    if (fs::is_directory(pics, ec)) {
        try {
            photos = core::listFilesByCreationTime(pics);
        } catch (const std::exception& e) {
            say("Not backed up: the photos cannot be listed (" + core::reasonOf(e) + ")",
                std::string("backup: ") + e.what());
            return;
        }
    }
    {
        for (const core::FileRecord& f : photos) {
            const std::string day = f.name.substr(0, core::kDayKeyLength);
            if (f.name.size() != core::kDayKeyLength + 4 || !f.name.ends_with(".png") ||
                !isDayKey(day)) {
                leftOut.push_back(f.name);
                continue;
            }
            try {
                const auto size = fs::file_size(f.fullPath);
                if (size > core::kMaxBackupPhotoBytes)
                    throw std::runtime_error("larger than a photo can be");
                backup.photos.push_back({day, core::readAllBytes(f.fullPath), f.creationTimeNs});
                total += static_cast<std::size_t>(size);
                if (std::find(days.begin(), days.end(), day) == days.end()) days.push_back(day);
            } catch (const std::exception& e) {
                s.log->log("backup: left out " + f.fullPath.string() + ": " + e.what());
                leftOut.push_back(f.name);
            }
        }
    }
    if (total > core::kMaxBackupBytes - (std::size_t{16} << 20)) {
        say("Not backed up: the photos are more than a backup holds (" +
                std::to_string(core::kMaxBackupBytes >> 20) + " MiB)",
            "backup: photos of " + std::to_string(total) + " bytes");
        return;
    }
    const fs::path reminders = s.paths.dataRoot / "NotificationSettings.txt";
    if (fs::is_regular_file(reminders, ec)) {
        try {
            backup.reminderSettings =
                core::BackupFile{"", bytesOfFile(reminders, core::kMaxReminderSettingsBytes),
                                 core::creationTimeUtc(reminders)};
        } catch (const std::exception& e) {
            s.log->log("backup: left out " + reminders.string() + ": " + e.what());
            leftOut.push_back(reminders.filename().string());
        }
    }
    backup.prefs = currentPrefs(days);

    const fs::path file = galleryFile("Pressmark-backup-", ".zip");
    const std::size_t dayCount = backup.dayLogs.size();
    const std::size_t photoCount = backup.photos.size();
    try {
        const auto bytes = core::writeBackup(std::move(backup));
        fs::create_directories(s.paths.gallery);
        core::writeAllBytesAtomic(file, bytes);
    } catch (const std::exception& e) {
        say("Not backed up: " + file.string() + " cannot be written (" + core::reasonOf(e) + ")",
            std::string("backup: ") + e.what(),
            "Not backed up: the pictures folder cannot take it (" + core::reasonOf(e) + ")");
        return;
    }
    std::string what =
        plural(dayCount, "day", "days") + ", " + plural(photoCount, "photo", "photos");
    if (!leftOut.empty())
        what += "; " + plural(leftOut.size(), "file", "files") + " could not be read and " +
                (leftOut.size() == 1 ? "is" : "are") + " left out";
    say("Backup saved as " + file.string() + " (" + what + ")",
        "backup written to " + file.string(), "Backup saved in the pictures folder (" + what + ")");
    ListBackups();
}

void BackupManager::ExportCsv() {
    const auto& s = services();
    std::vector<core::CsvDay> days;
    std::size_t leftOut = 0;
    try {
        for (const core::FileRecord& f : core::listDayLogs((s.paths.dataRoot / "Data").string())) {
            try {
                if (!isDayKey(f.name)) throw std::runtime_error("not named by a day");
                days.push_back({f.name, core::readDayLogLines(f.fullPath.string())});
            } catch (const std::exception& e) {
                s.log->log("CSV: left out " + f.fullPath.string() + ": " + e.what());
                ++leftOut;
            }
        }
    } catch (const std::exception& e) {
        say("No CSV: the day logs cannot be listed (" + core::reasonOf(e) + ")",
            std::string("CSV: ") + e.what());
        return;
    }
    const fs::path file = galleryFile("Pressmark-days-", ".csv");
    try {
        fs::create_directories(s.paths.gallery);
        core::writeAllTextAtomic(file, core::daysCsv(days, *s.culture));
    } catch (const std::exception& e) {
        say("No CSV: " + file.string() + " cannot be written (" + core::reasonOf(e) + ")",
            std::string("CSV: ") + e.what(),
            "No CSV: the pictures folder cannot take it (" + core::reasonOf(e) + ")");
        return;
    }
    std::string what = plural(days.size(), "day", "days");
    if (leftOut) what += "; " + plural(leftOut, "file", "files") + " could not be read";
    say("CSV saved as " + file.string() + " (" + what + ")", "CSV written to " + file.string(),
        "CSV saved in the pictures folder (" + what + ")");
}

}  // namespace pm::app
