#pragma once
// DayEditor: changes a logged day from its detail view. Every entry is a row with its count in a
// field (changed when the editing ends) and a Delete button (a second tap deletes). Each change
// rewrites the day's log whole with its total recounted, and only once the write succeeded does
// anything on screen change; the day keeps its place in the history. Done goes back to the
// day's detail, read afresh, and tells Main when its own day's total moved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

class Main;
class StatsManager;

class DayEditor final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;

    // Opens the editor on the day the detail view shows; a log that cannot be read is said and
    // the detail stays (the scene's actions after this do not run).
    void Open();
    // Back to the detail, with the history list and the day read afresh.
    void Close();

    StatsManager* stats = nullptr;
    Main* m = nullptr;
    engine::Label* TitleText = nullptr;
    engine::Label* TotalText = nullptr;
    engine::Widget* Rows = nullptr;         // holds one copy of RowTemplate per entry
    engine::Widget* RowTemplate = nullptr;  // time label, count field, Delete button

  private:
    void showRows();
    void showTotal();
    void changeCount(std::size_t entry, engine::TextField& field);
    void deleteEntry(std::size_t entry, engine::Button& button);
    // The day's lines as they are on disk now, refused (said, and the rows shown afresh) when
    // they are no longer the lines the rows show: the day was recorded to meanwhile.
    [[nodiscard]] std::vector<std::string> currentLines();
    // `done` is the toast in the user's language, `logLine` the same in English.
    void write(const std::vector<std::string>& lines, const std::string& done,
               const std::string& logLine);
    void disarm();

    std::string path_;
    std::string dayName_;
    std::int32_t index_ = 0;
    std::vector<std::string> lines_;    // as last read or written
    std::optional<std::size_t> armed_;  // the entry whose Delete was tapped once
};

}  // namespace pm::app
