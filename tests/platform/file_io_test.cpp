/*
 * Runs the file functions against real files in a TempFolder: reading whole files, lines or
 * beginnings, replacing files atomically, clearing up after interrupted writes, and listing by
 * creation time. Input is mostly planted with writePlain, which bypasses the atomic writer and so
 * can also create torn or oddly named files. Atomic writes go to a hidden temporary beside the
 * target, whose name carries the writer's pid; removeInterruptedWrites later reads that pid to
 * tell leftovers from writes in progress. Some tests change the umask, the alarm or folder
 * permissions and must put them back before they end.
 */
#include "core/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.hpp"

namespace pm::core {
namespace {

using platform::test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode keeps "\r\n" and lone "\r" exactly as given. An existing file is truncated first, so
// the tests can reuse one name for case after case.
void writePlain(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Sorted because a directory is iterated in no defined order. Hidden names are included, so a
// temporary left behind makes the comparison fail.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the access and modification times. The system then stamps the status change time with the
// present, and that cannot be set this way; the creation time tests build on this difference.
void setModified(const std::filesystem::path& path, std::int64_t secondsSinceEpoch) {
    const struct timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Nanoseconds in a second, as 64 bits, so that products with seconds since the epoch do not
// overflow: 4'000'000'000 s becomes 4e18, below the limit of about 9.2e18.
constexpr std::int64_t kNs = 1'000'000'000;

// An empty list of lines stands for an empty file and differs from {""}, the one empty line of a
// file that holds only a line end.
struct LinesCase {
    const char* label;
    std::string content;
    std::vector<std::string> lines;
};

const std::vector<LinesCase>& lineCases() {
    // Shared by the tests of readAllLines and readFirstLine, so a new row is checked against both.
    // "\r\n" counts as one line end but "\n\r" as two: in "a\r\r\nb" the first "\r" ends "a" and
    // the "\r\n" after it ends an empty line, which gives "a", "", "b".
    static const std::vector<LinesCase> cases = {
        {"empty file", "", {}},
        {"no line end", "0", {"0"}},
        {"final line end adds nothing", "0\n", {"0"}},
        {"lf", "12\n5;07:05PM\n", {"12", "5;07:05PM"}},
        {"crlf", "12\r\n5;07:05PM\r\n", {"12", "5;07:05PM"}},
        {"lone cr", "12\r5;07:05PM", {"12", "5;07:05PM"}},
        {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"empty line inside", "a\n\nb", {"a", "", "b"}},
        {"only a line end", "\n", {""}},
        {"two crlf", "\r\n\r\n", {"", ""}},
        {"cr then crlf", "a\r\r\nb", {"a", "", "b"}},
        {"lf then cr", "a\n\r", {"a", ""}},
        {"byte-order mark dropped",
         "\xEF\xBB\xBF"
         "40\n",
         {"40"}},
        {"spaces kept", " 1 \n", {" 1 "}},
    };
    return cases;
}

TEST(ReadAllLines, SplitsAtEveryKindOfLineEnd) {
    TempFolder folder;
    for (const auto& c : lineCases()) {
        const auto file = folder / "f";
        writePlain(file, c.content);
        EXPECT_EQ(readAllLines(file), c.lines) << c.label;
    }
}

// The first line alone, as the whole split gives it, from files of every shape.
TEST(ReadFirstLine, IsTheFirstOfTheLinesOfEveryKindOfFile) {
    TempFolder folder;
    for (const auto& c : lineCases()) {
        const auto file = folder / "f";
        writePlain(file, c.content);
        // 64 is longer than the first line of any row, so each line found must be reported as
        // whole.
        const auto first = readFirstLine(file, 64);
        // Only a file without lines gives no value; a file holding just "\n" gives a first line
        // that is empty.
        ASSERT_EQ(first.has_value(), !c.lines.empty()) << c.label;
        if (!first) continue;
        EXPECT_EQ(first->text, c.lines.front()) << c.label;
        EXPECT_TRUE(first->whole) << c.label;
    }
}

// With a limit of 5, "12345" is whole whether a line end or the end of the file follows, while
// "123456" is cut to "12345" and marked as not whole. The text alone cannot tell the two apart, so
// callers need the flag.
TEST(ReadFirstLine, StopsAtItsLengthLimit) {
    struct Case {
        std::string content;
        std::size_t maxLength;
        std::string text;
        bool whole;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // Three million digits before the first line end: only the first 64 may come back.
    const std::string huge = std::string(3'000'000, '7') + "\n0\n";
    const Case cases[] = {
        {"12345\n6", 5, "12345", true},
        {"12345", 5, "12345", true},  // ends at the end of the file
        {"123456\n", 5, "12345", false},
        {"123456", 5, "12345", false},
        {bom + "12345\r\n", 5, "12345", true},  // the mark does not count
        {huge, 64, std::string(64, '7'), false},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        writePlain(folder / "f", c.content);
        const auto first = readFirstLine(folder / "f", c.maxLength);
        // Labels are cut to 20 characters, or a failure on the huge row would print all its
        // digits.
        ASSERT_TRUE(first.has_value()) << c.content.substr(0, 20);
        EXPECT_EQ(first->text, c.text) << c.content.substr(0, 20);
        EXPECT_EQ(first->whole, c.whole) << c.content.substr(0, 20);
    }
    // A missing file and a folder are errors, unlike an empty file, which gives no value.
    EXPECT_THROW((void)readFirstLine(folder / "missing", 5), std::runtime_error);
    EXPECT_THROW((void)readFirstLine(folder.path(), 5), std::runtime_error) << "a folder";
}

TEST(ReadAll, RefusesAFileAboveItsLimitUnread) {
    TempFolder folder;
    // 1000 letters and a line end make 1001 bytes. The limit is inclusive: 1001 lets the file
    // through and 1000 refuses it.
    writePlain(folder / "f", std::string(1000, 'a') + "\n");
    EXPECT_EQ(readAllText(folder / "f", 1001).size(), 1001u);
    EXPECT_EQ(readAllLines(folder / "f", 1001).size(), 1u);
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // hold two different types and the loop would not compile.
    for (auto read : {+[](const std::filesystem::path& p) { (void)readAllText(p, 1000); },
                      +[](const std::filesystem::path& p) { (void)readAllLines(p, 1000); }}) {
        // Caught by hand because both the error code and the message are checked, and EXPECT_THROW
        // checks only the type.
        try {
            read(folder / "f");
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::file_too_large);
            EXPECT_THAT(e.what(), HasSubstr("1001 bytes"));
        }
    }
}

TEST(ReadAll, MissingFileThrowsNamingIt) {
    TempFolder folder;
    // Named like a day's file, so the message can be checked for the name the user would look for.
    const auto file = folder / "01.02.2021";
    for (auto read : {+[](const std::filesystem::path& p) { (void)readAllText(p); },
                      +[](const std::filesystem::path& p) { (void)readAllLines(p); },
                      +[](const std::filesystem::path& p) { (void)readAllBytes(p); }}) {
        try {
            read(file);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("01.02.2021"));
        }
    }
    EXPECT_THROW((void)readAllText(folder.path()), std::runtime_error) << "a folder";
}

// A pipe, a device or a socket in a file's place is refused at once by every reader; before, a
// FIFO blocked open() until a writer came and /dev/zero was read until memory ran out.
TEST(ReadAll, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The links make sure the readers judge what a path leads to, not just the entry itself.
    std::filesystem::create_symlink(folder / "fifo", folder / "link-to-fifo");
    std::filesystem::create_symlink("/dev/zero", folder / "link-to-zero");
    std::filesystem::create_symlink("/dev/null", folder / "link-to-null");
    // A blocked open() never returns: the alarm ends the test instead of hanging it.
    ::alarm(20);
    using Read = void (*)(const std::filesystem::path&);
    // The limits differ or are left at their defaults on purpose: the refusal has to come from the
    // kind of file, not from its size.
    const std::pair<const char*, Read> readers[] = {
        {"text", [](const std::filesystem::path& p) { (void)readAllText(p, 1 << 20); }},
        {"lines", [](const std::filesystem::path& p) { (void)readAllLines(p); }},
        {"bytes", [](const std::filesystem::path& p) { (void)readAllBytes(p); }},
        {"first line", [](const std::filesystem::path& p) { (void)readFirstLine(p, 64); }},
        {"start", [](const std::filesystem::path& p) { (void)readFileStart(p, 64); }},
    };
    for (const char* name : {"fifo", "link-to-fifo", "link-to-zero", "link-to-null"}) {
        for (const auto& [what, read] : readers) {
            try {
                read(folder / name);
                ADD_FAILURE() << what << " of " << name << ": no exception";
            } catch (const std::system_error& e) {
                EXPECT_EQ(e.code(), notRegularFile()) << what << " of " << name;
                // The message must carry the path as it was given, such as "link-to-zero", and not
                // only the device behind the link.
                EXPECT_THAT(e.what(), HasSubstr(name));
                EXPECT_EQ(reasonOf(e), "not a regular file (a pipe, a device or a socket)");
            }
        }
    }
    ::alarm(0);
}

TEST(ReadFileStart, GivesTheFirstBytesAndTheSizeOfASparseFileUnread) {
    TempFolder folder;
    writePlain(folder / "short", "abc");
    // Asking for 8 bytes of a 3-byte file gives the 3 there are, without padding.
    const FileStart all = readFileStart(folder / "short", 8);
    EXPECT_EQ(std::string(all.bytes.begin(), all.bytes.end()), "abc");
    EXPECT_EQ(all.fileSize, 3u);

    writePlain(folder / "huge", "header");
    // Extending the file leaves a hole, so where the file system supports sparse files the
    // terabyte takes almost no disk space.
    std::filesystem::resize_file(folder / "huge", std::uintmax_t{1} << 40);  // 1 TiB of nothing
    const FileStart head = readFileStart(folder / "huge", 4);
    EXPECT_EQ(std::string(head.bytes.begin(), head.bytes.end()), "head");
    EXPECT_EQ(head.fileSize, std::uintmax_t{1} << 40);
    // The whole-file reader must refuse by size, 2^40 bytes against a limit of 2^20, before it
    // tries to hold the content.
    EXPECT_THROW((void)readAllBytes(folder / "huge", 1 << 20), std::system_error);
}

// The umask of the session must not open the user's files to others, nor lock the user out.
TEST(Permissions, FoldersAre0700AndFiles0600WhateverTheUmask) {
    // Mask 0 takes nothing away, so the modes have to be asked for explicitly. 0277 takes the
    // owner's write bit too: mkdir with 0700 alone would give 0500, in which no inner folder could
    // be made, and a file asked for with 0600 would end up 0400.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // Created before the umask changes, so the test folder itself stays writable under 0277.
        TempFolder folder;
        // The umask belongs to the whole process; it is put back before the checks, so that a
        // failing one cannot leave it changed for later tests.
        const mode_t old = ::umask(mask);
        // Neither "share" nor "pressmark" exists yet, so the modes of the folders created on the
        // way are tested as well.
        const auto data = folder / "share" / "pressmark";
        createPrivateFolders(data / "Data");
        writeAllTextAtomic(data / "prefs.json", "{}");
        // Left uncommitted, so its temporary still exists when its mode is read below; the
        // destructor removes it afterwards.
        const AtomicFileWriter gif(data / "time-lapse.gif");
        const auto temp = gif.temporary();
        ::umask(old);
        const auto modeOf = [](const std::filesystem::path& p) {
            struct stat st {};
            EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
            // Drops the file type bits and keeps the permissions with the setuid, setgid and
            // sticky bits, so a stray one of those fails the comparison too.
            return st.st_mode & 07777;
        };
        for (const auto& f : {folder / "share", data, data / "Data"})
            EXPECT_EQ(modeOf(f), 0700u) << f;
        EXPECT_EQ(modeOf(data / "prefs.json"), 0600u);
        EXPECT_EQ(modeOf(temp), 0600u);
    }
    // A folder that exists keeps its mode; a file in the way is an error.
    TempFolder folder;
    std::filesystem::create_directories(folder / "shared");
    ::chmod((folder / "shared").c_str(), 0755);
    createPrivateFolders(folder / "shared" / "Pics");
    struct stat st {};
    ASSERT_EQ(::stat((folder / "shared").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    writePlain(folder / "file", "x");
    EXPECT_THROW(createPrivateFolders(folder / "file" / "Data"), std::system_error);
}

// The piecewise writer: one name scheme with the whole-file writes, and the target changes only
// at the commit.
TEST(AtomicFileWriter, IsHiddenNamedForItsWriterAndReplacesTheTargetWholeAtTheCommit) {
    TempFolder folder;
    const auto target = folder / "time-lapse.gif";
    writePlain(target, "old");
    const std::vector<std::uint8_t> gif89 = {'G', 'I', 'F', '8', '9', 'a'};
    {
        AtomicFileWriter file(target);
        // The temporary lies beside its target because a rename replaces a file atomically only
        // within one file system.
        EXPECT_EQ(file.temporary().parent_path(), folder.path());
        // Hidden, then the target's name, the pid and a number. RemoveInterruptedWrites below
        // expects the same scheme, so a change here has to be made there too.
        EXPECT_EQ(file.temporary().filename().string(),
                  ".time-lapse.gif.tmp-" + std::to_string(::getpid()) + "-0");
        const AtomicFileWriter second(target);
        EXPECT_NE(second.temporary(), file.temporary()) << "each writer has a name of its own";
        // Two writes show that the pieces are appended, and that the old content stays readable
        // until the commit.
        file.write(gif89);
        file.write(gif89);
        EXPECT_EQ(readAllText(target), "old");
        file.commit();
    }
    EXPECT_EQ(readAllText(target), "GIF89aGIF89a");
    // A writer that never commits leaves the target and no temporary.
    {
        AtomicFileWriter abandoned(target);
        abandoned.write(gif89);
    }
    EXPECT_EQ(readAllText(target), "GIF89aGIF89a");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("time-lapse.gif"));
}

// A link in the target's place is replaced by the new file; the file it pointed to is untouched.
TEST(WriteAtomic, ReplacesALinkInTheTargetsPlaceWithoutFollowingIt) {
    TempFolder folder;
    writePlain(folder / "outside", "keep");
    std::filesystem::create_symlink(folder / "outside", folder / "prefs.json");
    // The rename replaces the entry in the folder, which is the link itself. Opening the path for
    // writing would follow the link and overwrite "outside".
    writeAllTextAtomic(folder / "prefs.json", "{}");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "prefs.json"));
    EXPECT_EQ(readAllText(folder / "outside"), "keep");
}

TEST(WriteAtomic, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder folder;
    const auto file = folder / "05.03.2021";
    writeAllTextAtomic(file, "120\n5;07:05PM\n");
    // Shorter than the first text, so any rest of the old content would show.
    writeAllTextAtomic(file, "0");
    EXPECT_EQ(readAllText(file), "0");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("05.03.2021"));

