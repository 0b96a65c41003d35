/*
 * Checks how raw bytes are quoted for messages: control and invalid bytes are escaped, valid UTF-8
 * stays, and long texts are cut.
 */
#include "core/text_excerpt.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pm::core {
namespace {

TEST(QuotedExcerpt, KeepsMessagesShortAndPrintable) {
    const struct {
        std::string text;
        // Counts bytes of the source, not of the escaped result. With 3, "ab" plus a two-byte
        // letter stops after "ab", since the third byte would split the letter.
        std::size_t max;
        std::string quoted;
    } cases[] = {
        {"3O", 80, "'3O'"},
        {"", 80, "''"},
        {"it's a\\b", 80, "'it\\'s a\\\\b'"},
        {std::string("a\0b\n\x7f", 5), 80, "'a\\x00b\\x0a\\x7f'"},
        {"\xff\xfe" "1", 80, "'\\xff\\xfe1'"},              // not UTF-8
        {"\xc3\xa9t\xc3\xa9", 80, "'\xc3\xa9t\xc3\xa9'"},   // UTF-8 stays as it is
        {"\xe2\x80", 80, "'\\xe2\\x80'"},                     // a sequence cut short
        {"\xed\xa0\x80", 80, "'\\xed\\xa0\\x80'"},            // a surrogate
        {"abcdef", 4, "'abcd'... (6 bytes)"},
        {"ab\xc3\xa9z", 3, "'ab'... (5 bytes)"},  // never cuts inside a character
    };
    for (const auto& c : cases) EXPECT_EQ(quotedExcerpt(c.text, c.max), c.quoted) << c.quoted;
}

TEST(QuotedExcerpt, AHugeLineGivesAShortMessage) {
    const std::string line(10'000'000, '7');
    // Uses the default limit; the count in brackets is still the full length.
    const std::string q = quotedExcerpt(line);
    EXPECT_EQ(q, "'" + std::string(kExcerptBytes, '7') + "'... (10000000 bytes)");
}

}  // namespace
}  // namespace pm::core
