// The desktop program, headless, started on a data folder holding damaged or hostile files: it
// starts and quits without crashing or hanging, leaves every file of the user as it was (a
// damaged settings file is kept aside whole), and says what it met in its log.
#include <sys/mount.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <map>

#include "core/file_io.hpp"
#include "platform/common/png_codec.hpp"
#include "platform/desktop/libnotify_notifications.hpp"
#include "tests/platform/temp_folder.hpp"
#include "tests/reliability/child_process.hpp"

namespace pm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string todayKey() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file of `size` zero bytes that takes no room on disk.
void sparse(const fs::path& file, std::uintmax_t size) {
    write(file, "");
    fs::resize_file(file, size);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A few hundred bytes of PNG whose header claims w x h.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    auto png = platform::encodePng(platform::Texture(2, 2));
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    put(29, crc32(png.data() + 12, 17));
    return {png.begin(), png.end()};
}

// Every regular file under `root` with its bytes (large ones by size only).
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const auto rel = fs::relative(it->path(), root).string();
        out[rel] = it->file_size(error) > (1u << 20) ? "size " + std::to_string(it->file_size())
                                                      : core::readAllText(it->path());
    }
    return out;
}

struct Case {
    std::string name;
    std::function<void(const fs::path& root, const std::string& today)> seed;
    std::string logSays;  // a line of the log holds this; empty: nothing to look for
};

// The state and configuration folders of a run: beside its data folder, never the real ones.
fs::path stateHome(const fs::path& root) { return root.parent_path() / "state"; }
fs::path configHome(const fs::path& root) { return root.parent_path() / "config"; }

// Runs the program on each case's data folder and checks what it left.
void runCases(const std::vector<Case>& cases) {
    const std::string today = todayKey();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::test::TempFolder folder;
        const fs::path root = folder / "data";
        fs::create_directories(root);
        c.seed(root, today);
        const auto before = snapshot(root);
        const auto output = folder / "output.txt";
        const pid_t app = startProgram(
            {PRESSMARK_PROGRAM, "--data-root", root.string(), "--culture", "en-US", "--frames",
             "20"},
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
             "XDG_STATE_HOME=" + stateHome(root).string(),
             "XDG_CONFIG_HOME=" + configHome(root).string(),
             "XDG_PICTURES_DIR=" + (root.parent_path() / "Pictures").string()},
            output);
        const Outcome o = waitFor(app, 60s);
        const std::string said = core::readAllText(output);
        EXPECT_TRUE(o.exitedWith(0)) << o.describe() << "\n" << said.substr(0, 4000);
        EXPECT_LT(said.size(), 64u << 10) << "the log grew by " << said.size() << " bytes";
        if (!c.logSays.empty()) {
            EXPECT_THAT(said, ::testing::HasSubstr(c.logSays));
        }

        // Nothing of the user's is overwritten: a settings file that was set aside is kept whole
        // under its new name, every other file is as it was.
        const auto after = snapshot(root);
        for (const auto& [name, bytes] : before) {
            if (name == "prefs.json" && !after.contains(name)) {
                const auto aside = after.find("prefs.json.corrupt-1");
                EXPECT_TRUE(aside != after.end() && aside->second == bytes) << "prefs.json lost";
                continue;
            }
            if (name == "prefs.json" && after.contains("prefs.json.corrupt-1")) {
                EXPECT_EQ(after.at("prefs.json.corrupt-1"), bytes);
                continue;
            }
            if (name.find(".tmp-") != std::string::npos) continue;  // removed on purpose
            const auto now = after.find(name);
            EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " changed";
        }
    }
}

TEST(BadFiles, DamagedDayLogs) {
    const auto log = [](std::string bytes) {
        return [bytes](const fs::path& root, const std::string& today) {
            write(root / "Data" / today, bytes);
        };
    };
    runCases({
        {"garbage total", log("3O\n10;08:00AM\n20;09:00AM\n"), "'3O' is not a whole number"},
        {"empty", log(""), ""},
        {"binary", log(std::string("\x00\xff\xfe\x01\n\x80;\x00", 8)), "is not a whole number"},
        {"overflowing total", log("99999999999\n5;08:00AM\n"), "'99999999999'"},
        {"negative total", log("-5\n"), ""},
        // The log quotes a little of it, not the whole line (the size check above).
        {"total line of a million digits", log(std::string(1'000'000, '9') + "\n"), "day log '"},
        {"64 MB of zero bytes", [](const fs::path& root, const std::string& today) {
             sparse(root / "Data" / today, 64u << 20);
         }, ""},
        {"a folder in the day log's place", [](const fs::path& root, const std::string& today) {
             fs::create_directories(root / "Data" / today / "x");
         }, ""},
        {"an older day log that is garbage", [](const fs::path& root, const std::string&) {
             write(root / "Data" / "01.01.2001", "\x01\x02junk");
         }, ""},
    });
}

