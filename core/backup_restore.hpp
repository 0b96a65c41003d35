#pragma once
// Restoring a backup onto this device's data, in two steps: a plan made from the backup and the
// device's files without writing anything (everything that could refuse the restore is found
// here), and then its writes, each file replaced atomically and given its creation time back.
//
// The rules: a day only one side has is taken from it (byte for byte from the backup); a day
// both have keeps the entries of both (mergeDayLogs). A photo both have: the newer one stays,
// with its rotation. The backup's other preferences and its reminder settings replace the
// device's, so a restore onto a new device brings its settings along.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/backup_archive.hpp"
#include "core/culture_formats.hpp"
#include "core/message_catalog.hpp"

namespace pm::core {

struct PlannedWrite {
    std::filesystem::path path;
    std::vector<std::uint8_t> data;
    std::int64_t creationNs = 0;  // the time the file is given after its write
};

struct RestorePlan {
    std::vector<PlannedWrite> writes;
    std::vector<BackupPref> prefs;  // to store after the files
    std::size_t daysAdded = 0;
    std::size_t daysMerged = 0;    // days both sides had whose file changes
    std::size_t entriesAdded = 0;  // into merged days
    std::size_t daysSame = 0;      // days both sides had alike
    std::size_t photosTaken = 0;
    std::size_t photosKept = 0;  // the device's was newer
    std::size_t photosSame = 0;  // the device's is the backup's (restored before)
    bool reminderSettings = false;
};

// Reads what the plan needs of the device (its day logs that the backup also has, its photos'
// times) and throws BackupError, naming the file, when one of them cannot be read or a merged
// total would pass 32 bits. Writes nothing.
[[nodiscard]] RestorePlan planRestore(Backup backup, const std::filesystem::path& dataRoot,
                                      const CultureFormats& culture);

// A write that failed part of the way: the files before it are restored, the rest not.
class RestoreWriteError : public std::runtime_error {
  public:
    RestoreWriteError(const std::string& what, std::size_t filesWritten, std::string why)
        : std::runtime_error(what), written(filesWritten), reason(std::move(why)) {}
    std::size_t written;
    std::string reason;
};

// Creates Data and Pics where missing and makes the plan's writes in order. Returns how many
// files could not be given their time back (they are then listed as new).
std::size_t writeRestore(const RestorePlan& plan, const std::filesystem::path& dataRoot);
// The same for writes [first, first + count), a part at a time, so the app can draw between
// parts; the folders are made with the first part. RestoreWriteError::written counts from the
// plan's start.
std::size_t writeRestore(const RestorePlan& plan, const std::filesystem::path& dataRoot,
                         std::size_t first, std::size_t count);

// "3 days added, 2 merged (5 entries), 4 photos, settings", or that nothing changed.
[[nodiscard]] std::string restoreSummary(const RestorePlan& plan,
                                         const MessageCatalog& texts = englishTexts());

}  // namespace pm::core
