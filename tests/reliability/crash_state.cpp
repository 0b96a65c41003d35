/*
 * Writes files that carry a step number in their content, and reads that number back to judge
 * whether each file is whole. For the settings file, the pictures and the GIFs, the reader takes
 * the step the file claims, rebuilds what that step must have produced and compares the two, so a
 * mix of two steps is caught even when it still parses. Writer and reader share the same builders
 * for this, and a change of format must reach both sides. readCrashState gathers the steps and
 * problems into one CrashState, where -1 means that no step was read.
 */
#include "tests/reliability/crash_state.hpp"

#include <cstdio>

#include "app/gif_sample/app_gif_file.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "gif/gif_first_frame.hpp"
#include "gif/gif_maker.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/common/png_codec.hpp"
#include "platform/desktop/reminder_schedule.hpp"

namespace pm::test {

// Day 30 gives 30 % 28 + 1 = 3 and 30 / 28 % 12 + 1 = 2, so 03.02.2001; day 336 starts the next
// year as 01.01.2002. No two days share a name, which the walk over the logs in readCrashState
// relies on.
std::string dayName(std::int64_t day) {
    // Any calendar will do for names: 28 days a month, 12 months a year.
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", static_cast<int>(day % 28 + 1),
                  static_cast<int>(day / 28 % 12 + 1), static_cast<int>(2001 + day / (28 * 12)));
    return text;
}

// readCrashState rebuilds the file with this and compares the whole text, so every field but the
// index must stay the same for all steps.
std::string settingsText(std::int64_t n) {
    return core::formatReminderSettings({static_cast<std::int32_t>(n), 2, true, {}});
}

// Lies beside root, not inside it. The test passes this folder's parent to the program as
// XDG_PICTURES_DIR.
std::filesystem::path galleryOf(const std::filesystem::path& root) {
    return root.parent_path() / "Pictures" / "Pressmark";
}
// The test takes the parent folder twice to get XDG_STATE_HOME, so exactly one folder must stand
// between that and the file.
std::filesystem::path stateFileOf(const std::filesystem::path& root) {
    return root.parent_path() / "state" / "pressmark" / "reminders.json";
}
std::filesystem::path photoOf(const std::filesystem::path& root) {
    return root / "Pics" / "01.01.2001.png";
}
std::filesystem::path comparisonOf(const std::filesystem::path& root) {
    return galleryOf(root) / "Pressmark_Before_After.png";
}
std::filesystem::path timeLapseOf(const std::filesystem::path& root) {
    return galleryOf(root) / "timelapse-20010101-000000.gif";
}
std::filesystem::path sampleGifOf(const std::filesystem::path& root) {
    return galleryOf(root) / "xmastree.gif";
}
// Subfolders are listed one by one because the test looks for temporary files without descending.
std::vector<std::filesystem::path> foldersOf(const std::filesystem::path& root) {
    return {root, root / "Data", root / "Pics", galleryOf(root), stateFileOf(root).parent_path()};
}