TEST(BadFiles, DamagedPhotos) {
    const auto photo = [](std::string bytes) {
        return [bytes](const fs::path& root, const std::string& today) {
            write(root / "Data" / today, "0");
            write(root / "Pics" / (today + ".png"), bytes);
        };
    };
    runCases({
        {"PNG bomb", photo(pngClaiming(16384, 16384)), "16384 x 16384"},
        {"40 megapixels and more", photo(pngClaiming(8000, 6000)), "8000 x 6000"},
        {"not a PNG", photo("GIF89a...."), "PNG"},
        {"cut short", photo(pngClaiming(2, 2).substr(0, 40)), "PNG"},
        {"empty", photo(""), "PNG"},
    });
}

TEST(BadFiles, DamagedSettings) {
    const auto prefs = [](std::string bytes) {
        return [bytes](const fs::path& root, const std::string&) {
            write(root / "prefs.json", bytes);
        };
    };
    runCases({
        {"wrong types", prefs(R"({"ints": {"AverageTime": 2, "MetronomeToggle": "on"}})"),
         "settings: dropped ints 'MetronomeToggle'"},
        {"a float where an int goes", prefs(R"({"ints": {"ManualInput": 1e300}})"),
         "settings: dropped"},
        {"deeply nested", prefs(std::string(100'000, '[') + std::string(100'000, ']')),
         "the file holds a list"},
        {"not JSON", prefs(std::string("\x89PNG\r\n\x1a\n", 8)), "the file is not JSON"},
        {"empty", prefs(""), "the file is not JSON"},
        {"a stored average of 1e-30", prefs(R"({"floats": {"AverageTime": 1e-30}})"), ""},
        {"temporaries of a killed write", [](const fs::path& root, const std::string& today) {
             write(root / ".prefs.json.tmp-999999999-0", "{}");
             write(root / "Data" / ("." + today + ".tmp-999999999-0"), "1");
         }, "unfinished writes"},
    });
}

// Every file the app reads at its start, each replaced by what no file of the app's is: a FIFO
// (which hung the program in open()), links to a FIFO and to endless devices, and a sparse file of
// 4 GiB (read whole before). The program starts, says what it met, and quits.
using Place = std::function<fs::path(const fs::path& root, const std::string& today)>;

// `tooLargeSays` empty: the file is not read, so its size is no concern (the log, appended to).
void runHostileCases(const Place& place, const std::string& tooLargeSays,
                     const std::string& notRegular = "not a regular file") {
    const auto at = [place](auto make) {
        return [place, make](const fs::path& root, const std::string& today) {
            const fs::path file = place(root, today);
            fs::create_directories(file.parent_path());
            make(file);
        };
    };
    std::vector<Case> cases = {
        {"a FIFO", at([](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }),
         notRegular},
        {"a link to a FIFO", at([](const fs::path& f) {
             ASSERT_EQ(::mkfifo((f.string() + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(f.string() + ".fifo", f);
         }),
         notRegular},
        {"a link to /dev/zero", at([](const fs::path& f) { fs::create_symlink("/dev/zero", f); }),
         notRegular},
        {"a link to /dev/urandom",
         at([](const fs::path& f) { fs::create_symlink("/dev/urandom", f); }), notRegular},
        {"a sparse file of 4 GiB", at([](const fs::path& f) {
             write(f, pngClaiming(2, 2));  // a photo's header, so that its size is what is refused
             fs::resize_file(f, std::uintmax_t{4} << 30);
         }),
         tooLargeSays},
    };
    if (tooLargeSays.empty()) cases.pop_back();
    runCases(cases);
}

TEST(BadFiles, HostileTodaysDayLog) {
    runHostileCases([](const fs::path& r, const std::string& t) { return r / "Data" / t; },
                    "at most 1048576");
}
TEST(BadFiles, HostilePreferences) {
    runHostileCases([](const fs::path& r, const std::string&) { return r / "prefs.json"; },
                    "the file cannot be read: file too large");
}
TEST(BadFiles, HostileReminderSettings) {
    runHostileCases(
        [](const fs::path& r, const std::string&) { return r / "NotificationSettings.txt"; },
        "at most 4096");
}
TEST(BadFiles, HostilePendingReminders) {
    runHostileCases(
        [](const fs::path& r, const std::string&) {
            ::setenv("XDG_STATE_HOME", stateHome(r).c_str(), 1);
            return platform::desktop::LibnotifyNotifications::defaultStateFile(r);
        },
        "is damaged, starting afresh");
}
TEST(BadFiles, HostileUserDirs) {
    runHostileCases(
        [](const fs::path& r, const std::string&) { return configHome(r) / "user-dirs.dirs"; },
        "the pictures folder is the default one");
}
TEST(BadFiles, HostileTodaysPhoto) {
    runHostileCases(
        [](const fs::path& r, const std::string& t) { return r / "Pics" / (t + ".png"); },
        "more than a picture of 2 x 2");
}
TEST(BadFiles, HostileLog) {
    runHostileCases([](const fs::path& r, const std::string&) { return r / "pressmark.log"; }, "",
                    "cannot open the log");
}

// The log is appended to only as a file of its own: a link in its place is refused, and the file
// it points to (any of the user's) stays as it was.
TEST(BadFiles, ALinkInTheLogsPlaceIsNotFollowed) {
    runCases({{"a link to a file of the user's",
               [](const fs::path& root, const std::string&) {
                   write(root / "notes.txt", "the user's own notes\n");
                   fs::create_symlink(root / "notes.txt", root / "pressmark.log");
               },
               "cannot open the log"}});
}

// Folders and files the app creates are the user's alone, whatever the umask of the session.
TEST(BadFiles, WhatTheAppCreatesIsTheUsersAloneWhateverTheUmask) {
    platform::test::TempFolder folder;
    const fs::path root = folder / "data";
    const mode_t old = ::umask(0);
    const pid_t app = startProgram(
        {PRESSMARK_PROGRAM, "--data-root", root.string(), "--culture", "en-US", "--frames", "5"},
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
         "XDG_STATE_HOME=" + stateHome(root).string(),
         "XDG_CONFIG_HOME=" + configHome(root).string(),
         "XDG_PICTURES_DIR=" + (root.parent_path() / "Pictures").string()},
        folder / "output.txt");
    ::umask(old);
    const Outcome o = waitFor(app, 60s);
    ASSERT_TRUE(o.exitedWith(0)) << o.describe() << "\n" << core::readAllText(folder / "output.txt");
    std::size_t checked = 0;
    for (const fs::path& top : {root, stateHome(root)}) {
        if (!fs::exists(top)) continue;
        for (fs::recursive_directory_iterator it(top), end; it != end; ++it) {
            struct stat st {};
            ASSERT_EQ(::lstat(it->path().c_str(), &st), 0);
            const unsigned expected = S_ISDIR(st.st_mode) ? 0700u : 0600u;
            EXPECT_EQ(st.st_mode & 07777, expected) << it->path();
            ++checked;
        }
    }
    EXPECT_GE(checked, 5u) << "Data, Pics, today's log, the log, the settings";
}

// A disk that fills up: every write the app tries fails, and nothing it had is lost.
TEST(BadFiles, FullDisk) {
    platform::test::TempFolder folder;
    const fs::path mountPoint = folder / "small";
    fs::create_directories(mountPoint);
    if (::mount("pressmark-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and a kernel that allows it)";
    const std::string today = todayKey();
    write(mountPoint / "Data" / today, "12\n12;09:00AM\n");
    write(mountPoint / "prefs.json", R"({"ints": {"ManualInput": 12}})");
    {
        std::ofstream fill(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const auto before = snapshot(mountPoint);
    const auto output = folder / "output.txt";
    const pid_t app = startProgram({PRESSMARK_PROGRAM, "--data-root", mountPoint.string(),
                                    "--culture", "en-US", "--frames", "20"},
                                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "XDG_STATE_HOME=" + (folder / "state").string(),
                                    "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                    "XDG_PICTURES_DIR=" + (folder / "Pictures").string()},
                                   output);
    const Outcome o = waitFor(app, 60s);
    const auto after = snapshot(mountPoint);
    ::umount(mountPoint.c_str());
    EXPECT_FALSE(o.timedOut);
    EXPECT_FALSE(WIFSIGNALED(o.status)) << o.describe();
    EXPECT_EQ(after.at("Data/" + today), before.at("Data/" + today));
    EXPECT_EQ(after.at("prefs.json"), before.at("prefs.json"));
    std::cout << "full disk: " << o.describe() << "\n" << core::readAllText(output);
}

}  // namespace
}  // namespace pm::test
