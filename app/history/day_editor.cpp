#include "app/history/day_editor.hpp"

#include <stdexcept>

#include "app/daily_log/main.hpp"
#include "app/history/show_toast.hpp"
#include "app/history/stats_manager.hpp"
#include "core/day_log.hpp"
#include "core/day_log_edit.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "core/progress_days.hpp"
#include "engine/scene.hpp"

namespace pm::app {
namespace {

// Vertical distance from one row to the next: row 2 starts at 260, and three entries need a height
// of 390.
constexpr float kRowPitch = 130;

}  // namespace

void DayEditor::describe(engine::Description& d) {
    d.bindController("stats", stats);
    d.bindController("m", m);
    d.bind("TitleText", TitleText);
    d.bind("TotalText", TotalText);
    d.bind("Rows", Rows);
    d.bind("RowTemplate", RowTemplate);
    d.handler("Open", [this] { Open(); });
    d.handler("Close", [this] { Close(); });
    // Rows are rebuilt after the event that changed them: a row's own button or field may be
    // the one being pressed.
    d.step("showRows", [this] { showRows(); });
}

// Takes the day selected in the stats view and remembers its index for Close(). If the log cannot
// be read, the exception goes on after the toast, so the title and rows are not touched.
void DayEditor::Open() {
    const auto& s = services();
    index_ = stats->SelectedIndex;
    const core::FileRecord& file = stats->Files.at(static_cast<std::size_t>(index_));
    path_ = file.fullPath.string();
    dayName_ = file.name;
    try {
        lines_ = core::readDayLogLines(path_);
        if (lines_.empty()) throw core::FormatError("the day log has no total line");
    } catch (const std::exception& e) {
        ShowToast(*s.bridge,
                  core::fillIn(s.tr("This day cannot be edited: its log cannot be read ({reason})"),
                               {{"reason", core::reasonOf(e)}}));
        throw;
    }
    // The day in the user's own date format; a stray name is shown as it is.
    const auto day = core::dayNumberOfKey(dayName_);
    const std::string date = day ? s.culture->shortDate(core::dateOfDayNumber(*day)) : dayName_;
    TitleText->setText(core::fillIn(s.tr("Edit {date}"), {{"date", date}}));
    // A delete still waiting for its second press would otherwise carry over to the same row of
    // the newly opened day.
    armed_.reset();
    showRows();
}

// Announces the log as changed, refills the stats view and then selects the day again, in that
// order, since the selection refers to the refilled view. This happens even if nothing was edited.
void DayEditor::Close() {
    m->dayLogChanged(path_);
    stats->PopulateUI();
    // The day keeps its place, so its index still names it.
    stats->ShowSelection(index_);
}

// Rebuilds the rows from lines_ alone. The template's children are used by position: 0 is the time
// label, 1 the count field, 2 the delete button. The listeners keep the row's number, so the rows
// must be rebuilt whenever entries move.
void DayEditor::showRows() {
    auto& sc = scene();
    sc.destroyChildren(*Rows);
    showTotal();
    const std::size_t entries = lines_.empty() ? 0 : lines_.size() - 1;
    // The height grows to fit the entries but does not shrink again for a shorter day.
    Rows->rect.h = std::max(Rows->rect.h, kRowPitch * static_cast<float>(entries));
    for (std::size_t i = 0; i < entries; ++i) {
        const std::string& line = lines_[i + 1];
        const auto semicolon = line.find(';');
        engine::Widget& row = sc.instantiate(*RowTemplate, *Rows);
        row.setName("Row" + std::to_string(i));
        row.setShown(true);
        row.rect.y = kRowPitch * static_cast<float>(i);
        static_cast<engine::Label&>(row.child(0))
            .setText(semicolon == std::string::npos ? "" : line.substr(semicolon + 1));
        auto& field = static_cast<engine::TextField&>(row.child(1));
        // A line "25;14:07" shows 25 in the field and 14:07 in the label. Without a semicolon the
        // whole line becomes the count and the label stays blank.
        field.setText(line.substr(0, semicolon));
        field.onEndEdit.addListener(
            [this, i, &field](const std::string&) { changeCount(i, field); },
            "DayEditor.changeCount");
        auto& button = static_cast<engine::Button&>(row.child(2));
        button.onClick.addListener([this, i, &button] { deleteEntry(i, button); },
                                   "DayEditor.deleteEntry");
    }
}

void DayEditor::showTotal() {
    const std::string total = lines_.empty() ? std::string() : lines_[0];
    TotalText->setText(
        core::fillIn(services().tr("Total: {total} push-up", "Total: {total} push-ups",
                                   core::countShownIn(total)),
                     {{"total", total}}));
}

// Reads the log again just before an edit and compares it with lines_, so entries recorded since
// the rows were shown are not overwritten. On a difference it adopts the new lines, cancels a
// pending delete, has the rows rebuilt and throws: the entry number the caller holds may now mean
// another entry.
std::vector<std::string> DayEditor::currentLines() {
    std::vector<std::string> now;
    try {
        now = core::readDayLogLines(path_);
    } catch (const std::exception& e) {
        ShowToast(
            *services().bridge,
            core::fillIn(services().tr("Not changed: the day's log cannot be read ({reason})"),
                         {{"reason", core::reasonOf(e)}}));
        throw;
    }
    if (now != lines_) {
        lines_ = std::move(now);
        armed_.reset();
        schedule("showRows", 0);
        ShowToast(*services().bridge,
                  services().tr("Not changed: the day was recorded to meanwhile; look again"));
        throw std::runtime_error("day log '" + path_ + "' changed under the editor");
    }
    return now;
}

// The mirror changes only after the file has been rewritten, so after a failure lines_ still holds
// the earlier lines for the next comparison. A file time that could not be kept is logged and does
// not count as a failure.
void DayEditor::write(const std::vector<std::string>& lines, const std::string& done,
                      const std::string& logLine) {
    const auto& s = services();
    bool keptPlace = false;
    try {
        keptPlace = core::rewriteDayLogInPlace(path_, lines);
    } catch (const std::exception& e) {
        ShowToast(*s.bridge,
                  core::fillIn(s.tr("Not changed: the day's log cannot be written ({reason})"),
                               {{"reason", core::reasonOf(e)}}));
        throw;
    }
    lines_ = lines;
    if (!keptPlace) s.log->log("day log '" + path_ + "': its time could not be kept");
    s.log->log("day log '" + path_ + "' edited: " + logLine);
    ShowToast(*s.bridge, done);
}

void DayEditor::changeCount(std::size_t entry, engine::TextField& field) {
    const auto& s = services();
    // Leaving a count field cancels a pending delete, even if the count is unchanged.
    disarm();
    const std::string old = lines_.at(entry + 1).substr(0, lines_[entry + 1].find(';'));
    const std::string text = field.text();
    // Ending an edit without a change must not rewrite the file.
    if (text == old) return;
    std::int32_t count = 0;
    try {
        count = s.culture->parseInt(text);
    } catch (const core::FormatError&) {
        field.hint = s.tr("Type a whole number, e.g. 25");
        throw;
    }
    // count serves just for this check; withEntryCount() below is given the text itself.
    if (count < 0) {
        field.hint = s.tr("A count is 0 or more");
        throw core::FormatError("a negative count: " + text);
    }
    field.hint.clear();
    std::vector<std::string> changed;
    try {
        changed = core::withEntryCount(currentLines(), entry, text, *s.culture);
    } catch (const std::overflow_error& e) {
        field.hint = s.tr("The day's total would pass 2147483647");
        throw;
    }
    try {
        write(changed,
              core::fillIn(s.tr("Changed {old} to {new} push-ups"), {{"old", old}, {"new", text}}),
              "Changed " + old + " to " + text + " push-ups");
    } catch (...) {
        field.setText(old);  // the field shows what the log holds
        throw;
    }
    // The entries keep their places, so the rows and their listeners remain valid and the total is
    // the one other thing to refresh.
    showTotal();
}

// Needs two presses on the same row: the first arms the entry and asks "Sure?", the second deletes
// it. A press on another row disarms the earlier one and arms the new one instead.
void DayEditor::deleteEntry(std::size_t entry, engine::Button& button) {
    if (armed_ != entry) {
        disarm();
        armed_ = entry;
        if (engine::Label* label = button.label()) label->setText(services().tr("Sure?"));
        return;
    }
    armed_.reset();
    const std::string line = lines_.at(entry + 1);
    const auto semicolon = line.find(';');
    const std::string count = line.substr(0, semicolon);
    const std::string what =
        count + " push-ups" +
        (semicolon == std::string::npos ? "" : " at " + line.substr(semicolon + 1));
    const auto& s = services();
    const std::string done =
        semicolon == std::string::npos
            ? core::fillIn(s.tr("Deleted {count} push-ups"), {{"count", count}})
            : core::fillIn(s.tr("Deleted {count} push-ups at {time}"),
                           {{"count", count}, {"time", line.substr(semicolon + 1)}});
    const auto changed = core::withoutEntry(currentLines(), entry, *s.culture);
    try {
        write(changed, done, "Deleted " + what);
    } catch (...) {
        // The rows are not rebuilt after a failed write, so the label is put back here; armed_ is
        // already clear and disarm() would return at once.
        if (engine::Label* label = button.label()) label->setText(services().tr("Delete"));
        throw;
    }
    // Later entries move up by one, so entry 3 becomes entry 2, and the numbers held by the old
    // rows' listeners no longer fit. Rebuilding also refreshes the total.
    schedule("showRows", 0);
}

void DayEditor::disarm() {
    if (!armed_) return;
    // The armed number doubles as the row's position under Rows, so it is checked against the rows
    // that exist now.
    if (*armed_ < Rows->childCount())
        if (engine::Label* label =
                static_cast<engine::Button&>(Rows->child(*armed_).child(2)).label())
            label->setText(services().tr("Delete"));
    armed_.reset();
}

}  // namespace pm::app
