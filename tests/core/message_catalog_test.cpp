/*
 * Tests reading translations from compiled gettext catalogs and choosing which catalogs to try.
 * moFile builds a catalog in memory, which MessageCatalog::fromMo parses and which the tests then
 * query for single texts and plural forms. The plural form comes from the rule in the catalog's
 * header, and PluralRule is also tested alone on its arithmetic and on malformed input. Damaged
 * catalogs have to fail with a telling reason. The last test turns locale settings into an ordered
 * list of catalog names.
 */
#include "core/message_catalog.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/language.hpp"

namespace pm::core {
namespace {

// Writes a little-endian .mo file as msgfmt lays it out: header, the two tables, then the texts.
std::string moFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header takes 28 bytes, and each table has one 8-byte row per text. With two entries the
    // translations start at 28 + 16 = 44 and the texts at 60.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t textAt = translations + 8 * n;
    // Starting from zeros leaves the format revision and the hash table fields at 0, so the
    // catalog has no hash table.
    std::string out(textAt, '\0');
    const auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, 0x950412de);
    put(8, n);
    put(12, originals);
    put(16, translations);
    std::string texts;
    // Entries are written in the order given, without sorting. The .mo format wants the originals
    // in ascending order, and the lists passed in below follow it.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string* both[2] = {&entries[i].first, &entries[i].second};
        for (int t = 0; t < 2; ++t) {
            // Each row holds a length, which leaves out the closing NUL, and then an offset
            // counted from the start of the file.
            put((t == 0 ? originals : translations) + 8 * i,
                static_cast<std::uint32_t>(both[t]->size()));
            put((t == 0 ? originals : translations) + 8 * i + 4,
                textAt + static_cast<std::uint32_t>(texts.size()));
            texts += *both[t];
            texts += '\0';
        }
    }
    return out + texts;
}

const std::string kGermanHeader =
    "Language: de\nContent-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != "
    "1);\n";

// An empty translation counts as missing, so the key is shown and not a blank. A catalog that was
// never loaded returns each key in the same way.
TEST(MessageCatalog, TranslatesKnownTextsAndShowsTheEnglishKeyOtherwise) {
    const auto cat =
        MessageCatalog::fromMo(moFile({{"", kGermanHeader},
                                       {"Back", "Zurück"},
                                       {"Line one\nLine two", "Zeile eins\nZeile zwei"},
                                       {"Untranslated", ""}}));
    EXPECT_EQ(cat.language(), "de");
    EXPECT_EQ(cat.text("Back"), "Zurück");
    EXPECT_EQ(cat.text("Line one\nLine two"), "Zeile eins\nZeile zwei");
    EXPECT_EQ(cat.text("Untranslated"), "Untranslated");
    EXPECT_EQ(cat.text("Never seen"), "Never seen");
    EXPECT_EQ(MessageCatalog().text("Back"), "Back");
}

TEST(MessageCatalog, PluralFormsFollowTheCatalogsRule) {
    // Three forms, as a language with a separate form for 2-4 has them.
    const std::string header =
        "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
        "n%100>=20) ? 1 : 2);\n";
    // The lengths are given because the texts contain NULs, at which a plain literal would end.
    // Singular and plural form one original of 7 + 1 + 8 = 16 bytes, and the three translated
    // forms are joined likewise.
    const auto cat = MessageCatalog::fromMo(
        moFile({{"", header}, {std::string("{n} day\0{n} days", 16), std::string("A\0B\0C", 5)}}));
    const std::string one = "{n} day", many = "{n} days";
    // For 22 the last digit is 2 and 22 % 100 is at least 20, so form 1 is chosen. 12 and 112 both
    // leave 12, which is neither below 10 nor at least 20, so they take form 2.
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {1, "A"},  {2, "B"},  {4, "B"}, {5, "C"},  {11, "C"},
        {12, "C"}, {22, "B"}, {0, "C"}, {112, "C"}};
    for (const auto& [n, form] : cases) EXPECT_EQ(cat.plural(one, many, n), form) << n;
    // Without an entry the English pair is used, with the singular for 1.
    EXPECT_EQ(cat.plural("{n} week", "{n} weeks", 1), "{n} week");
    EXPECT_EQ(cat.plural("{n} week", "{n} weeks", 3), "{n} weeks");
}

// The rule returns n itself. For 1 that is the second form, while 7 lies past the two forms there
// are and gives the first.
TEST(MessageCatalog, AFormTheRuleNamesPastTheCountFallsBackToTheFirst) {
    const auto cat =
        MessageCatalog::fromMo(moFile({{"", "Plural-Forms: nplurals=2; plural=n;\n"},
                                       {std::string("a\0b", 3), std::string("X\0Y", 3)}}));
    EXPECT_EQ(cat.plural("a", "b", 1), "Y");
    EXPECT_EQ(cat.plural("a", "b", 7), "X");
}