    // Zero bytes, 0xFF and both line end characters: treating the data as text or as a C string
    // would damage it.
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0, 0xFF, '\n', '\r'};
    const auto pic = folder / "05.03.2021.png";
    writeAllBytesAtomic(pic, bytes);
    EXPECT_EQ(readAllBytes(pic), bytes);
    // No bytes give an existing empty file, not a removed one.
    writeAllBytesAtomic(pic, {});
    EXPECT_THAT(readAllBytes(pic), IsEmpty());
}

TEST(WriteAtomic, FailureThrowsAndKeepsTheOldState) {
    TempFolder folder;

    // The target is a folder: the rename fails after the temporary was written.
    const auto asFolder = folder / "Data";
    std::filesystem::create_directories(asFolder / "inner");
    try {
        writeAllTextAtomic(asFolder, "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Data"));
        EXPECT_THAT(e.what(), HasSubstr("directory"));  // the OS error's own words
    }
    EXPECT_TRUE(std::filesystem::is_directory(asFolder / "inner"));
    // The temporary must be gone although the rename failed; "Data" alone may remain.
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("Data"));

    // The folder does not exist.
    const auto orphan = folder / "missing" / "f";
    // The atomic writers do not create missing parent folders; createPrivateFolders has to come
    // first.
    EXPECT_THROW(writeAllTextAtomic(orphan, "x"), std::runtime_error);
    EXPECT_THROW(writeAllBytesAtomic(orphan, std::vector<std::uint8_t>{1}), std::runtime_error);
}

