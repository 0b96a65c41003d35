/*
 * Checks the script reader at three levels: splitting a line into words, reporting the line of a
 * syntax error, and turning a word into a whole number within limits.
 */
#include "app/sim/script.hpp"

#include <gtest/gtest.h>

namespace pm::app::sim {
namespace {

TEST(ScenarioScript, SplitsWordsTextsAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    for (const Case& c : {
             Case{"press Main.onDoPushupsButton", {"press", "Main.onDoPushupsButton"}},
             Case{R"(expect text Main.PushupsText "In\n3...")",
                  {"expect", "text", "Main.PushupsText", "In\n3..."}},
             Case{R"(type F "a \"b\" \\ \t")", {"type", "F", "a \"b\" \\ \t"}},
             Case{"advance 3.35   # to the first count", {"advance", "3.35"}},
             Case{R"(file Data/x "")", {"file", "Data/x", ""}},
             Case{"   # only a comment", {}},
         }) {
        std::vector<std::string> got;
        // Only the text of each word is compared.
        for (const auto& w : splitWords(c.line, 1)) got.push_back(w.text);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

TEST(ScenarioScript, RejectsAnOpenTextAndAnUnknownEscapeWithTheLine) {
    // The first text is never closed, the second uses an escape that does not exist. Both stand
    // after a good line, so the expected 2 also shows that lines count from 1.
    for (const char* bad : {R"(type F "open)", R"(type F "\q")"}) {
        try {
            (void)parseScript(std::string("start\n") + bad + "\n");
            ADD_FAILURE() << bad;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 2) << bad;
        }
    }
}

// A number given where a whole one is needed is checked before it is converted: "prefs int K
// 1e300" once cast 1e300 to int, which is undefined.
TEST(ScenarioScript, WholeNumbersAreCheckedBeforeTheyAreConverted) {
    // Both ends of the 32-bit range pass, and so do 3.0 and 1e3, since the value counts and not
    // the spelling.
    for (const char* ok : {"0", "-2147483648", "2147483647", "3.0", "1e3"})
        EXPECT_NO_THROW((void)intOf({ok}, 1)) << ok;
    // 2147483648 is one above the largest int; nan and inf parse as numbers in many readers but
    // are not whole.
    for (const char* bad : {"1e300", "-1e300", "2147483648", "1.5", "nan", "inf", "x"})
        EXPECT_THROW((void)intOf({bad}, 1), ScriptError) << bad;
    // -1 is whole, so it is the lower limit of 0 that rejects it.
    EXPECT_THROW((void)wholeNumberOf({"-1"}, 1, 0, 10), ScriptError);
}

}  // namespace
}  // namespace pm::app::sim