namespace {

// A camera-frame-sized picture whose pixels tell the step: a torn file does not decode, a stale
// one tells an older step.
platform::Texture pictureOf(std::int64_t n) {
    platform::Texture t(320, 240);
    // Pixel p holds the low three bytes of n, each plus p and cut to 8 bits, with alpha 255. For n
    // = 300, pixel 0 is 44, 1, 0 and pixel 1 is 45, 2, 1.
    for (std::size_t i = 0; i < t.rgba.size(); ++i)
        t.rgba[i] = static_cast<std::uint8_t>(
            (i % 4 == 3) ? 255 : (n >> (8 * (i % 4))) + static_cast<std::int64_t>(i / 4));
    return t;
}

std::int64_t stepOfPicture(const std::filesystem::path& file, std::vector<std::string>& problems) {
    try {
        const platform::Texture t = platform::decodePng(core::readAllBytes(file));
        // Pixel 0 has nothing added, so it spells the step: 44 | 1 << 8 | 0 << 16 = 300. Steps
        // from 2^24 on would not fit.
        const std::int64_t n = t.rgba[0] | t.rgba[1] << 8 | t.rgba[2] << 16;
        // Comparing every pixel catches a file that decodes but does not hold one step's picture
        // throughout.
        if (t.rgba != pictureOf(n).rgba) problems.push_back(file.string() + " is not one picture");
        return n;
    } catch (const std::exception& e) {
        problems.push_back(file.string() + " is torn: " + e.what());
        return -1;
    }
}

// A GIF of step n: two colours that spell the step, a few frames so that a write takes a while.
// `streamed` writes it a frame at a time as the time-lapse does, else in one call as the sample.
void writeGif(const std::filesystem::path& target, std::int64_t n, bool streamed,
              const gif::GifFileOpener& opener) {
    gif::GIFMaker w;
    w.FileOutputPath = target;
    w.Width = 96;
    w.Height = 96;
    w.ShouldRepeat = true;
    w.OpenFile = opener;
    const auto byte = [&](int shift) { return static_cast<std::uint8_t>(n >> shift); };
    const gif::Pixel a{byte(0), byte(8), byte(16)};
    // Flipping the top bit of red keeps b different from a for every step.
    const gif::Pixel b{static_cast<std::uint8_t>(a.Red ^ 0x80), a.Green, a.Blue};
    w.ColorTable.emplace("a", a);
    w.ColorTable.emplace("b", b);
    std::vector<gif::Frame> frames;
    for (int f = 0; f < 6; ++f) {
        gif::Frame frame;
        frame.Width = w.Width;
        frame.Height = w.Height;
        frame.AnimationDelay = 25;
        // Pixel 0 is forced to a, since the pattern alone would give b there in frame 0 (0 % 11 is
        // below 5) and stepOfGif reads the step from that pixel. The f * 13 term shifts the
        // pattern from frame to frame.
        for (int i = 0; i < w.Width * w.Height; ++i)
            frame.Pixels.push_back(i == 0 || (i * 7 + f * 13) % 11 >= 5 ? a : b);
        frames.push_back(std::move(frame));
    }
    if (streamed) {
        w.BeginGIF();
        for (const auto& f : frames) w.AddFrame(f);
        w.FinishGIF();
    } else {
        w.Frames = std::move(frames);
        w.CreateGIF();
    }
}

// The bytes a GIF of step n has, made in memory.
std::vector<std::uint8_t> gifBytesOf(std::int64_t n, bool streamed) {
    // Collects the output in the caller's vector, which must outlive it. Nothing is left for
    // commit to do, as write has already appended the bytes.
    struct Memory final : gif::GifFile {
        std::vector<std::uint8_t>& out;
        explicit Memory(std::vector<std::uint8_t>& o) : out(o) {}
        void write(std::span<const std::uint8_t> bytes) override {
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        void commit() override {}
    };
    std::vector<std::uint8_t> bytes;
    const auto folder = std::filesystem::temp_directory_path();
    // The opener ignores the path it is given and hands back the memory sink.
    writeGif(folder / "crash-expected.gif", n, streamed,
             [&](const std::filesystem::path&) { return std::make_unique<Memory>(bytes); });
    return bytes;
}

// `streamed` must match the way the file was written, because the check compares exact bytes with
// a GIF made the same way.
std::int64_t stepOfGif(const std::filesystem::path& file, bool streamed,
                       std::vector<std::string>& problems) {
    try {
        const auto bytes = core::readAllBytes(file);
        const gif::FirstFrame f = gif::readFirstFrame(bytes);
        // at() throws on a frame with no pixels, so that case is reported as torn too.
        const std::int64_t n = f.rgba.at(0) | f.rgba.at(1) << 8 | f.rgba.at(2) << 16;
        if (bytes != gifBytesOf(n, streamed)) problems.push_back(file.string() + " is torn");
        return n;
    } catch (const std::exception& e) {
        problems.push_back(file.string() + " is torn: " + e.what());
        return -1;
    }
}

}  // namespace

void writeSchedule(const std::filesystem::path& root, std::int64_t n) {
    platform::desktop::ReminderSchedule schedule;
    schedule.registerChannel({"1", "Default Channel", platform::kImportanceHigh, ""});
    platform::desktop::ScheduledReminder r;
    r.channel = "1";
    r.notification.title = "Pressmark";
    // The step follows 200 filler characters, and readCrashState cuts off exactly 200 to get it
    // back; the two numbers must change together.
    r.notification.text = std::string(200, 'x') + std::to_string(n);
    r.notification.fireTime = core::LocalDateTime::parseIso("2031-03-05 11:00:00");
    r.notification.repeatIntervalSeconds = 900;
    schedule.reminders.push_back(r);
    core::writeAllTextAtomic(stateFileOf(root), schedule.toJson());
}

void writePictures(const std::filesystem::path& root, std::int64_t n) {
    // The day photo and the comparison picture, as the app encodes and writes them.
    const auto png = platform::encodePng(pictureOf(n), false);
    // The order matters: the test expects the photo's step to be at least the comparison's, then
    // the time-lapse's, then the sample's, whichever write a kill interrupts.
    core::writeAllBytesAtomic(photoOf(root), png);
    core::writeAllBytesAtomic(comparisonOf(root), png);
    writeGif(timeLapseOf(root), n, true, app::appGifFiles());
    writeGif(sampleGifOf(root), n, false, app::appGifFiles());
}

// A failed check adds a problem and reading goes on with the other files. A missing file is no
// problem by itself and leaves its step at -1, which the writer can tell from a real step 0.
CrashState readCrashState(const std::filesystem::path& root, const core::CultureFormats& culture) {
    CrashState s;
    const auto fail = [&](const std::string& what) { s.problems.push_back(what); };
    for (std::int64_t day = 0;; ++day) {
        const auto log = root / "Data" / dayName(day);
        if (!std::filesystem::exists(log)) break;
        // Day d may exist only after d * 100 entries, so day 2 needs exactly 200 before it.
        if (s.entries != day * kEntriesPerDay) {
            fail(dayName(day) + " follows a day that is not full");
            break;
        }
        const auto lines = core::readAllLines(log);
        if (lines.empty()) {
            fail(dayName(day) + " is empty");
            break;
        }
        std::int64_t sum = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::int64_t n = s.entries + static_cast<std::int64_t>(i);
            const std::string expected = std::to_string(countOf(n)) + ";07:05PM";
            if (lines[i] != expected)
                fail(dayName(day) + " line " + std::to_string(i + 1) + " is '" + lines[i] +
                     "', not '" + expected + "'");
            sum += countOf(n);
        }
        try {
            if (culture.parseInt(lines[0]) != sum)
                fail(dayName(day) + " has the total " + lines[0] + " for entries summing to " +
                     std::to_string(sum));
        } catch (const std::exception& e) {
            fail(dayName(day) + ": " + e.what());
        }
        // Added only after the loop, which numbers its entries from the count before this day.
        s.entries += static_cast<std::int64_t>(lines.size()) - 1;
        if (static_cast<std::int64_t>(lines.size()) - 1 > kEntriesPerDay)
            fail(dayName(day) + " holds more than a day's entries");
    }
    if (std::filesystem::exists(root / "prefs.json")) {
        const platform::JsonPreferences prefs(root / "prefs.json");
        // A store that had to be recovered counts as a failure, even if it then yields a step.
        if (prefs.recovery()) fail("prefs.json needed recovery");
        if (prefs.hasKey(kStepKey)) s.prefsStep = prefs.getInt(kStepKey);
    }
    if (std::filesystem::exists(root / kSettingsName)) {
        const std::string text = core::readAllText(root / kSettingsName);
        const core::ReminderSettingsRead read = core::readReminderSettings(text);
        // complete() is asked first, so the index is dereferenced only after it holds.
        if (!read.complete() || text != settingsText(*read.textIndex))
            fail("the settings file is torn: " + read.problem + " in '" + text + "'");
        else
            s.settingsStep = *read.textIndex;
    }
    if (std::filesystem::exists(stateFileOf(root))) {
        try {
            const auto schedule =
                platform::desktop::ReminderSchedule::fromJson(core::readAllText(stateFileOf(root)));
            // An empty reminder list, a text shorter than 200 characters or one with no number
            // after them throws here and is reported as torn.
            s.scheduleStep = std::stoll(schedule.reminders.at(0).notification.text.substr(200));
        } catch (const std::exception& e) {
            fail("the reminders state is torn: " + std::string(e.what()));
        }
    }
    if (std::filesystem::exists(photoOf(root)))
        s.photoStep = stepOfPicture(photoOf(root), s.problems);
    if (std::filesystem::exists(comparisonOf(root)))
        s.comparisonStep = stepOfPicture(comparisonOf(root), s.problems);
    if (std::filesystem::exists(timeLapseOf(root)))
        s.timeLapseStep = stepOfGif(timeLapseOf(root), true, s.problems);
    if (std::filesystem::exists(sampleGifOf(root)))
        s.sampleGifStep = stepOfGif(sampleGifOf(root), false, s.problems);
    return s;
}

}  // namespace pm::test