TEST(MessageCatalog, RefusesDamagedCatalogsWithTheReason) {
    const std::string good = moFile({{"", kGermanHeader}, {"Back", "Zurück"}});
    auto offsetPastEnd = good;
    const std::uint32_t far = 1u << 30;
    // The offset sits at byte 40: 28 for the header, 8 for the first row and 4 for the second
    // row's length.
    std::memcpy(offsetPastEnd.data() + 28 + 8 + 4, &far, 4);  // the second original's offset
    auto countTooLarge = good;
    // Eight bytes per row times this count no longer fits 32 bits, so a size check has to work in
    // a wider type or divide.
    const std::uint32_t many = 0x7fffffff;
    std::memcpy(countTooLarge.data() + 8, &many, 4);
    auto noNul = good;
    // The last byte is the NUL that closes the final text, and a text without it is refused.
    noNul.back() = 'x';
    // Cutting at 40 bytes keeps the header whole but ends inside the first table. The oversized
    // case is all zeros and would also lack the magic number, so its expected reason shows that
    // size is checked first.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "too short"},
        {"hello world, this is not a catalog at all", "not a compiled message catalog"},
        {good.substr(0, 40), "outside the file"},
        {offsetPastEnd, "outside the file"},
        {countTooLarge, "more texts than it holds"},
        {noNul, "outside the file"},
        {moFile({{"", "Plural-Forms: nplurals=2; plural=n ? ;\n"}}), "plural rule"},
        {moFile({{"", "Plural-Forms: nplurals=9; plural=n;\n"}}), "1 to 6"},
        {moFile({{"", "Plural-Forms: plural=n;\n"}}), "plural forms cannot be read"},
        {std::string(MessageCatalog::kMaxBytes + 1, '\0'), "larger than any"},
    };
    for (const auto& [bytes, why] : cases) {
        try {
            (void)MessageCatalog::fromMo(bytes);
            ADD_FAILURE() << "accepted: " << why;
        } catch (const CatalogError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST(PluralRule, EvaluatesGettextsExpressions) {
    // Comparisons and ! give 1 or 0, and dividing by zero gives 0. For n = 10 the rule with && and
    // || is 1 only if && binds tighter. For n = 4, 4 - 2 + 3 = 5 tests both precedence and working
    // from left to right.
    const std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>> cases = {
        {"n != 1", 1, 0},
        {"n != 1", 0, 1},
        {"n>1", 1, 0},
        {"n>1", 2, 1},
        {"0", 5, 0},
        {"!n", 0, 1},
        {"n%3", 7, 1},
        {"n/0", 7, 0},  // a rule dividing by zero must not crash the app
        {"n%0", 7, 0},
        {"(n==0) ? 0 : n==1 ? 1 : 2", 0, 0},
        {"(n==0) ? 0 : n==1 ? 1 : 2", 1, 1},
        {"(n==0) ? 0 : n==1 ? 1 : 2", 9, 2},
        {"n <= 2 && n >= 1 || n == 10", 10, 1},
        {"n<=2&&n>=1||n==10", 3, 0},
        {"n - 1 * 2 + 3", 4, 5},
    };
    for (const auto& [expr, n, want] : cases)
        EXPECT_EQ(PluralRule(expr)(n), want) << expr << " n=" << n;
}

// A count is shown formatted by the culture before its plural form is chosen: "1.000" is many,
// not one thousandth.
TEST(CountShownIn, ReadsTheDigitsOfANumberAsTheCultureShowsIt) {
    // Only the digits count, so separators and the sign drop out and -1 reads as 1. The twenty
    // nines would not fit 64 bits, and the result stops at a million million.
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"1", 1},        {"0", 0},        {"-1", 1}, {"1.000", 1000},
        {"1,000", 1000}, {"1 000", 1000}, {"", 0},   {"99999999999999999999", 1'000'000'000'000},
    };
    for (const auto& [shown, want] : cases) EXPECT_EQ(countShownIn(shown), want) << shown;
}

TEST(PluralRule, RefusesWhatIsNotARule) {
    // Besides broken syntax, a number of 14 digits is refused, and so are the two rules with
    // hundreds of nested parentheses or negations.
    const std::vector<std::string> bad = {"",
                                          "m == 1",
                                          "n ==",
                                          "(n",
                                          "n ? 1",
                                          "n = 1",
                                          "n; rm -rf",
                                          "99999999999999 > n",
                                          std::string(500, '(') + "n" + std::string(500, ')'),
                                          std::string(400, '!') + "n"};
    for (const std::string& expr : bad)
        EXPECT_THROW(PluralRule{expr}, CatalogError) << expr.substr(0, 40);
}

TEST(CatalogCandidates, FollowTheEnvironmentAsGettextReadsIt) {
    using V = std::vector<std::string>;
    struct Case {
        LocaleEnvironment env;
        V want;
    };
    // The four values are LANGUAGE, LC_ALL, LC_MESSAGES and LANG. The first one set among the last
    // three decides the locale, and LANGUAGE puts its own list in front. Each name loses its
    // encoding or modifier and is followed by its bare language, so de_AT@euro gives de_AT and de.
    // The last case shows that a name is not listed twice.
    const std::vector<Case> cases = {
        {{"", "", "", "de_DE.UTF-8"}, V{"de_DE", "de"}},
        {{"", "", "fr_FR.UTF-8", "de_DE.UTF-8"}, V{"fr_FR", "fr"}},
        {{"", "de_AT@euro", "fr_FR", "en_US"}, V{"de_AT", "de"}},
        {{"fr:de", "", "", "en_US.UTF-8"}, V{"fr", "de", "en_US", "en"}},
        {{"fr:de", "C", "", "de_DE"}, V{}},  // LANGUAGE counts only with a real locale
        {{"", "", "", "POSIX"}, V{}},
        {{"", "", "", "C.UTF-8"}, V{}},
        {{"", "", "", ""}, V{}},
        {{"de_DE:de", "", "", "de_DE.UTF-8"}, V{"de_DE", "de"}},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogCandidates(c.env), c.want) << c.env.lang;
    // A plain name is normalised too: the hyphen becomes an underscore and the region is put in
    // capitals. Text that is not shaped like a locale gives no candidates, so a path such as the
    // one below never becomes a catalog name.
    EXPECT_EQ(catalogCandidates("de-DE"), (V{"de_DE", "de"}));
    EXPECT_EQ(catalogCandidates("pt_br.UTF-8"), (V{"pt_BR", "pt"}));
    EXPECT_EQ(catalogCandidates("../../etc"), V{});
    EXPECT_EQ(catalogCandidates("x"), V{});
}

}  // namespace
}  // namespace pm::core
