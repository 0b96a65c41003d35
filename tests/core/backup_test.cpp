/*
 * Exercises the backup path from archive to restored folder, and the CSV export beside it. The
 * shared sample goes through writeBackup and readBackup, and withEntries reopens its zip to spoil
 * one entry at a time. mergeDayLogs is tested on lines alone, then through planRestore, which
 * compares a backup with a device folder without writing. Its plan goes to writeRestore, which
 * does the writing, so the two calls belong in that order. The restore tests work on real files in
 * a temporary folder.
 */
#include "core/backup_archive.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/backup_merge.hpp"
#include "core/backup_restore.hpp"
#include "core/days_csv.hpp"
#include "core/file_io.hpp"
#include "core/zip_archive.hpp"
#include "fake_culture.hpp"

namespace pm::core {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;
using testing::FakeCulture;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Only the eight-byte PNG signature is genuine. What follows is no image, so a photo passes on its
// first bytes without being decoded.
const Bytes kPng = bytesOf("\x89PNG\r\n\x1a\nrest of it");

Backup sample() {
    Backup b;
    b.appVersion = "0.1.0";
    // Creation times are nanoseconds since 1970: 1'614'970'000 s is 18:46:40 UTC on 5 March 2021.
    // The odd last digits here and in the photo's time would be lost if a time went through whole
    // seconds or a double, which cannot hold 19 such digits.
    b.dayLogs = {{"05.03.2021", bytesOf("35\n25;07:05PM\n10;07:07PM\n"), 1'614'970'000'000'000'000},
                 {"06.03.2021", bytesOf("0"), 1'615'050'000'000'000'001}};
    b.photos = {{"05.03.2021", kPng, 1'614'970'000'000'000'123}};
    b.reminderSettings = BackupFile{"", bytesOf("1\n60\nStand up\n"), 7};
    // Floats and an integer are mixed on purpose. 2.28 and 0.1 have no exact binary form, so
    // writing them with too few digits would change them on the way back.
    b.prefs = {{"AverageTime", 2.28f}, {"05.03.2021pic", -90.0f}, {"DeviceID", 1}, {"rot", 0.1f}};
    return b;
}

TEST(Backup, WhatIsWrittenReadsBackExactly) {
    const Backup in = sample();
    const Backup out = readBackup(writeBackup(in));
    EXPECT_EQ(out.appVersion, "0.1.0");
    // The size is asserted, not just expected, because the loop below indexes both vectors up to
    // 2.
    ASSERT_EQ(out.dayLogs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(out.dayLogs[i].day, in.dayLogs[i].day);
        EXPECT_EQ(out.dayLogs[i].data, in.dayLogs[i].data);
        EXPECT_EQ(out.dayLogs[i].creationNs, in.dayLogs[i].creationNs);
    }
    ASSERT_EQ(out.photos.size(), 1u);
    EXPECT_EQ(out.photos[0].data, kPng);
    EXPECT_EQ(out.photos[0].creationNs, in.photos[0].creationNs);
    ASSERT_TRUE(out.reminderSettings);
    EXPECT_EQ(out.reminderSettings->data, in.reminderSettings->data);
    EXPECT_EQ(out.prefs, in.prefs);  // floats bit for bit
}

// A backup whose zip is sound but whose content is not, made by rewriting one entry.
Bytes withEntries(const std::function<void(std::vector<ZipEntry>&)>& change) {
    // The zip is written anew after the change, so the container itself stays readable. Entry 0 is
    // the manifest, and unless the change touches it, it still describes the old content. That
    // mismatch is what several cases rely on.
    auto entries = readZip(writeBackup(sample()));
    change(entries);
    return writeZip(entries);
}

TEST(Backup, RefusesWhatIsNotACompleteBackupOfThisApp) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a text file", bytesOf("hello"), "not a zip file"},
        {"another zip", writeZip({{"readme.txt", bytesOf("hi")}}), "has no manifest"},
        {"another app's manifest", withEntries([](auto& e) { e[0].data = bytesOf("Other 1\n"); }),
         "another's"},
        {"a newer format", withEntries([](auto& e) {
             // The first " 1\n" in the manifest becomes " 2\n" and the rest stays as it was. If
             // that text were not found, replace would throw std::out_of_range and the test would
             // fail.
             std::string m(e[0].data.begin(), e[0].data.end());
             m.replace(m.find(" 1\n"), 3, " 2\n");
             e[0].data = bytesOf(m);
         }),
         "newer version"},
        {"an entry changed after the manifest",
         withEntries([](auto& e) { e[1].data = bytesOf("99\n"); }), "not as its manifest says"},
        {"an entry missing", withEntries([](auto& e) { e.erase(e.begin() + 2); }), "is missing"},
        {"an entry not listed", withEntries([](auto& e) {
             // The name and content are those of a proper day log, so being absent from the
             // manifest is the only ground for refusal.
             e.push_back({"Data/07.03.2021", bytesOf("0")});
         }),
         "not in its manifest"},
    };
    for (const auto& c : cases) {
        try {
            (void)readBackup(c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const BackupError& e) {
            // Matching part of the message makes sure each archive is refused for its own reason
            // and not by some earlier check.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // Written whole, so its manifest agrees, and still refused.
    Backup notPng = sample();
    notPng.photos[0].data = bytesOf("GIF89a....");
    EXPECT_THROW((void)readBackup(writeBackup(notPng)), BackupError);
    Backup strayDay = sample();
    // This has the right ten-character shape, but February has no 31st. The day is already refused
    // when writing, so no archive is produced.
    strayDay.dayLogs[0].day = "31.02.2021";
    EXPECT_THROW((void)writeBackup(strayDay), BackupError);
}

// Entries match when count and time agree, and the total is summed from the merged entries. In the
// overlapping case 25 + 10 + 20 gives 55, not 35 + 30. Repeats follow the side that has more of
// them: one against two gives two, not three. Counts compare as numbers, so 025 equals 25 and the
// device's spelling stays. Recounting a damaged total sets changed although added is 0.
TEST(BackupMerge, KeepsEveryEntryOfBothSidesOnceAndRecounts) {
    const FakeCulture culture;
    struct Case {
        const char* what;
        Lines device;
        Lines backup;
        Lines merged;
        std::size_t added;
        bool changed;
    };
    const Case cases[] = {
        {"the same day",
         {"35", "25;07:05PM", "10;07:07PM"},
         {"35", "25;07:05PM", "10;07:07PM"},
         {"35", "25;07:05PM", "10;07:07PM"},
         0,
         false},
        {"overlapping",
         {"35", "25;07:05PM", "10;07:07PM"},
         {"30", "10;07:07PM", "20;09:00PM"},
         {"55", "25;07:05PM", "10;07:07PM", "20;09:00PM"},
         1,
         true},
        {"same count, another time",
         {"5", "5;08:00AM"},
         {"5", "5;08:01AM"},
         {"10", "5;08:00AM", "5;08:01AM"},
         1,
         true},
        {"a count written otherwise is the same",
         {"25", "025;07:05PM"},
         {"25", "25;07:05PM"},
         {"25", "025;07:05PM"},
         0,
         false},
        {"twice on one side stays twice",
         {"10", "5;08:00AM"},
         {"10", "5;08:00AM", "5;08:00AM"},
         {"10", "5;08:00AM", "5;08:00AM"},
         1,
         true},
        {"the device's damaged total is recounted",
         {"lots", "5;08:00AM"},
         {"5", "5;08:00AM"},
         {"5", "5;08:00AM"},
         0,
         true},
        {"an empty device file", {}, {"4", "4;08:00AM"}, {"4", "4;08:00AM"}, 1, true},
    };
    for (const auto& c : cases) {
        const MergedDay m = mergeDayLogs(c.device, c.backup, culture);
        EXPECT_EQ(m.lines, c.merged) << c.what;
        EXPECT_EQ(m.added, c.added) << c.what;
        EXPECT_EQ(m.changed, c.changed) << c.what;
    }
    // The two entries sum to 2147483648, one past the 32-bit maximum, and the merge throws instead
    // of wrapping.
    EXPECT_THROW(
        (void)mergeDayLogs({"2147483647", "2147483647;01:00AM"}, {"1", "1;02:00AM"}, culture),
        std::overflow_error);
}

class BackupRestore : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. Tests within one process use the same
        // path in turn, which works because TearDown removes it.
        root_ = fs::temp_directory_path() / ("pressmark-restore-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Data");
        fs::create_directories(root_ / "Pics");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    FakeCulture culture_;
};

TEST_F(BackupRestore, PlansWithoutWritingAndKeepsTheNewerPhotoWithItsRotation) {
    writeAllTextAtomic(root_ / "Data/05.03.2021", "12\n12;06:00AM\n");
    writeAllBytesAtomic(root_ / "Pics/05.03.2021.png", kPng);  // written now: newer than 2021's
    const RestorePlan plan = planRestore(sample(), root_, culture_);
    // The merged day still has its old text and the new day has no file, so planning left the
    // folder as it was.
    EXPECT_EQ(readAllText(root_ / "Data/05.03.2021"), "12\n12;06:00AM\n");
    EXPECT_FALSE(fs::exists(root_ / "Data/06.03.2021"));

    EXPECT_EQ(plan.daysAdded, 1u);
    EXPECT_EQ(plan.daysMerged, 1u);
    // These are the sample's entries of 25 and 10, neither of which the device's day holds.
    EXPECT_EQ(plan.entriesAdded, 2u);
    EXPECT_EQ(plan.photosKept, 1u);
    EXPECT_EQ(plan.photosTaken, 0u);
    // The rotation belongs to the photo. As the device's own picture stays, taking the backup's
    // -90 would turn the wrong image.
    for (const auto& p : plan.prefs) EXPECT_NE(p.key, "05.03.2021pic");
    EXPECT_EQ(restoreSummary(plan),
              "1 day added, 1 day merged (2 entries added), 1 newer photo kept, settings");

    EXPECT_EQ(writeRestore(plan, root_), 0u);
    // The new total is 12 + 25 + 10 = 47.
    EXPECT_EQ(readAllText(root_ / "Data/05.03.2021"), "47\n12;06:00AM\n25;07:05PM\n10;07:07PM\n");
    EXPECT_EQ(readAllText(root_ / "Data/06.03.2021"), "0");
    // The merged day takes the earlier time, the new one the backup's.
    EXPECT_EQ(creationTimeUtc(root_ / "Data/05.03.2021"), 1'614'970'000'000'000'000);
    EXPECT_EQ(creationTimeUtc(root_ / "Data/06.03.2021"), 1'615'050'000'000'000'001);
}

TEST_F(BackupRestore, RefusesBeforeWritingWhenADeviceFileCannotBeRead) {
    // Reading a directory as a file fails, which stands in for an unreadable log without depending
    // on permissions.
    fs::create_directories(root_ / "Data/05.03.2021");  // a folder where the day's log would be
    try {
        (void)planRestore(sample(), root_, culture_);
        ADD_FAILURE() << "planned";
    } catch (const BackupError& e) {
        EXPECT_NE(std::string(e.what()).find("'05.03.2021' on this device"), std::string::npos)
            << e.what();
    }
    // This day could have been restored without trouble, so its absence shows that one unreadable
    // file stops the whole restore.
    EXPECT_FALSE(fs::exists(root_ / "Data/06.03.2021"));
}

TEST(DaysCsv, OneRowPerEntryInCalendarOrder) {
    const FakeCulture culture;
    // The input is out of order to test the sorting, and "stray" is left out because it is no day
    // key. The damaged total "lots" is recounted as 25, since 025 counts and x adds nothing, yet x
    // keeps its row. A day without entries still gets one row with empty count and time. A field
    // with commas or quotes is quoted, with its inner quotes doubled.
    const std::string csv = daysCsv({{"06.03.2021", {"0"}},
                                     {"05.03.2021", {"lots", "025;07:05PM", "x;07:07PM"}},
                                     {"stray", {"5"}},
                                     {"07.03.2021", {"3", "3;a \"b\", c"}}},
                                    culture);
    EXPECT_EQ(csv,
              "date,total,count,time\n"
              "2021-03-05,25,25,07:05PM\n"
              "2021-03-05,25,x,07:07PM\n"
              "2021-03-06,0,,\n"
              "2021-03-07,3,3,\"a \"\"b\"\", c\"\n");
}

}  // namespace
}  // namespace pm::core
