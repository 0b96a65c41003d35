/*
 * Checks the checksum, the archive round trip, the rule for entry names and the refusal of damaged
 * archives. The refusal cases start from one good archive and patch single bytes at offsets fixed
 * by the zip format, then look for the reason in the error's message. The offsets hold only while
 * the records carry no extra fields or comments and the first name stays 15 bytes long.
 */
#include "core/zip_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/crc32.hpp"

namespace pm::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Two entries whose names are the same length as the unsafe ones the tests patch in.
const std::vector<ZipEntry> kEntries = {
    {"Data/05.03.2021", bytesOf("35\n25;07:05PM\n10;07:07PM\n")},
    {"xx/yy", bytesOf("")},
};

// Every occurrence of `from` (in the local header and the directory) replaced by `to`.
Bytes patched(Bytes zip, std::string_view from, std::string_view to) {
    // The loop has no step of its own: copy returns the position after the replacement, where the
    // next search starts. The two texts must be equally long, or the copy would overwrite
    // neighbouring bytes and the recorded lengths would no longer fit.
    for (auto it = zip.begin();
         (it = std::search(it, zip.end(), from.begin(), from.end())) != zip.end();)
        it = std::copy(to.begin(), to.end(), it);
    return zip;
}

// The first directory record's offset.
std::size_t centralStart(const Bytes& zip) {
    // The end record is 22 bytes when the archive has no comment, and its little-endian directory
    // offset starts at byte 16. The three low bytes read here are enough for archives below 16
    // MiB.
    const std::size_t end = zip.size() - 22;
    return static_cast<std::size_t>(zip[end + 16]) |
           (static_cast<std::size_t>(zip[end + 17]) << 8) |
           (static_cast<std::size_t>(zip[end + 18]) << 16);
}

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytesOf("")), 0u);
    // In pieces as in one.
    EXPECT_EQ(crc32(bytesOf("6789"), crc32(bytesOf("12345"))), 0xCBF43926u);
}

TEST(Zip, WhatIsWrittenReadsBackEntryForEntry) {
    // The empty list checks that an archive without entries is valid too.
    for (const auto& entries : {std::vector<ZipEntry>{}, kEntries}) {
        const auto read = readZip(writeZip(entries));
        // This must stop the test on a mismatch, since the loop indexes both lists by one count.
        ASSERT_EQ(read.size(), entries.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].name, entries[i].name);
            EXPECT_EQ(read[i].data, entries[i].data);
        }
    }
}

TEST(Zip, SafeNamesStayInsideTheFolder) {
    // Dots are refused only as a whole path part: "c..d" is an ordinary name, while "Data/.." is
    // not.
    for (const char* good : {"prefs.txt", "Data/05.03.2021", "Pics/05.03.2021.png", "a.b/c..d"})
        EXPECT_TRUE(isSafeEntryName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "Data/../../x", "Data/..", "./x", "a//b",
                            "Data/", "C:x", "a\\b", "a\nb"})
        EXPECT_FALSE(isSafeEntryName(bad)) << bad;
    // The writer applies the same name rule as the reader and also refuses a name used twice.
    EXPECT_THROW((void)writeZip({{"../x", {}}}), ZipError);
    EXPECT_THROW((void)writeZip({{"a", {}}, {"a", {}}}), ZipError);
}

TEST(Zip, RefusesEveryDamagedTruncatedOrForeignFileWithItsReason) {
    const Bytes good = writeZip(kEntries);
    const std::size_t central = centralStart(good);
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        const char* reason;
        ZipLimits limits{};
    };
    // Cutting 30 bytes removes the 22-byte end record and 8 bytes of the directory; keeping 40
    // leaves the 30-byte local header and 10 bytes of the name. The limit rows use the undamaged
    // archive, whose 2 entries exceed 1 and whose first entry of 25 bytes exceeds both 10 and 20.
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }, "not a zip file"},
        {"a PNG",
         [] {
             return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',
                          'H',  'D', 'R', 0,   0,    0,    1,    0,    0, 0, 1, 8,  2};
         },
         "not a zip file"},
        {"text", [] { return bytesOf(std::string(100, 'x')); }, "not a zip file"},
        {"cut in its directory", [&] { return Bytes(good.begin(), good.end() - 30); }, "truncated"},
        {"cut in the first entry", [&] { return Bytes(good.begin(), good.begin() + 40); },
         "truncated"},
        {"a byte of data changed",
         [&] {
             Bytes b = good;
             b[30 + 15] ^= 0x01;  // the first byte after the first local header and its name
             return b;
         },
         "checksum of 'Data/05.03.2021'"},
        {"a name leading out", [&] { return patched(good, "xx/yy", "../yy"); },
         "would lead outside"},
        {"an absolute name", [&] { return patched(good, "xx/yy", "/x/yy"); }, "would lead outside"},
        {"a link",
         [&] {
             Bytes b = good;
             // A directory record is 46 bytes plus its name, so the second starts at central + 61.
             // Bytes 40 and 41 in it are the upper half of the external attributes, where the Unix
             // mode is kept; 0xA1A1 is octal 0120641.
             b[central + 46 + 15 + 40] = 0xA1;  // the second record's mode: 0120641, a link
             b[central + 46 + 15 + 41] = 0xA1;
             return b;
         },
         "is a link"},
        {"compressed",
         [&] {
             Bytes b = good;
             // Byte 10 of a directory record is the low byte of the compression method; the local
             // header still says stored.
             b[central + 10] = 8;  // deflate
             return b;
         },
         "is compressed"},
        {"the directory pointing past the file",
         [&] {
             Bytes b = good;
             // Byte 19 of the end record is the top byte of the directory offset, so 0x7f moves it
             // to about 2 GB, far past the end.
             b[b.size() - 22 + 19] = 0x7f;
             return b;
         },
         "lies outside"},
        {"too many entries", [&] { return good; }, "more than 1 entries", {.maxEntries = 1}},
        {"an entry too large", [&] { return good; }, "larger than", {.maxEntryBytes = 10}},
        {"too large in all", [&] { return good; }, "in all", {.maxTotalBytes = 20}},
    };
    for (const auto& c : cases) {
        // A plain EXPECT_THROW would not show which check refused the file, so the message is
        // caught and searched for the reason.
        try {
            (void)readZip(c.make(), c.limits);
            ADD_FAILURE() << c.what << ": read";
        } catch (const ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // Every truncation is refused, never read as a shorter archive.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW((void)readZip(std::span(good).first(n)), ZipError) << n;
}

}  // namespace
}  // namespace pm::core
