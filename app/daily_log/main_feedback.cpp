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

void Main::sayFailure(const std::string& what, const std::exception& e) const {
    say(what + " (" + reasonOf(e) + ")", what + ": " + e.what());
}

void Main::refuseRecording(const std::string& why, const std::string& detail) const {
    ShowToast(*services().bridge, "Not saved: " + why);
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
            field.hint = "Type the number of pushups";
            refuseRecording("type the number of pushups first", "the count is empty");
        }
        field.hint = "Type a whole number, e.g. 25";
        refuseRecording("\"" + text + "\" is not a whole number", e.what());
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
        say("The day's total was damaged; it was recounted from its entries as " +
                std::to_string(total),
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
        refuseRecording("the day's log cannot be read (" + reasonOf(e) + ")", e.what());
    }
    const std::string time = services().culture->hourMinuteDesignator(moment);
    try {
        core::writeAllTextAtomic(path,
                                 core::joinLines(core::withEntry(lines, total, countText, time)));
    } catch (const std::exception& e) {
        refuseRecording("the day's log cannot be written (" + reasonOf(e) + ")", e.what());
    }
}

bool Main::storeOptional(const std::string& what, const std::function<void()>& store) const {
    try {
        store();
        return true;
    } catch (const std::exception& e) {
        sayFailure("The " + what + " was not stored", e);
        return false;
    }
}

}  // namespace pm::app
