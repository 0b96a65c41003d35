#include "core/picture_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "tests/platform/temp_folder.hpp"

namespace pm::core {
namespace {

using ::testing::HasSubstr;

// The first 33 bytes of a PNG of w x h (the reader judges them before any decoder sees a byte).
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) b += static_cast<char>(v >> (8 * i));
    b += std::string("\x08\x06\0\0\0", 5);  // 8 bits, RGBA, no interlace
    b += std::string(4, '\0');              // the checksum is the decoder's to check
    return b;
}

// Before, a photo was read whole (and copied) before its header was looked at: a sparse 4 GB
// file took seconds and gigabytes at every start.
TEST(ReadPngFile, JudgesTheHeaderBeforeReadingTheBody) {
    const struct {
        const char* what;
        std::string start;
        std::uintmax_t size;  // the file is padded with zero bytes (sparse) to this size
        const char* refusal;  // nullptr: read whole
    } cases[] = {
        {"a camera frame", pngHeader(1280, 720), 2u << 20, nullptr},
        {"4 GB behind a small header", pngHeader(2, 2), std::uintmax_t{4} << 30, "more than"},
        {"a header asking for a billion pixels", pngHeader(16384, 16384), 1000, "16384 x 16384"},
        {"40 megapixels and more", pngHeader(8000, 6000), 1000, "8000 x 6000"},
        {"a sparse file of zeros", "", std::uintmax_t{4} << 30, "does not start as a PNG"},
        {"a GIF", "GIF89a", 100, "does not start as a PNG"},
        {"cut inside the header", pngHeader(2, 2).substr(0, 20), 20, "does not start as a PNG"},
    };
    platform::test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder / "photo.png";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.start;
        std::filesystem::resize_file(file, c.size);
        const auto start = std::chrono::steady_clock::now();
        if (!c.refusal) {
            EXPECT_EQ(readPngFile(file).size(), c.size);
            continue;
        }
        try {
            (void)readPngFile(file);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("cannot decode PNG"));
            EXPECT_THAT(e.what(), HasSubstr(c.refusal));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
}

}  // namespace
}  // namespace pm::core
