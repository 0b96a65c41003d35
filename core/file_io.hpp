#pragma once
// Whole-file reads and crash-safe whole-file writes, and the folder listing the app sorts by
// creation time. Every failure throws std::system_error (a std::runtime_error) naming the
// file and the OS error.
//
// Reads open without blocking and take regular files only: a pipe, a device or a socket in a
// file's place (or a link to one) is refused at once, where reading it could hang the app or
// never end. Everything the app creates is for the user alone: folders 0700, files 0600.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pm::core {

inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// The whole file as bytes. A leading UTF-8 byte-order mark is dropped, as text readers do. A file
// of more than `maxBytes` is refused before it is read, with std::errc::file_too_large; a file
// that is not a regular one with notRegularFile() (a folder with std::errc::is_a_directory).
[[nodiscard]] std::string readAllText(const std::filesystem::path& path,
                                      std::size_t maxBytes = kAnySize);
// The file's lines, split at "\n", "\r\n" or a lone "\r", without their line ends. A last line
// without a line end counts; a line end at the very end adds no empty line; an empty file has no
// lines. `maxBytes` as for readAllText.
[[nodiscard]] std::vector<std::string> readAllLines(const std::filesystem::path& path,
                                                    std::size_t maxBytes = kAnySize);

// The file's first line, as readAllLines would give it, reading no further than its line end.
// No value for a file without lines. A first line longer than `maxLength` is not read past that
// length: `whole` is false and `text` holds its first `maxLength` bytes.
struct FirstLine {
    std::string text;
    bool whole = true;
};
[[nodiscard]] std::optional<FirstLine> readFirstLine(const std::filesystem::path& path,
                                                     std::size_t maxLength);
[[nodiscard]] std::vector<std::uint8_t> readAllBytes(const std::filesystem::path& path,
                                                     std::size_t maxBytes = kAnySize);
// Up to `count` bytes from the start of the file (fewer when it is shorter), with the file's size:
// a reader that can judge a file by its header need not read the rest.
struct FileStart {
    std::vector<std::uint8_t> bytes;
    std::uintmax_t fileSize = 0;
};
[[nodiscard]] FileStart readFileStart(const std::filesystem::path& path, std::size_t count);

// The error of a read refused because the file is a pipe, a device or a socket.
[[nodiscard]] std::error_code notRegularFile();

// Replaces the file whole: writes a temporary file in the same folder, flushes it to disk, renames
// it over the target and flushes the folder. A crash leaves the old or the new file, never a torn
// one; on failure the temporary file is removed and the old file stays as it was.
void writeAllTextAtomic(const std::filesystem::path& path, std::string_view text);
void writeAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same replacement for a file written in pieces: the constructor creates the temporary file,
// write() appends to it, commit() flushes it, renames it over the target and flushes the folder.
// Until commit() succeeds nothing is at the target's name that was not there before; the
// destructor removes the temporary file of a writer that was not committed. The rename replaces
// a link or a FIFO at the target's name itself, never what a link points to. Errors throw as
// above. Every temporary of the app is made here: hidden, beside its target, named
// ".<name>.tmp-<pid>-<n>" (the pattern removeInterruptedWrites knows), for the user alone.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::filesystem::path& path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void write(std::span<const std::uint8_t> bytes);
    void commit();

    // The temporary file's path, for a test or a message; writes go through write().
    [[nodiscard]] const std::filesystem::path& temporary() const { return temp_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path folder_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t sentToDisk_ = 0;  // bytes whose writeback was started
};

// Creates `folder` and every missing folder above it with mode 0700 whatever the umask; folders
// that exist keep their mode. Throws when one cannot be made or a file stands in the way.
void createPrivateFolders(const std::filesystem::path& folder);

// Removes from `folder` the temporary files that writes above left behind when the process was
// killed mid-write: regular files named ".<name>.tmp-<pid>-<n>" (or ".<name>.part-<pid>", as
// time-lapses of earlier versions were named) whose process is gone (or is this one, which has no
// write under way when it calls this). Nothing else is touched, not even a file of that pattern
// that a live process may still rename. Returns the names removed; a folder that cannot be listed
// gives none.
std::vector<std::string> removeInterruptedWrites(const std::filesystem::path& folder);

// The reason a file operation failed, without the path, for a message to the user: "permission
// denied" for a refusal by permission bits or file attributes alike, "the disk is full", or the
// system's own text in lower case; what() of anything that is not a system error.
[[nodiscard]] std::string reasonOf(const std::exception& e);

// Nanoseconds since the Unix epoch at which the file came to be, taken as the earlier of its last
// modification and its last status change (the file system keeps no birth time we can rely on).
[[nodiscard]] std::int64_t creationTimeUtc(const std::filesystem::path& path);

struct FileRecord {
    std::string name;
    std::filesystem::path fullPath;
    std::int64_t creationTimeNs = 0;
};

// The folder's regular files, oldest first; files of equal time keep the directory's order. One
// status read per file; a file removed while the folder is listed is left out.
// Names starting with "." are left out: they are the temporary files of an interrupted write.
[[nodiscard]] std::vector<FileRecord> listFilesByCreationTime(const std::filesystem::path& folder);

}  // namespace pm::core
