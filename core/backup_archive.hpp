#pragma once
// The backup file: one zip holding every day log, photo, preference and the reminder settings,
// and a manifest with the app's version and, per entry, its size, CRC-32 and the creation time
// the app orders it by. Reading checks all of it and refuses the whole file with the reason;
// nothing of a refused file reaches the caller.
//
//   manifest.txt              "Pressmark backup 1", "app <version>", one "entry" line per file
//   prefs.txt                 "int KEY VALUE" / "float KEY BITS" (the float's bits in hex, so
//                             every value comes back exactly, in every form's number format)
//   NotificationSettings.txt  the reminder settings file as it stands
//   Data/<DayKey>             the day logs, byte for byte
//   Pics/<DayKey>.png         the day photos, byte for byte

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/zip_archive.hpp"

namespace pm::core {

class BackupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kBackupFormat = 1;

struct BackupFile {
    std::string day;  // the DayKey it belongs to (empty for the reminder settings)
    std::vector<std::uint8_t> data;
    std::int64_t creationNs = 0;
};

struct BackupPref {
    std::string key;
    std::variant<std::int32_t, float> value;
    bool operator==(const BackupPref&) const = default;
};

struct Backup {
    std::string appVersion;
    std::vector<BackupFile> dayLogs;
    std::vector<BackupFile> photos;
    std::optional<BackupFile> reminderSettings;
    std::vector<BackupPref> prefs;
};

// What a backup may hold; a file past these is refused unread or unpacked.
inline constexpr std::size_t kMaxBackupBytes = std::size_t{1} << 30;
inline constexpr std::size_t kMaxBackupPhotoBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxBackupReminderSettingsBytes = std::size_t{64} << 10;

// The backup's bytes. Throws BackupError for a day that is not a DayKey or a key that cannot
// be written on a line of its own.
[[nodiscard]] std::vector<std::uint8_t> writeBackup(Backup backup);

// Throws BackupError, saying why, for anything that is not a complete, undamaged backup: not a
// zip, no manifest or another app's, a newer format, an entry missing, unlisted or not as
// listed, a name that is neither a day log, a photo nor a settings file, a photo that is no PNG.
[[nodiscard]] Backup readBackup(std::span<const std::uint8_t> bytes);

}  // namespace pm::core
