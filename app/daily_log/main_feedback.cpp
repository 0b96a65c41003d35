// Saying what went wrong: every failure the user meets is a toast (or a hint under the field it
// concerns) and one log line, and a count is only ever shown once it is on disk.
#include <stdexcept>

#include "app/daily_log/main.hpp"
#include "app/history/show_toast.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"

namespace pm::app {

using core::reasonOf;

void Main::say(const std::string& toast, const std::string& logLine) const {
    services().log->log(logLine);
    ShowToast(*services().bridge, toast);
}

// `what` is the English text: the toast shows its translation, the log keeps it as written.
void Main::sayFailure(const std::string& what, const std::exception& e) const {
    say(services().tr(what) + " (" + reasonOf(e) + ")", what + ": " + e.what());
}

void Main::refuseRecording(const std::string& toast, const std::string& detail) const {
    ShowToast(*services().bridge, toast);
    // The engine writes the log line and ends the handler with it.
    throw std::runtime_error("not saved: " + detail);
}

std::int32_t Main::countIn(engine::TextField& field) const {
    const std::string& text = field.text();
    try {
        const std::int32_t count = services().culture->parseInt(text);
        field.hint.clear();
        return count;
    } catch (const core::FormatError& e) {
        if (text.empty()) {
            field.hint = services().tr("Type the number of pushups");
            refuseRecording(services().tr("Not saved: type the number of pushups first"),
                            "the count is empty");
        }
        field.hint = services().tr("Type a whole number, e.g. 25");
        refuseRecording(core::fillIn(services().tr("Not saved: \"{text}\" is not a whole number"),
                                     {{"text", text}}),
                        e.what());
    }
}

std::int32_t Main::readDayTotal(const std::string& path) const {
    try {
        // Line 1 only: a day's log is opened at every start and day change.
        return core::readTotal(path, *services().culture);
    } catch (const core::FormatError& e) {
        const auto lines = core::readDayLogLines(path);
        std::size_t counted = 0;
        const std::int32_t total = core::recountedTotal(lines, *services().culture, &counted);
        say(core::fillIn(services().tr("The day's total was damaged; it was recounted from its "
                                       "entries as {total}"),
                         {{"total", std::to_string(total)}}),
            "day log '" + path + "': " + e.what() + "; total recounted from " +
                std::to_string(counted) + " entries as " + std::to_string(total));
        return total;
    }
}

void Main::writeEntry(const std::string& path, std::int32_t total, const std::string& countText,
                      const core::LocalDateTime& moment) const {
    std::vector<std::string> lines;
    try {
        lines = core::readDayLogLines(path);
    } catch (const std::exception& e) {
        refuseRecording(
            core::fillIn(services().tr("Not saved: the day's log cannot be read ({reason})"),
                         {{"reason", reasonOf(e)}}),
            e.what());
    }
    const std::string time = services().culture->hourMinuteDesignator(moment);
    try {
        core::writeAllTextAtomic(path,
                                 core::joinLines(core::withEntry(lines, total, countText, time)));
    } catch (const std::exception& e) {
        refuseRecording(
            core::fillIn(services().tr("Not saved: the day's log cannot be written ({reason})"),
                         {{"reason", reasonOf(e)}}),
            e.what());
    }
}

// `failure` is the English toast, as for sayFailure.
bool Main::storeOptional(const std::string& failure, const std::function<void()>& store) const {
    try {
        store();
        return true;
    } catch (const std::exception& e) {
        sayFailure(failure, e);
        return false;
    }
}

}  // namespace pm::app
