/*
 * planRestore sorts what the backup holds into writes, preferences and counters, moving the bytes
 * it keeps out of the backup and into the plan. writeRestore then works through plan.writes by
 * index, in one go or in ranges starting at 0, and leaves plan.prefs to its caller. restoreSummary
 * turns the counters into text. The plan is not refreshed in between: it describes the device's
 * files as they were when it was made.
 */
#include "core/backup_restore.hpp"

#include <algorithm>
#include <set>

#include "core/backup_merge.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/file_times.hpp"

namespace pm::core {

namespace fs = std::filesystem;

namespace {

// LF, CR and CRLF each end one line, so "35\r\n25;07:05PM" gives two lines, not three. A last line
// without a line end is kept, which a new day log holding a bare "0" depends on.
std::vector<std::string> linesOfBytes(const std::vector<std::uint8_t>& data) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // A leading byte-order mark, as a text reader drops it.
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    return lines;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The device's file at `path`, if there is one; a folder, a link to nowhere, a FIFO is one that
// cannot be read, never one to write over.
bool deviceHas(const fs::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present. The is_regular_file check below follows links, so it refuses that one but accepts a
    // link to a regular file.
    const auto status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return false;
    if (!fs::is_regular_file(path, ec))
        throw BackupError("'" + path.filename().string() + "' on this device is not a file");
    return true;
}

[[noreturn]] void unreadable(const fs::path& path, const std::exception& e) {
    throw BackupError("'" + path.filename().string() + "' on this device cannot be read (" +
                      reasonOf(e) + ")");
}

}  // namespace

RestorePlan planRestore(Backup backup, const fs::path& dataRoot, const CultureFormats& culture) {
    RestorePlan plan;
    const fs::path data = dataRoot / "Data";
    const fs::path pics = dataRoot / "Pics";

    for (BackupFile& day : backup.dayLogs) {
        const fs::path path = data / day.day;
        if (!deviceHas(path)) {
            plan.writes.push_back({path, std::move(day.data), day.creationNs});
            ++plan.daysAdded;
            continue;
        }
        std::vector<std::string> device;
        std::int64_t created = 0;
        try {
            device = readDayLogLines(path.string());
            created = creationTimeUtc(path);
        } catch (const std::exception& e) {
            unreadable(path, e);
        }
        MergedDay merged;
        try {
            merged = mergeDayLogs(device, linesOfBytes(day.data), culture);
        } catch (const std::overflow_error&) {
            throw BackupError("the day " + day.day + " would have a total past 2147483647");
        }
        if (!merged.changed) {
            ++plan.daysSame;
            continue;
        }
        // The earlier of the two times wins, because the history orders days by creation time: a
        // day created at 100 here and at 80 in the backup is written with 80 and does not move up
        // as if it were new.
        plan.writes.push_back(
            {path, bytesOf(joinLines(merged.lines)), std::min(created, day.creationNs)});
        ++plan.daysMerged;
        plan.entriesAdded += merged.added;
    }

    // A photo's rotation goes with the photo that stays.
    std::set<std::string> keptPhotos;
    for (BackupFile& photo : backup.photos) {
        const fs::path path = pics / (photo.day + ".png");
        if (deviceHas(path)) {
            std::int64_t created = 0;
            try {
                created = creationTimeUtc(path);
            } catch (const std::exception& e) {
                unreadable(path, e);
            }
            // The same time is the same photo, restored before: nothing to say about it.
            if (created >= photo.creationNs) {
                keptPhotos.insert(photoRotationKey(photo.day));
                ++(created == photo.creationNs ? plan.photosSame : plan.photosKept);
                continue;
            }
        }
        plan.writes.push_back({path, std::move(photo.data), photo.creationNs});
        ++plan.photosTaken;
    }
    // Must come after the photo loop, which fills keptPhotos; otherwise the backup's rotation
    // would be applied to a photo that stayed.
    for (BackupPref& pref : backup.prefs)
        if (!keptPhotos.contains(pref.key)) plan.prefs.push_back(std::move(pref));

    if (backup.reminderSettings) {
        const fs::path path = dataRoot / "NotificationSettings.txt";
        (void)deviceHas(path);  // a folder in its place refuses the restore here, not half-way
        plan.writes.push_back(
            {path, std::move(backup.reminderSettings->data), backup.reminderSettings->creationNs});
        plan.reminderSettings = true;
    }
    return plan;
}

std::size_t writeRestore(const RestorePlan& plan, const fs::path& dataRoot, std::size_t first,
                         std::size_t count) {
    // An index into the whole plan, not into this part, and raised only once a file is done. With
    // first = 10, count = 5 and 12 writes, end is 12; a failure on the last file reports 11,
    // meaning files 0 to 10 are in place.
    std::size_t written = first;
    std::size_t untimed = 0;
    const std::size_t end = std::min(plan.writes.size(), first + count);
    try {
        if (first == 0) {
            fs::create_directories(dataRoot / "Data");
            fs::create_directories(dataRoot / "Pics");
        }
        for (; written < end; ++written) {
            const PlannedWrite& w = plan.writes[written];
            writeAllBytesAtomic(w.path, w.data);
            // The content is already in place here, so a time that cannot be set is counted
            // instead of ending the restore.
            if (!setModificationTime(w.path, w.creationNs)) ++untimed;
        }
    } catch (const std::exception& e) {
        throw RestoreWriteError(e.what(), written, reasonOf(e));
    }
    return untimed;
}

std::size_t writeRestore(const RestorePlan& plan, const fs::path& dataRoot) {
    return writeRestore(plan, dataRoot, 0, plan.writes.size());
}

// Days and photos that were already the same get no part of their own, so a plan with only those
// falls through to the "nothing new" text.
std::string restoreSummary(const RestorePlan& plan, const MessageCatalog& texts) {
    const auto count = [](const std::string& form, std::size_t n) {
        return fillIn(form, {{"n", std::to_string(n)}});
    };
    std::vector<std::string> parts;
    if (plan.daysAdded)
        parts.push_back(
            count(texts.tr("{n} day added", "{n} days added", plan.daysAdded), plan.daysAdded));
    // The entries text is filled in first and then inserted whole, since days and entries each
    // need their own plural: 1 day with 5 entries gives "1 day merged (5 entries added)" in
    // English.
    if (plan.daysMerged)
        parts.push_back(fillIn(
            texts.tr("{n} day merged ({entries} added)", "{n} days merged ({entries} added)",
                     plan.daysMerged),
            {{"n", std::to_string(plan.daysMerged)},
             {"entries",
              count(texts.tr("{n} entry", "{n} entries", plan.entriesAdded), plan.entriesAdded)}}));
    if (plan.photosTaken)
        parts.push_back(
            count(texts.tr("{n} photo", "{n} photos", plan.photosTaken), plan.photosTaken));
    if (plan.photosKept)
        parts.push_back(
            count(texts.tr("{n} newer photo kept", "{n} newer photos kept", plan.photosKept),
                  plan.photosKept));
    if (!plan.prefs.empty() || plan.reminderSettings) parts.push_back(texts.tr("settings"));
    if (parts.empty()) return texts.tr("nothing new: this device already has all of it");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
    return text;
}

}  // namespace pm::core
