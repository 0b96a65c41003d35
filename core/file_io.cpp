#include "core/file_io.hpp"

// POSIX calls are kept to this one file: the standard library cannot flush a file or a folder to
// disk, nor tell a file's status-change time.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace pm::core {
namespace {

// A system_error, so a caller can tell the user the reason without the path.
[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(),
                            std::string(what) + " '" + path.string() + "'");
}

// Closes the descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] int release() { return std::exchange(fd_, -1); }
    // Closes now and reports the error, since close can be where a delayed write fails.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

[[noreturn]] void failTooLarge(const std::filesystem::path& path, std::uintmax_t size,
                               std::size_t maxBytes) {
    throw std::system_error(std::make_error_code(std::errc::file_too_large),
                            "will not read '" + path.string() + "' of " + std::to_string(size) +
                                " bytes (at most " + std::to_string(maxBytes) + ")");
}

class FileErrorCategory final : public std::error_category {
  public:
    [[nodiscard]] const char* name() const noexcept override { return "pressmark file"; }
    [[nodiscard]] std::string message(int) const override {
        return "not a regular file (a pipe, a device or a socket)";
    }
};

// An open descriptor of a regular file, with its status in `st`. O_NONBLOCK keeps open() from
// waiting for a writer when a FIFO stands in the file's place; it changes nothing for a regular
// file, so it stays on.
int openForReading(const std::filesystem::path& path, struct stat& st) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) fail("cannot open", path, errno);
    if (::fstat(fd.get(), &st) != 0) fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) fail("cannot read", path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw std::system_error(notRegularFile(), "cannot read '" + path.string() + "'");
    return fd.release();
}

// Up to `size` bytes into `buffer`; 0 at the end of the file.
std::size_t readSome(const Fd& fd, char* buffer, std::size_t size,
                     const std::filesystem::path& path) {
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail("cannot read", path, errno);
    }
}

std::uintmax_t sizeOf(const struct stat& st) {
    return static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
}

// The size is checked before anything is read, so a huge or sparse file costs nothing; the
// reading stops at the limit all the same, as the file may grow while it is read.
std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    struct stat st {};
    const Fd fd(openForReading(path, st));
    const std::uintmax_t size = sizeOf(st);
    if (size > maxBytes) failTooLarge(path, size, maxBytes);
    std::string data;
    data.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    while (const std::size_t n = readSome(fd, buffer, sizeof buffer, path)) {
        if (data.size() + n > maxBytes) failTooLarge(path, data.size() + n, maxBytes);
        data.append(buffer, n);
    }
    return data;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

void writeAll(int fd, const char* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", path, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void syncFolder(const std::filesystem::path& folder, const std::filesystem::path& target) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) fail("cannot flush the folder of", target, errno);
    // Some file systems cannot flush a folder at all; the rename is as durable as they allow.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        fail("cannot flush the folder of", target, errno);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A new temporary beside `path`, open for writing. O_EXCL picks a name nobody holds, even one
// left behind by a crashed run, and never opens through a link of that name.
Fd createTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    if (path.filename().empty()) fail("cannot write", path, EISDIR);
    const std::string stem = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid());
    for (int counter = 0;; ++counter) {
        temp = folderOf(path) / (stem + "-" + std::to_string(counter));
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() >= 0) {
            // The umask may have taken bits the owner needs; photos are for the user alone.
            ::fchmod(fd.get(), 0600);
            return fd;
        }
        if (errno != EEXIST || counter >= 1000) fail("cannot write", path, errno);
    }
}

void writeAtomic(const std::filesystem::path& path, const char* data, std::size_t size) {
    AtomicFileWriter file(path);
    file.write(std::span(reinterpret_cast<const std::uint8_t*>(data), size));
    file.commit();
}

std::int64_t toNanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 +
           static_cast<std::int64_t>(t.tv_nsec);
}

}  // namespace

std::string reasonOf(const std::exception& e) {
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    if (!system) return e.what();
    const std::error_condition reason = system->code().default_error_condition();
    if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted)
        return "permission denied";
    if (reason == std::errc::no_space_on_device) return "the disk is full";
    std::string text = system->code().message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string readAllText(const std::filesystem::path& path, std::size_t maxBytes) {
    std::string data = readFile(path, maxBytes);
    data.erase(0, data.size() - withoutByteOrderMark(data).size());
    return data;
}

std::vector<std::string> readAllLines(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string data = readAllText(path, maxBytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(data, start, i - start);
            i += (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2u : 1u;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < data.size()) lines.emplace_back(data, start);
    return lines;
}

std::optional<FirstLine> readFirstLine(const std::filesystem::path& path, std::size_t maxLength) {
    struct stat st {};
    const Fd fd(openForReading(path, st));
    // Enough for a byte-order mark, the line and the first byte past it.
    const std::size_t wanted = maxLength > kAnySize - 4 ? kAnySize : maxLength + 4;
    std::string data;
    bool atEnd = false;
    char buffer[256];
    while (data.size() < wanted) {
        const std::size_t n =
            readSome(fd, buffer, std::min(sizeof buffer, wanted - data.size()), path);
        if (n == 0) {
            atEnd = true;
            break;
        }
        const std::size_t from = data.size();
        data.append(buffer, n);
        if (data.find_first_of("\r\n", from) != std::string::npos) break;
    }
    const std::string_view text = withoutByteOrderMark(data);
    if (text.empty()) return std::nullopt;
    const std::size_t end = text.find_first_of("\r\n");
    const std::size_t length = end != std::string_view::npos ? end : text.size();
    const bool complete = end != std::string_view::npos || atEnd;
    if (complete && length <= maxLength)
        return FirstLine{std::string(text.substr(0, length)), true};
    return FirstLine{std::string(text.substr(0, std::min(length, maxLength))), false};
}

std::vector<std::uint8_t> readAllBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string data = readFile(path, maxBytes);
    return {data.begin(), data.end()};
}

