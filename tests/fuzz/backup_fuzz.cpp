// The backup reader on any bytes: it accepts or refuses with a BackupError, never crashes, reads
// no entry whose name could leave the data folder, and what it accepts writes back to a backup
// that reads the same.
#include <cstdint>

#include "core/backup_archive.hpp"
#include "core/zip_archive.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        for (const auto& e : core::readZip(bytes))
            fuzz::require(core::isSafeEntryName(e.name), "an unsafe entry name was read");
    } catch (const core::ZipError&) {
    }
    core::Backup backup;
    try {
        backup = core::readBackup(bytes);
    } catch (const core::BackupError&) {
        return 0;
    }
    const core::Backup again = core::readBackup(core::writeBackup(backup));
    fuzz::require(again.dayLogs.size() == backup.dayLogs.size(), "day logs lost in a round trip");
    fuzz::require(again.photos.size() == backup.photos.size(), "photos lost in a round trip");
    fuzz::require(again.prefs == backup.prefs, "preferences changed in a round trip");
    for (std::size_t i = 0; i < backup.dayLogs.size(); ++i)
        fuzz::require(again.dayLogs[i].data == backup.dayLogs[i].data &&
                          again.dayLogs[i].creationNs == backup.dayLogs[i].creationNs,
                      "a day log changed in a round trip");
    return 0;
}
