#include "platform/web/page_text.hpp"

#include <gtest/gtest.h>

namespace pm::platform::web {
namespace {

// The browser's services fill what they say from the outside (a file's name, a browser's reason):
// a value is put in as it stands, even one that looks like another field's place.
TEST(PageText, FillsEveryFieldOnceAndLeavesTheValuesAsTheyAre) {
    EXPECT_EQ(
        filledIn("Downloaded {name}. Text: {text}", {{"name", "a{text}.zip"}, {"text", "hi"}}),
        "Downloaded a{text}.zip. Text: hi");
    EXPECT_EQ(filledIn("Could not share ({reason})", {}), "Could not share ({reason})");
}

}  // namespace
}  // namespace pm::platform::web
