// Undo right after a recording: for a few seconds a bar offers to take the entry just added off
// again. It only ever removes that entry: when the day's log is no longer as the recording left
// it, nothing is changed and the user is told.
#include <filesystem>

#include "app/daily_log/main.hpp"
#include "core/day_log.hpp"
#include "core/day_log_edit.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"

namespace pm::app {
namespace {

constexpr double kUndoSeconds = 6;

}  // namespace

void Main::offerUndo(const std::string& path, std::int32_t totalBefore,
                     const std::string& countText) {
    if (!UndoBar) return;
    try {
        undoLines = core::readDayLogLines(path);
    } catch (const std::exception& e) {
        // The entry is saved; only its undo is not offered.
        services().log->log("no undo for '" + path + "': " + e.what());
        HideUndo();
        return;
    }
    undoPath = path;
    undoTotalBefore = totalBefore;
    UndoText->setText(core::fillIn(services().tr("Added {count} push-up", "Added {count} push-ups",
                                                 core::countShownIn(countText)),
                                   {{"count", countText}}));
    UndoBar->setShown(true);
    startRoutine(hideUndoAfter(++undoOffer));
}

// A routine, not a scheduled step: a session's start cancels every pending call of Main, and
// the bar must still go.
engine::Routine Main::hideUndoAfter(std::uint64_t offer) {
    co_await engine::WaitForSeconds{kUndoSeconds};
    if (offer == undoOffer) HideUndo();
}

void Main::HideUndo() {
    undoPath.clear();
    undoLines.clear();
    if (UndoBar) UndoBar->setShown(false);
}

void Main::UndoLastEntry() {
    const std::string path = undoPath;
    std::vector<std::string> expected = std::move(undoLines);
    HideUndo();
    if (path.empty() || expected.size() < 2) return;
    std::vector<std::string> lines;
    try {
        lines = core::readDayLogLines(path);
    } catch (const std::exception& e) {
        sayFailure(core::translatable("Not undone: the day's log cannot be read"), e);
        return;
    }
    if (lines != expected) {
        say(services().tr("Not undone: the day's log changed since"),
            "undo refused: '" + path + "' changed");
        return;
    }
    const std::string removed = lines.back();
    lines.pop_back();
    lines[0] = std::to_string(undoTotalBefore);
    try {
        if (!core::rewriteDayLogInPlace(path, lines))
            services().log->log("day log '" + path + "': its time could not be kept");
    } catch (const std::exception& e) {
        sayFailure(core::translatable("Not undone: the day's log cannot be written"), e);
        return;
    }
    if (std::filesystem::path(path).lexically_normal() ==
        std::filesystem::path(dayLogPathOf(dateString)).lexically_normal()) {
        numPushups = undoTotalBefore;
        refreshHomeTexts();
    }
    const std::string count = removed.substr(0, removed.find(';'));
    say(core::fillIn(services().tr("Undone: {count} push-up taken off",
                                   "Undone: {count} push-ups taken off", core::countShownIn(count)),
                     {{"count", count}}),
        "undo: removed '" + removed + "' from '" + path + "'");
}

}  // namespace pm::app