FileStart readFileStart(const std::filesystem::path& path, std::size_t count) {
    struct stat st {};
    const Fd fd(openForReading(path, st));
    FileStart start;
    start.fileSize = sizeOf(st);
    start.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(count, start.fileSize)));
    std::size_t used = 0;
    while (used < start.bytes.size()) {
        const std::size_t n = readSome(fd, reinterpret_cast<char*>(start.bytes.data()) + used,
                                       start.bytes.size() - used, path);
        if (n == 0) break;
        used += n;
    }
    start.bytes.resize(used);
    return start;
}

std::error_code notRegularFile() {
    static const FileErrorCategory category;
    return {1, category};
}

void writeAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    writeAtomic(path, text.data(), text.size());
}

void writeAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Reading bytes as chars is allowed by the aliasing rules.
    writeAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path)
    : path_(path), folder_(folderOf(path)) {
    fd_ = createTemporary(path, temp_).release();
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
}

void AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) fail("cannot write", path_, EBADF);
    writeAll(fd_, reinterpret_cast<const char*>(bytes.data()), bytes.size(), path_);
    written_ += bytes.size();
#ifdef __linux__
    // A large file is sent to the disk as it grows, without waiting for it, so that the flush
    // in commit() has little left to do: a time-lapse of years would otherwise stall there.
    constexpr std::uint64_t kWritebackPiece = 8u << 20;
    if (written_ - sentToDisk_ >= kWritebackPiece) {
        (void)::sync_file_range(fd_, static_cast<off_t>(sentToDisk_),
                                static_cast<off_t>(written_ - sentToDisk_), SYNC_FILE_RANGE_WRITE);
        sentToDisk_ = written_;
    }
#endif
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) fail("cannot write", path_, EBADF);
    if (::fsync(fd_) != 0) fail("cannot flush", path_, errno);
    Fd fd(std::exchange(fd_, -1));
    if (const int error = fd.close(); error != 0) fail("cannot write", path_, error);
    if (::rename(temp_.c_str(), path_.c_str()) != 0) fail("cannot replace", path_, errno);
    committed_ = true;
    syncFolder(folder_, path_);
}

void createPrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path path;
    for (const auto& part : folder) {
        path /= part;
        if (part.empty() || part == path.root_path() || part == "." || part == "..") continue;
        if (::mkdir(path.c_str(), 0700) == 0) {
            // mkdir takes the umask off; a folder the owner cannot enter is of no use.
            ::chmod(path.c_str(), 0700);
            continue;
        }
        const int error = errno;
        struct stat st {};
        if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        fail("cannot create the folder", path, error == EEXIST ? ENOTDIR : error);
    }
}

namespace {

// The pid in ".<name>.tmp-<pid>-<n>" or ".<name>.part-<pid>", or 0 when the name is of neither
// pattern.
pid_t writerOf(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return 0;
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 10 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto toPid = [](std::string_view s) -> pid_t {
        const long long value = std::stoll(std::string(s));
        return value > 0 && value <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(value)
                                                                       : 0;
    };
    constexpr std::string_view kPart = ".part-";
    if (const std::size_t part = name.rfind(kPart); part != std::string_view::npos && part >= 2) {
        const std::string_view pid = name.substr(part + kPart.size());
        if (digits(pid)) return toPid(pid);
    }
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    if (!digits(name.substr(dash + 1))) return 0;
    const std::size_t tmp = name.rfind(".tmp-", dash);
    if (tmp == std::string_view::npos || tmp < 2) return 0;
    const std::string_view pid = name.substr(tmp + 5, dash - tmp - 5);
    return digits(pid) ? toPid(pid) : 0;
}

}  // namespace

std::vector<std::string> removeInterruptedWrites(const std::filesystem::path& folder) {
    std::vector<std::string> removed;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return removed;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        const pid_t pid = writerOf(name);
        if (pid == 0) continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
        // kill(pid, 0) fails with ESRCH only when no such process exists.
        if (pid != ::getpid() && !(::kill(pid, 0) != 0 && errno == ESRCH)) continue;
        if (::unlink(entry.path().c_str()) == 0) removed.push_back(name);
    }
    return removed;
}

std::int64_t creationTimeUtc(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail("cannot read the times of", path, errno);
    return std::min(toNanoseconds(st.st_mtim), toNanoseconds(st.st_ctim));
}

std::vector<FileRecord> listFilesByCreationTime(const std::filesystem::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) fail("cannot list", folder, errno);
    std::vector<FileRecord> files;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) fail("cannot list", folder, errno);
            break;
        }
        const std::string_view name = entry->d_name;
        // Hidden names are the temporaries of writes a crash interrupted, never the app's files.
        if (name.empty() || name.front() == '.') continue;
        // One status read gives both the kind and the times; symbolic links are followed.
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0) {
            if (errno == ENOENT) continue;  // gone since the folder was read, or a broken link
            fail("cannot read the times of", folder / name, errno);
        }
        if (!S_ISREG(st.st_mode)) continue;
        files.push_back({std::string(name), folder / name,
                         std::min(toNanoseconds(st.st_mtim), toNanoseconds(st.st_ctim))});
    }
    std::stable_sort(files.begin(), files.end(), [](const FileRecord& a, const FileRecord& b) {
        return a.creationTimeNs < b.creationTimeNs;
    });
    return files;
}

}  // namespace pm::core
