// Making a backup: every day log, photo, preference and the reminder settings into one zip in
// the gallery folder. The files are read a few per frame; one that cannot be read is left out
// and said, the others still go in.
#include "app/history/backup_helpers.hpp"
#include "app/history/backup_manager.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"

namespace pm::app {

namespace fs = std::filesystem;
using backup::bytesOfFile;
using backup::counted;
using backup::isDayKey;

// busy_ is set before the routine starts, so a second press while the routine waits between frames
// returns at the guard.
void BackupManager::MakeBackup() {
    if (busy_) return;
    setBusy(true);
    startRoutine(makeBackup());
}

// Collects the day logs, then the photos, the reminder settings and the preferences into one
// core::Backup in memory, and writes the zip at the end. An early co_return therefore leaves no
// zip behind. A failed listing, too many photo bytes or a failed write ends the backup, while a
// single unreadable file is noted in leftOut and passed over.
engine::Routine BackupManager::makeBackup() {
    // Lives as long as the routine, so each co_return below, and an exception too, gives the
    // buttons back through setBusy(false).
    const BusyUntilDone done{this};
    const auto& s = services();
    const fs::path data = s.paths.dataRoot / "Data";
    const fs::path pics = s.paths.dataRoot / "Pics";
    std::vector<core::FileRecord> dayFiles;
    std::vector<core::FileRecord> photoFiles;
    try {
        dayFiles = core::listDayLogs(data.string());
        // With the error code, a missing Pics folder counts as no photos instead of throwing and
        // ending the backup.
        std::error_code ec;
        if (fs::is_directory(pics, ec)) photoFiles = core::listFilesByCreationTime(pics);
    } catch (const std::exception& e) {
        say(core::fillIn(s.tr("Not backed up: the day logs or photos cannot be listed ({reason})"),
                         {{"reason", core::reasonOf(e)}}),
            std::string("backup: ") + e.what());
        co_return;
    }

    core::Backup backup;
    backup.appVersion = PRESSMARK_APP_VERSION;
    std::vector<std::string> leftOut;
    std::vector<std::string> days;
    std::size_t photoBytes = 0;
    const std::size_t all = dayFiles.size() + photoFiles.size();
    std::size_t read = 0;
    const auto showProgress = [&] {
        StatusText->setText(
            core::fillIn(s.tr("Reading {done} of {all} files"),
                         {{"done", std::to_string(read)}, {"all", std::to_string(all)}}));
    };
    const auto leaveOut = [&](const core::FileRecord& f, const std::string& why) {
        s.log->log("backup: left out " + f.fullPath.string() + ": " + why);
        leftOut.push_back(f.name);
    };
    for (const core::FileRecord& f : dayFiles) {
        // read runs on through both loops and counts a file before it is checked, so left-out
        // files count too and the progress can reach the total. With 20 day logs and 15 photos the
        // routine pauses at the 16th log and again at read 32, which is the 12th photo.
        if (++read % backup::kFilesPerFrame == 0) {
            showProgress();
            co_await engine::WaitForEndOfFrame{};
        }
        if (!isDayKey(f.name)) {
            leaveOut(f, "not named by a day");
            continue;
        }
        try {
            backup.dayLogs.push_back(
                {f.name, bytesOfFile(f.fullPath, core::kMaxDayLogBytes), f.creationTimeNs});
            // Reached only once the log has been read, so a left-out log does not bring its day
            // into the preferences.
            days.push_back(f.name);
        } catch (const std::exception& e) {
            leaveOut(f, e.what());
        }
    }
    for (const core::FileRecord& f : photoFiles) {
        if (++read % backup::kFilesPerFrame == 0) {
            showProgress();
            co_await engine::WaitForEndOfFrame{};
        }
        const std::string day = f.name.substr(0, core::kDayKeyLength);
        // The name must be exactly a day key plus the four characters of ".png". The size test
        // turns away names with something between the key and the extension, which the other two
        // tests would let pass.
        if (f.name.size() != core::kDayKeyLength + 4 || !f.name.ends_with(".png") ||
            !isDayKey(day)) {
            leaveOut(f, "not named by a day");
            continue;
        }
        try {
            backup.photos.push_back(
                {day, bytesOfFile(f.fullPath, core::kMaxBackupPhotoBytes), f.creationTimeNs});
            photoBytes += backup.photos.back().data.size();
            // A photo's day may have no log, yet its rotation still belongs in the backup. The
            // search keeps a day that has both from being entered twice, which would make
            // currentPrefs() store its rotation twice.
            if (std::find(days.begin(), days.end(), day) == days.end()) days.push_back(day);
        } catch (const std::exception& e) {
            leaveOut(f, e.what());
        }
        // Stops 16 MiB (16 << 20 = 16777216 bytes) short of the archive limit, which leaves room
        // for the rest of the backup. The sum is tested after each photo, so memory use passes the
        // mark by one photo at most.
        if (photoBytes > core::kMaxBackupBytes - (std::size_t{16} << 20)) {
            say(core::fillIn(
                    s.tr("Not backed up: the photos are more than a backup holds ({size} MiB)"),
                    {{"size", std::to_string(core::kMaxBackupBytes >> 20)}}),
                "backup: photos past " + std::to_string(photoBytes) + " bytes");
            co_return;
        }
    }
    const fs::path reminders = s.paths.dataRoot / "NotificationSettings.txt";
    std::error_code ec;
    // A missing reminder file is normal and goes unmentioned; one that exists but cannot be read
    // is reported with the other left-out files.
    if (fs::is_regular_file(reminders, ec)) {
        try {
            backup.reminderSettings =
                core::BackupFile{"", bytesOfFile(reminders, core::kMaxBackupReminderSettingsBytes),
                                 core::creationTimeUtc(reminders)};
        } catch (const std::exception& e) {
            s.log->log("backup: left out " + reminders.string() + ": " + e.what());
            leftOut.push_back(reminders.filename().string());
        }
    }
    backup.prefs = currentPrefs(days);

    StatusText->setText(s.tr("Writing the backup"));
    // Gives the status line a frame to be drawn, because packing and writing below run without
    // another pause.
    co_await engine::WaitForEndOfFrame{};
    const fs::path file = galleryFile("Pressmark-backup-", ".zip");
    // Both counts are taken now because the backup is moved into writeBackup() below, and the
    // closing message still needs them.
    const std::size_t dayCount = backup.dayLogs.size();
    const std::size_t photoCount = backup.photos.size();
    try {
        const auto bytes = core::writeBackup(std::move(backup));
        fs::create_directories(s.paths.gallery);
        core::writeAllBytesAtomic(file, bytes);
    } catch (const std::exception& e) {
        say(core::fillIn(s.tr("Not backed up: {path} cannot be written ({reason})"),
                         {{"path", file.string()}, {"reason", core::reasonOf(e)}}),
            std::string("backup: ") + e.what(),
            core::fillIn(s.tr("Not backed up: the pictures folder cannot take it ({reason})"),
                         {{"reason", core::reasonOf(e)}}));
        co_return;
    }
    std::string what = counted(s.tr("{n} day", "{n} days", dayCount), dayCount) + ", " +
                       counted(s.tr("{n} photo", "{n} photos", photoCount), photoCount);
    if (!leftOut.empty())
        what += "; " + counted(s.tr("{n} file could not be read and is left out",
                                    "{n} files could not be read and are left out", leftOut.size()),
                               leftOut.size());
    say(core::fillIn(s.tr("Backup saved as {path} ({what})"),
                     {{"path", file.string()}, {"what", what}}),
        "backup written to " + file.string(),
        core::fillIn(s.tr("Backup saved in the pictures folder ({what})"), {{"what", what}}));
    // Puts the new zip into the drop-down. busy_ is still set here, so the restore button stays
    // off until the guard's setBusy(false) tests the refreshed list.
    ListBackups();
}

}  // namespace pm::app
