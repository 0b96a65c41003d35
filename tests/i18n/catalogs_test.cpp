// The built-in catalogs as the app reads them: each one loads, and every translation keeps the
// placeholders and line breaks of its English text, so no filled-in value or layout is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/texts/built_in_catalogs.hpp"
#include "app/texts/user_language.hpp"
#include "core/message_catalog.hpp"

namespace pm::app {
namespace {

// Splits the PRESSMARK_LINGUAS string at its commas: "de,fr" gives {"de", "fr"}. Names are not
// trimmed, so a space after a comma would become part of the name.
std::vector<std::string> languages() {
    std::vector<std::string> out;
    std::stringstream in(PRESSMARK_LINGUAS);
    for (std::string name; std::getline(in, name, ',');) out.push_back(name);
    return out;
}

// Collects the "{...}" parts, braces included. A multiset ignores order but keeps repeats: "{1} of
// {0}" matches "{0} of {1}", while losing one of two "{0}" shows up.
std::multiset<std::string> placeholders(const std::string& s) {
    std::multiset<std::string> out;
    for (std::size_t at = s.find('{'); at != std::string::npos; at = s.find('{', at + 1)) {
        const std::size_t end = s.find('}', at);
        // With no '}' after this brace there is none after a later one either, so the scan can
        // end.
        if (end == std::string::npos) break;
        out.insert(s.substr(at, end - at + 1));
    }
    return out;
}

long lineBreaks(const std::string& s) {
    return std::count(s.begin(), s.end(), '\n');
}

TEST(BuiltInCatalogs, EveryLanguageLoads) {
    for (const auto& lang : languages()) {
        const auto bytes = builtInCatalog(lang);
        // Has to stop the test here, as the next line dereferences the result.
        ASSERT_TRUE(bytes) << lang;
        const auto cat = core::MessageCatalog::fromMo(*bytes);
        EXPECT_EQ(cat.language(), lang);
        EXPECT_GT(cat.size(), 0u) << lang;
        // For "de" the list is {"de_XX", "de"}: a made-up region in front must still lead to "de".
        EXPECT_EQ(chooseCatalog({lang + "_XX", lang}).name, lang);
    }
    EXPECT_FALSE(builtInCatalog("xx"));
    // English first means the texts as written, whatever follows.
    EXPECT_EQ(chooseCatalog({"en_GB", "de"}).name, "");
    EXPECT_EQ(chooseCatalog({"xx", "de"}).name, "de");
}

TEST(BuiltInCatalogs, TranslationsKeepPlaceholdersAndLineBreaks) {
    for (const auto& lang : languages()) {
        const auto cat = core::MessageCatalog::fromMo(*builtInCatalog(lang));
        for (const auto& [english, text] : cat.texts()) {
            EXPECT_EQ(placeholders(text), placeholders(english)) << lang << ": " << english;
            EXPECT_EQ(lineBreaks(text), lineBreaks(english)) << lang << ": " << english;
        }
        for (const auto& [singular, forms] : cat.plurals()) {
            // Forms are held against the English plural, not the singular, which may spell out its
            // number and have no placeholder. at() throws if a singular has no English plural.
            const std::string& plural = cat.englishPlurals().at(singular);
            for (const auto& form : forms) {
                EXPECT_EQ(placeholders(form), placeholders(plural)) << lang << ": " << plural;
                EXPECT_EQ(lineBreaks(form), lineBreaks(plural)) << lang << ": " << plural;
            }
        }
    }
}

}  // namespace
}  // namespace pm::app
