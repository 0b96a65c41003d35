/*
 * Puts bytes on disk so that the target name changes only once everything is written. The
 * constructor claims a temporary name in the target's folder, write() appends to that file, and
 * commit() closes it and renames it over the target. The destructor removes the temporary file
 * unless the rename went through, so a throw at any step needs no other clean-up.
 */
#include "gif/gif_file.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace pm::gif {

namespace {

class StandardGifFile final : public GifFile {
  public:
    explicit StandardGifFile(const std::filesystem::path& target) : target_(target) {
        const std::filesystem::path folder = target.parent_path();
        // Tries suffixes 0 to 1000 in turn; only a taken name leads to another try, while any
        // other error, such as a missing folder, throws at once.
        for (int n = 0; file_ == nullptr; ++n) {
            temp_ = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(n));
            // "x": fails when the name is taken, so nobody else's file is ever written into.
            file_ = std::fopen(temp_.c_str(), "wbx");
            if (file_ == nullptr && (errno != EEXIST || n >= 1000)) {
                throw std::filesystem::filesystem_error(
                    "GIFMaker: cannot create the GIF file", target_,
                    std::error_code(errno, std::generic_category()));
            }
        }
    }
    StandardGifFile(const StandardGifFile&) = delete;
    StandardGifFile& operator=(const StandardGifFile&) = delete;
    ~StandardGifFile() override {
        if (file_ != nullptr) std::fclose(file_);
        if (!committed_) {
            std::error_code ignored;
            std::filesystem::remove(temp_, ignored);
        }
    }

    void write(std::span<const std::uint8_t> bytes) override {
        if (file_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            fail("writing");
    }

    void commit() override {
        if (file_ == nullptr) fail("writing");
        const bool flushed = std::fflush(file_) == 0;
        // Closed even when the flush failed, since file_ is cleared next and the destructor would
        // no longer close it.
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) fail("closing");
        std::filesystem::rename(temp_, target_);
        // Set last: if rename throws, the destructor still removes the temporary file.
        committed_ = true;
    }

  private:
    [[noreturn]] void fail(const char* what) const {
        const int error = errno != 0 ? errno : EIO;
        throw std::filesystem::filesystem_error(
            std::string("GIFMaker: ") + what + " the GIF file failed", target_,
            std::error_code(error, std::generic_category()));
    }

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

}  // namespace

std::unique_ptr<GifFile> openStandardGifFile(const std::filesystem::path& target) {
    return std::make_unique<StandardGifFile>(target);
}

}  // namespace pm::gif
