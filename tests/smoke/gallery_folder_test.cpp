// Where the desktop program puts saved pictures: the pictures folder the user's xdg-user-dirs
// configuration names, read without a shell.
#include <gtest/gtest.h>

#include "app/desktop/desktop_options.hpp"

namespace {

namespace fs = std::filesystem;
using pm::app::desktop::picturesDirFromUserDirs;
using namespace std::string_view_literals;

// Each case runs the parser on a text with /home/ana as the home folder. An expected path must
// match exactly as a string, so "$HOME/a/../b" has to come back as /home/ana/b, with the dots
// already resolved.
TEST(GalleryFolderTest, ReadsThePicturesFolderOfTheUserDirsFile) {
    struct Case {
        const char* what;
        // A string_view, so that the cases with a NUL byte keep their full length through the sv
        // suffix; a plain literal would be cut at the NUL and test a shorter text.
        std::string_view text;
        const char* expected;  // nullptr: the file names none that may be used
    };
    const Case cases[] = {
        {"the file as xdg-user-dirs-update writes it",
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ana/Bilder"},
        {"an absolute path", "XDG_PICTURES_DIR=\"/media/photos\"\n", "/media/photos"},
        {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ana"},
        {"escaped quote and space kept as characters",
         "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\r\n", "/home/ana/My \"Pics\""},
        {"the last assignment wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         "/home/ana/B"},
        {"a later line in a bad form leaves the earlier one",
         "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"relative\"\n", "/home/ana/A"},
        {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
        {"a commented-out line", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", nullptr},
        {"a relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", nullptr},
        {"another variable is not expanded", "XDG_PICTURES_DIR=\"$USER/Pictures\"\n", nullptr},
        {"a command substitution is not run", "XDG_PICTURES_DIR=\"/tmp/`id`\"\n", nullptr},
        {"$HOME must end or be followed by a slash", "XDG_PICTURES_DIR=\"$HOMEX/P\"\n", nullptr},
        {"dots are resolved", "XDG_PICTURES_DIR=\"$HOME/a/../b\"\n", "/home/ana/b"},
        {"empty text", "", nullptr},
        // The system would take the path only up to the NUL: a folder the user never named.
        {"a NUL byte", "XDG_PICTURES_DIR=\"$HOME/Pictures\0/../..\"\n"sv, nullptr},
        {"an escaped NUL byte", "XDG_PICTURES_DIR=\"/media/p\\\0x\"\n"sv, nullptr},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, as all cases share the same assertions.
        SCOPED_TRACE(c.what);
        const auto found = picturesDirFromUserDirs(c.text, "/home/ana");
        if (!c.expected) {
            // The path is dereferenced for the message only when the expectation fails, which is
            // when there is one.
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            // ASSERT ends the whole test here, leaving later cases unrun, because the next line
            // dereferences the result. The EXPECT checks let the loop go on.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->string(), c.expected);
        }
    }
}

}  // namespace
