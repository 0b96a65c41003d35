/*
 * Turns the day logs and photos on disk into the rows of the history list and the overview text.
 * PopulateUI refills Files and pics, clears the old rows, then has makeEntry build one row per day
 * while a running total passes by reference from row to row and ends in writeOverview. A day's
 * total travels as text: makeEntry takes it from the log or has it recounted, and withPushups
 * words it for the row. Rows with a photo are queued in thumbnails_, which PopulateUI starts and
 * update carries on. Pressing a row hands its index in Files to ShowSelection.
 */
#include "app/history/stats_manager.hpp"

#include <filesystem>
#include <system_error>

#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/local_date_time.hpp"
#include "engine/scene.hpp"

namespace pm::app {

namespace fs = std::filesystem;

namespace {

// Rows are 150 apart, the newest 100 below the top of the list's content.
constexpr float kRowPitch = 150;
constexpr float kFirstRowY = 100;
constexpr float kMinContentHeight = 1600;
// Ten rows need 150 * 10 + 100 = 1600, exactly kMinContentHeight, so the height does not jump when
// an eleventh row makes it 1750. Change these constants together.
constexpr std::size_t kRowsInMinHeight = 10;

}  // namespace

void StatsManager::describe(engine::Description& d) {
    d.bind("UIContentTransform", UIContentTransform);
    d.bind("B", B);
    d.bind("OverviewText", OverviewText);
    d.picture("DefaultSprite", DefaultSprite);
    d.bind("MainView", MainView);
    d.bind("SelectedView", SelectedView);
    d.bind("SelectedDayText", SelectedDayText);
    d.bind("I", I);
    d.picture("NoSir", NoSir);

    d.handler("PopulateUI", [this] { PopulateUI(); });
    d.handlerWithInt("ShowSelection", [this](int j) { ShowSelection(j); });
    d.handler("updateTodayThumbnail", [this] { updateTodayThumbnail(); });
    d.handlerWithInt("test", [this](int i) { test(i); });
    describeComparison(d);
    describeFullPhoto(d);
}

// While the list is hidden nothing is decoded; the photos stay queued until it is shown again.
void StatsManager::update() {
    if (thumbnails_.waiting() == 0 || !UIContentTransform->shownInHierarchy()) return;
    thumbnails_.update(services());
}

// Reads the day at characters 0-1, the month at 3-4 and the year at 6-9, so "05-03-2024" gives
// "3/5/2024". The characters between them are not checked. Throws when the day or month is not a
// number; makeEntry then shows the plain file name.
std::string StatsManager::FilenameToDateFormat(const core::FileRecord& file) const {
    const core::CultureFormats& culture = *services().culture;
    const std::string& name = file.name;
    // Without this check a name of 7 to 9 characters would pass with a year cut short.
    if (name.size() < 10) throw std::out_of_range("'" + name + "' does not begin with a day");
    const std::int32_t month = culture.parseInt(name.substr(3, 2));
    const std::int32_t day = culture.parseInt(name.substr(0, 2));
    return culture.formatInt(month) + "/" + culture.formatInt(day) + "/" + name.substr(6, 4);
}

std::vector<std::string> StatsManager::listPics() const {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::directory_iterator it(picspath, ec);
    if (ec) {
        // No Pics folder (or one that cannot be read) lists no photo; the days are still shown.
        services().log->log("History: cannot list the photos in " + picspath + ": " + ec.message());
        return paths;
    }
    // Nothing is filtered or sorted: the order is whatever the file system gives, and photoIndexOf
    // picks out the photos by name.
    for (const auto& entry : it) paths.push_back(entry.path().string());
    return paths;
}

std::ptrdiff_t StatsManager::photoIndexOf(const core::FileRecord& file) const {
    const std::string wanted = file.name + ".png";
    for (std::size_t k = 0; k < pics.size(); ++k)
        if (pics[k].find(wanted) != std::string::npos) return static_cast<std::ptrdiff_t>(k);
    return -1;
}

void StatsManager::PopulateUI() {
    const auto& s = services();
    const std::string dataFolder = (s.paths.dataRoot / "Data").string();
    picspath = (s.paths.dataRoot / "Pics").string();
    Files = core::listDayLogs(dataFolder);
    pics = listPics();
    if (Files.empty()) return;  // the old entries and overview stay

    s.log->log(std::to_string(UIContentTransform->childCount()));
    scene().destroyChildren(*UIContentTransform);
    // Must come before the rows are made, since makeEntry adds their photos to thumbnails_.
    thumbnails_.reset(UIContentTransform);

    const std::size_t n = Files.size();
    UIContentTransform->rect.h =
        n <= kRowsInMinHeight ? kMinContentHeight : kRowPitch * static_cast<float>(n) + kFirstRowY;
    if (auto* list = dynamic_cast<engine::ScrollRect*>(UIContentTransform->parent()))
        list->scrollTo(0);  // the newest day first

    // 64 bits wide, because the sum of many 32-bit day totals can exceed 32 bits.
    std::int64_t runningTotal = 0;
    for (std::size_t i = 0; i < n; ++i) makeEntry(i, runningTotal);
    writeOverview(runningTotal);
    // The rows in view show their photos on the first frame; the rest follow as they scroll in.
    thumbnails_.loadVisible(s);
}

// Builds the row of Files[i] and adds the day's total to runningTotal. A failure in reading the
// log or its name is caught here, so the loop in PopulateUI goes on to the next day.
void StatsManager::makeEntry(std::size_t i, std::int64_t& runningTotal) {
    const auto& s = services();
    const core::FileRecord& file = Files[i];
    const std::size_t n = Files.size();
    core::DayLogSummary day;
    std::string total;
    bool tooLarge = false;
    try {
        day = core::readDayLogSummary(file.fullPath.string());
        total = day.totalText.value_or("");
        // Thrown into the catch below, so a missing total line is recounted just like one that
        // does not parse.
        if (!day.totalText) throw core::FormatError("the day log has no total line");
        // The parse finishes before the addition: if it throws, runningTotal is unchanged and the
        // recounted value can be added without counting the day twice.
        runningTotal += s.culture->parseInt(*day.totalText);
    } catch (const std::exception& e) {
        s.log->log("History: the day log " + file.fullPath.string() +
                   " has no readable total: " + e.what());
        // Unread, it has no sessions either: "0 Sessions" would tell the user something false,
        // and there is nothing to recount from.
        const auto* error = dynamic_cast<const std::system_error*>(&e);
        tooLarge = error && error->code() == std::errc::file_too_large;
        // As home does: the entries say what the day holds. The file stays as it is until the
        // day is recorded again.
        const std::optional<std::int32_t> recounted =
            tooLarge ? std::nullopt : recountedTotalOf(file);
        total = recounted ? recountedText(*recounted) : kUnreadableTotal;
        if (recounted) runningTotal += *recounted;
    }

    engine::Widget& entry = scene().instantiate(*B, *UIContentTransform);
    entry.setShown(true);  // the template itself stays hidden
    // y grows upward, so rows lie at negative offsets. With three days, the newest (i = 2) lands
    // at -100 and the oldest (i = 0) at -400.
    entry.setLocalPosition(entry.localX(),
                           -(kRowPitch * static_cast<float>(n - 1 - i) + kFirstRowY));

    std::string date;
    try {
        date = FilenameToDateFormat(file);
    } catch (const std::exception& e) {
        date = file.name;
        s.log->log("History: the day log " + file.fullPath.string() + " is not named by a day");
    }
    // Still the real count when only the total was bad; it stays at its default when the summary
    // itself could not be read.
    const std::size_t sessions = day.entries;
    // The cast holds because the entry is a copy of B, which is a Button.
    auto& button = static_cast<engine::Button&>(entry);
    if (engine::Label* label = button.label())
        label->setText(
            tooLarge ? date + "\t\t" + s.tr("This day's log is too large to read")
                     : date + "\t\t" +
                           core::fillIn(
                               s.tr("{n} Sessions"),
                               {{"n", s.culture->formatInt(static_cast<std::int64_t>(sessions))}}) +
                           "\t\t" + withPushups(total));
    const auto index = static_cast<std::int32_t>(i);
    button.onClick.addListener([this, index] { ShowSelection(index); },
                               "StatsManager.ShowSelection");

    const bool newest = i == n - 1;
    if (const std::ptrdiff_t k = photoIndexOf(file); k >= 0) {
        // The last value is the picture to fall back on; only the newest day has one.
        thumbnails_.add({i, pics[static_cast<std::size_t>(k)], core::photoRotationKey(file.name),
                         newest ? DefaultSprite : nullptr});
    } else if (newest) {
        // Child 1 of the template has to be the thumbnail image. An older day without a photo
        // keeps the template's picture.
        if (auto* thumb = dynamic_cast<engine::Image*>(&entry.child(1)))
            thumb->picture = DefaultSprite;
    }
}

// Reads the log a second time, line by line, and sums its entries. An empty result makes the
// caller show kUnreadableTotal and add nothing to the grand total.
std::optional<std::int32_t> StatsManager::recountedTotalOf(const core::FileRecord& file) const {
    try {
        return core::recountedTotal(core::readDayLogLines(file.fullPath.string()),
                                    *services().culture);
    } catch (const std::exception& e) {
        services().log->log("History: cannot recount " + file.fullPath.string() + ": " + e.what());
        return std::nullopt;
    }
}

// The leading space belongs to the mark: recountedText appends it and withPushups cuts off the
// same string, so both must take it from here.
std::string StatsManager::recountedMark() const {
    return " " + services().tr("(recounted)");
}

std::string StatsManager::recountedText(std::int32_t total) const {
    return services().culture->formatInt(total) + recountedMark();
}

std::string StatsManager::withPushups(const std::string& total) const {
    const auto& s = services();
    // The mark follows the word: "12 Pushups (recounted)".
    if (total == kUnreadableTotal) return s.tr("unreadable");
    const std::string mark = recountedMark();
    const bool recounted = total.ends_with(mark);
    const std::string count = recounted ? total.substr(0, total.size() - mark.size()) : total;
    // The plural form follows the number inside the text, which is why the mark is cut off first.
    return core::fillIn(s.tr("{n} Pushups", "{n} Pushups", core::countShownIn(count)),
                        {{"n", count}}) +
           (recounted ? mark : "");
}

// Needs at least one file, as front() and back() are undefined on an empty list; PopulateUI
// returns before this when Files is empty.
void StatsManager::writeOverview(std::int64_t runningTotal) {
    const auto& s = services();
    const core::LocalDateTime oldest = core::localDateTimeOfUnixNanos(Files.front().creationTimeNs);
    const core::LocalDateTime newest = core::localDateTimeOfUnixNanos(Files.back().creationTimeNs);
    // Microseconds divided by those in a day, fraction dropped: logs created 47 hours apart give 1
    // day, and a single log gives 0.
    const std::int64_t days = (newest - oldest).micros / 86'400'000'000;
    OverviewText->setText(s.culture->monthDayYear(oldest) + " - " +
                          s.culture->monthDayYear(s.clock->localNow()) + "\n" +
                          core::fillIn(s.tr("{days} Days\nTotal Pushups: {total}"),
                                       {{"days", s.culture->formatInt(days)},
                                        {"total", s.culture->formatGrouped(runningTotal)}}));
}

}  // namespace pm::app