TEST(WriteAtomic, UnwritableFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    const auto sub = folder / "ro";
    std::filesystem::create_directories(sub);
    const auto file = sub / "f";
    writeAllTextAtomic(file, "old");
    // The folder can still be listed and entered but takes no new entries, so the write fails
    // before the old file is touched.
    std::filesystem::permissions(
        sub, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(writeAllTextAtomic(file, "new"), std::runtime_error);
    EXPECT_EQ(readAllText(file), "old");
    // Writing is allowed again so that the folder's content can be deleted when the test ends.
    std::filesystem::permissions(sub, std::filesystem::perms::owner_all);
    EXPECT_THAT(namesIn(sub), ElementsAre("f"));
}

// A pid that no process holds: a child's, once it has exited and been reaped.
pid_t deadPid() {
    // The child leaves with _exit, which skips the exit handlers and buffered output copied from
    // the test process. Until waitpid reaps it, the exited child would still hold its pid and
    // count as existing.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(RemoveInterruptedWrites, RemovesOnlyTheTemporariesOfWritersThatAreGone) {
    TempFolder folder;
    const std::string dead = std::to_string(deadPid());
    const std::string own = std::to_string(::getpid());
    // Removal needs the full scheme: a leading dot, a target name, ".tmp-", a pid and a number.
    // The own pid's file goes too, although this process is alive. 99999999999 does not fit a
    // 32-bit pid and is left alone. The older ".part-" names end at the pid and follow the same
    // rule for living processes.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".05.03.2021.tmp-" + dead + "-0", true},
        {".prefs.json.tmp-" + dead + "-12", true},
        {".NotificationSettings.txt.tmp-" + own + "-0", true},
        {".05.03.2021.tmp-1-0", false},  // pid 1 is alive: its write may still be renamed
        {"05.03.2021", false},
        {"prefs.json", false},
        {".hidden", false},
        {"x.tmp-" + dead + "-0", false},  // not hidden: not a name the writer makes
        {".x.tmp-" + dead + "-", false},
        {".x.tmp-" + dead + "x-0", false},
        {".tmp-" + dead + "-0", false},
        {".x.tmp-99999999999-0", false},
        {".time-lapse.gif.part-" + dead, true},  // the name time-lapses had before
        {".time-lapse.gif.part-" + dead + "x", false},
        {".time-lapse.gif.part-1", false},
    };
    for (const auto& c : cases) writePlain(folder / c.name, "data");
    // A folder and a link whose names fit the scheme must both survive: only regular files are
    // removed.
    std::filesystem::create_directory(folder / (".d.tmp-" + dead + "-0"));
    std::filesystem::create_symlink(folder / "prefs.json", folder / (".l.tmp-" + dead + "-0"));

    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.removed) expected.push_back(c.name);
    // The result holds bare names, not paths. Both lists are sorted because the order of removal
    // is not part of the contract.
    auto removed = removeInterruptedWrites(folder.path());
    std::sort(removed.begin(), removed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / (".d.tmp-" + dead + "-0")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / (".l.tmp-" + dead + "-0")));
    // A missing folder is no error here, as there is nothing to clear; listFilesByCreationTime
    // throws in that case.
    EXPECT_THAT(removeInterruptedWrites(folder / "missing"), IsEmpty());
}

