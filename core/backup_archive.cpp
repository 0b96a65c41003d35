/*
 * Turns a Backup into one zip and back, with a text manifest that vouches for every other entry.
 * Writing notes each file's size and CRC-32 as it is queued, and puts the manifest in front once
 * it is complete. Reading works in stages: unpack within limits, parse the manifest into a table,
 * check each entry against that table, and sort it into the Backup by its name. Manifest and
 * preferences share the same strict line, field and number parsers. A check that fails throws
 * BackupError, and the half-filled Backup is dropped with it.
 */
#include "core/backup_archive.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "core/crc32.hpp"
#include "core/day_log.hpp"
#include "core/progress_days.hpp"

namespace pm::core {
namespace {

constexpr std::string_view kManifestName = "manifest.txt";
constexpr std::string_view kPrefsName = "prefs.txt";
constexpr std::string_view kReminderName = "NotificationSettings.txt";
// The trailing space is part of the title: the reader parses whatever follows it as the format
// number.
constexpr std::string_view kManifestTitle = "Pressmark backup ";
// Eight bytes. The first escape ends at the P, which is no hex digit.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kMaxPrefsBytes = std::size_t{1} << 20;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Always eight digits, padded with zeros, because the reader refuses any other length: 255 becomes
// "000000ff". The ninth char holds the terminator.
std::string hex32(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// A float's bits and back (memcpy rather than bit_cast, which not every library of the forms has).
std::uint32_t bitsOf(float f) {
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float floatOf(std::uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Used in both directions: a day is put into an entry's name when writing and cut out of one when
// reading.
bool isDayKey(std::string_view day) {
    return day.size() == 10 && dayNumberOfKey(day).has_value();
}

// Spaces and line ends separate the fields and lines of prefs.txt, so a key holding one would not
// read back: "a b" would give four fields instead of three. The cast keeps bytes above 0x7f, as in
// UTF-8, from counting as negative and so as control characters where char is signed.
bool isPlainKey(std::string_view key) {
    return !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
}

// The whole text must be the number. "12x" fails because parsing stops at the x, and an empty
// text, a leading plus or a value too large for T fails too. After a failure `value` may already
// be changed, so callers must not use it.
template <class T>
bool parseNumber(std::string_view text, T& value, int base = 10) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

// Splits at every single space without merging: "a  b" gives three fields, the middle one empty,
// and an empty line gives one empty field. The callers' exact field counts therefore also refuse
// stray spaces. The views point into `line`.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A final line end adds no empty line, so "a\nb\n" gives two. An empty line in the middle is kept,
// and both parsers then refuse it. The views point into `text`, which must outlive them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// Writes one line per preference, in the order given. A float goes out as its bits, so 1.0 is
// written as 3f800000.
std::string prefsText(const std::vector<BackupPref>& prefs) {
    std::string text;
    for (const BackupPref& p : prefs) {
        if (!isPlainKey(p.key))
            throw BackupError("the preference '" + p.key + "' has no plain key");
        if (const auto* i = std::get_if<std::int32_t>(&p.value))
            text += "int " + p.key + " " + std::to_string(*i) + "\n";
        else
            text += "float " + p.key + " " + hex32(bitsOf(std::get<float>(p.value))) + "\n";
    }
    return text;
}

std::vector<BackupPref> parsePrefs(std::string_view text) {
    std::vector<BackupPref> prefs;
    for (const std::string_view line : linesOf(text)) {
        const auto f = fields(line);
        if (f.size() != 3 || !isPlainKey(f[1]))
            throw BackupError("the file is damaged (a preference line does not read)");
        if (f[0] == "int") {
            std::int32_t v = 0;
            if (!parseNumber(f[2], v))
                throw BackupError("the file is damaged (a preference does not read)");
            prefs.push_back({std::string(f[1]), v});
        } else if (f[0] == "float" && f[2].size() == 8) {
            std::uint32_t bits = 0;
            if (!parseNumber(f[2], bits, 16))
                throw BackupError("the file is damaged (a preference does not read)");
            prefs.push_back({std::string(f[1]), floatOf(bits)});
        } else {
            throw BackupError("the file is damaged (a preference line does not read)");
        }
    }
    return prefs;
}

// One "entry" line of the manifest. `seen` is set when the zip turns out to hold that entry; one
// still unset at the end means a missing file.
struct Listed {
    std::size_t size = 0;
    std::uint32_t crc = 0;
    std::int64_t creationNs = 0;
    bool seen = false;
};

}  // namespace

std::vector<std::uint8_t> writeBackup(Backup backup) {
    std::vector<ZipEntry> entries;
    std::string manifest = std::string(kManifestTitle) + std::to_string(kBackupFormat) + "\napp " +
                           backup.appVersion + "\n";
    // The manifest line has to be made first, as it needs the name, size and checksum that the
    // push below moves away.
    const auto add = [&](std::string name, std::vector<std::uint8_t> data, std::int64_t created) {
        manifest += "entry " + name + " " + std::to_string(data.size()) + " " + hex32(crc32(data)) +
                    " " + std::to_string(created) + "\n";
        entries.push_back({std::move(name), std::move(data)});
    };
    // The files' bytes move into the entries: a year of photos is not held twice over.
    for (BackupFile& f : backup.dayLogs) {
        if (!isDayKey(f.day)) throw BackupError("'" + f.day + "' is not a day");
        add("Data/" + f.day, std::move(f.data), f.creationNs);
    }
    for (BackupFile& f : backup.photos) {
        if (!isDayKey(f.day)) throw BackupError("'" + f.day + "' is not a day");
        add("Pics/" + f.day + ".png", std::move(f.data), f.creationNs);
    }
    if (backup.reminderSettings)
        add(std::string(kReminderName), std::move(backup.reminderSettings->data),
            backup.reminderSettings->creationNs);
    // Written even when there are no preferences, since the reader insists on this entry. Its time
    // is 0 because the reader does not use it.
    add(std::string(kPrefsName), bytesOf(prefsText(backup.prefs)), 0);
    // The manifest comes first, so a reader knows what it holds before the rest.
    entries.insert(entries.begin(), {std::string(kManifestName), bytesOf(manifest)});
    return writeZip(entries);
}

Backup readBackup(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBackupBytes)
        throw BackupError("the file is larger than any backup (" +
                          std::to_string(kMaxBackupBytes >> 20) + " MiB)");
    std::vector<ZipEntry> entries;
    try {
        entries = readZip(bytes, {.maxEntries = 100'000,
                                  .maxEntryBytes = kMaxBackupPhotoBytes,
                                  .maxTotalBytes = kMaxBackupBytes,
                                  .maxNameLength = 64});
    } catch (const ZipError& e) {
        throw BackupError(e.what());
    }
    if (entries.empty() || entries.front().name != kManifestName)
        throw BackupError("the file is not a Pressmark backup (it has no manifest)");

    // `lines` holds views into this string, so it must stay alive and unchanged until the manifest
    // is parsed.
    const std::string manifestText(entries.front().data.begin(), entries.front().data.end());
    const auto lines = linesOf(manifestText);
    if (lines.empty() || !lines[0].starts_with(kManifestTitle))
        throw BackupError("the file is not a Pressmark backup (its manifest is another's)");
    int format = 0;
    if (!parseNumber(lines[0].substr(kManifestTitle.size()), format) || format < 1)
        throw BackupError("the file is damaged (its manifest does not read)");
    // Checked before any further line is parsed, so a newer layout is reported as newer rather
    // than as damaged.
    if (format > kBackupFormat)
        throw BackupError("the backup was made by a newer version of the app (format " +
                          std::to_string(format) + ")");

    Backup backup;
    std::map<std::string, Listed, std::less<>> listed;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = fields(lines[i]);
        // The version must be a single word: with a space in it the line would have three fields
        // and be refused below.
        if (f.size() == 2 && f[0] == "app") {
            backup.appVersion = std::string(f[1]);
            continue;
        }
        Listed l;
        // The field count comes first because the later tests index into `f`. The emplace comes
        // last, so only a line that reads fully is stored, and it fails for a name listed twice.
        if (f.size() != 5 || f[0] != "entry" || !parseNumber(f[2], l.size) || f[3].size() != 8 ||
            !parseNumber(f[3], l.crc, 16) || !parseNumber(f[4], l.creationNs) ||
            !listed.emplace(std::string(f[1]), l).second)
            throw BackupError("the file is damaged (its manifest does not read)");
    }

    bool havePrefs = false;
    // Starts at 1 because the manifest does not list itself.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        ZipEntry& e = entries[i];
        const auto it = listed.find(e.name);
        if (it == listed.end())
            throw BackupError("the file is damaged (the entry '" + e.name +
                              "' is not in its manifest)");
        Listed& l = it->second;
        l.seen = true;
        if (l.size != e.data.size() || l.crc != crc32(e.data))
            throw BackupError("the file is damaged (the entry '" + e.name +
                              "' is not as its manifest says)");
        // A view into `e.name`, which stays in place while the branches below move `e.data` away.
        const std::string_view name = e.name;
        if (name == kPrefsName) {
            if (e.data.size() > kMaxPrefsBytes)
                throw BackupError("the file is damaged (its preferences are too large)");
            backup.prefs =
                parsePrefs({reinterpret_cast<const char*>(e.data.data()), e.data.size()});
            havePrefs = true;
        } else if (name == kReminderName) {
            if (e.data.size() > kMaxBackupReminderSettingsBytes)
                throw BackupError("the file is damaged (its reminder settings are too large)");
            backup.reminderSettings = BackupFile{"", std::move(e.data), l.creationNs};
        } else if (name.starts_with("Data/") && isDayKey(name.substr(5))) {
            if (e.data.size() > kMaxDayLogBytes)
                throw BackupError("the file is damaged (the day log '" + e.name +
                                  "' is too large)");
            backup.dayLogs.push_back(
                {std::string(name.substr(5)), std::move(e.data), l.creationNs});
        } else if (name.starts_with("Pics/") && name.ends_with(".png") && name.size() == 19 &&
                   isDayKey(name.substr(5, 10))) {
            // The size test keeps the comparison from reading past a short file. The cast is
            // needed where char is signed: 0x89 would be -119 there and never equal the byte 137.
            // Only the signature is checked; the picture is not decoded.
            if (e.data.size() < kPngSignature.size() ||
                !std::equal(
                    kPngSignature.begin(), kPngSignature.end(), e.data.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
                throw BackupError("the file is damaged (the photo '" + e.name + "' is no PNG)");
            backup.photos.push_back(
                {std::string(name.substr(5, 10)), std::move(e.data), l.creationNs});
        } else {
            // Being listed with the right checksum is not enough: a name of no known kind refuses
            // the whole file.
            throw BackupError("the file is not a Pressmark backup (it holds '" + e.name + "')");
        }
    }
    // The loop above finds entries that are not listed; this one finds listed entries that are not
    // there.
    for (const auto& [name, l] : listed)
        if (!l.seen) throw BackupError("the file is damaged (the entry '" + name + "' is missing)");
    // Needed besides the check above, which cannot notice preferences that the manifest does not
    // list either. Day logs, photos and reminder settings may all be absent.
    if (!havePrefs) throw BackupError("the file is damaged (its preferences are missing)");
    return backup;
}

}  // namespace pm::core