TEST(CreationTime, IsTheEarlierOfModificationAndStatusChange) {
    TempFolder folder;
    const auto file = folder / "f";
    writeAllTextAtomic(file, "x");

    // The result is in nanoseconds, so the 1'000'000'000 s set here must come back multiplied by
    // kNs.
    setModified(file, 1'000'000'000);  // into the past: the modification is earlier
    EXPECT_EQ(creationTimeUtc(file), 1'000'000'000 * kNs);

    // Into the future: the status change (just now) is earlier.
    const std::int64_t future = 4'000'000'000;
    setModified(file, future);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Read from the file itself, since the moment of the status change cannot be known beforehand.
    // The assertion after it makes sure the modification really is the later of the two.
    const std::int64_t ctime = st.st_ctim.tv_sec * kNs + st.st_ctim.tv_nsec;
    ASSERT_LT(ctime, future * kNs);
    EXPECT_EQ(creationTimeUtc(file), ctime);

    EXPECT_THROW((void)creationTimeUtc(folder / "missing"), std::runtime_error);
}

TEST(ListFilesByCreationTime, OldestFirstRegularFilesOnly) {
    TempFolder folder;
    for (const char* name : {"03.01.2021", "01.01.2021", "02.01.2021"})
        writeAllTextAtomic(folder / name, "0");
    // The times give the order 02, 03, 01, which is neither the order of the names nor that in
    // which the files were written, so neither can pass by accident.
    setModified(folder / "02.01.2021", 1'600'000'000);
    setModified(folder / "03.01.2021", 1'600'000'100);
    setModified(folder / "01.01.2021", 1'600'000'200);
    std::filesystem::create_directories(folder / "Pics");
    writePlain(folder / ".01.01.2021.tmp-77-0", "torn");  // left by a crash mid-write

    const auto files = listFilesByCreationTime(folder.path());
    // Three of five entries: the "Pics" folder and the hidden temporary are left out. The checks
    // below index the list, so a wrong size has to end the test.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "02.01.2021");
    EXPECT_EQ(files[1].name, "03.01.2021");
    EXPECT_EQ(files[2].name, "01.01.2021");
    EXPECT_EQ(files[0].fullPath, folder / "02.01.2021");
    EXPECT_EQ(files[0].creationTimeNs, 1'600'000'000 * kNs);
}

TEST(ListFilesByCreationTime, EqualTimesKeepTheDirectoryOrder) {
    TempFolder folder;
    for (int i = 0; i < 12; ++i) {
        const auto file = folder / ("f" + std::to_string(i));
        writeAllTextAtomic(file, "0");
        // The same past time for all. It is earlier than each file's status change, so the real
        // moments of writing do not break the tie.
        setModified(file, 1'500'000'000);
    }
    // The folder does not change between the two listings, so the plain iteration gives the order
    // that equal times must keep.
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        listed.push_back(entry.path().filename().string());

    std::vector<std::string> names;
    for (const auto& f : listFilesByCreationTime(folder.path())) names.push_back(f.name);
    EXPECT_EQ(names, listed);
}

// Links are listed as the files they name; a link to nothing, and one to a folder, are not files.
TEST(ListFilesByCreationTime, FollowsLinksAndLeavesOutBrokenOnes) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "elsewhere");
    writeAllTextAtomic(folder / "elsewhere" / "day", "0");
    setModified(folder / "elsewhere" / "day", 1'600'000'000);
    std::filesystem::create_symlink(folder / "elsewhere" / "day", folder / "linked");
    std::filesystem::create_symlink(folder / "gone", folder / "broken");
    std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "folder");

    // Of four entries only "linked" counts: "elsewhere" is a folder, "folder" leads to one and
    // "broken" to nothing. It keeps the link's name but takes the time of the file behind it.
    const auto files = listFilesByCreationTime(folder.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "linked");
    EXPECT_EQ(files[0].creationTimeNs, 1'600'000'000 * kNs);
}

TEST(ListFilesByCreationTime, MissingFolderThrows) {
    TempFolder folder;
    EXPECT_THROW((void)listFilesByCreationTime(folder / "Data"), std::runtime_error);
}

}  // namespace
}  // namespace pm::core
