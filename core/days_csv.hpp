#pragma once
// The day logs as a CSV for spreadsheets: a header, then one row per entry, days in calendar
// order:
//
//   date,total,count,time
//   2021-03-05,35,25,07:05PM
//   2021-03-05,35,10,07:07PM
//   2021-03-06,0,,
//
// The date is ISO (every spreadsheet reads it), the total and counts plain whole numbers; a day
// without entries has one row with its total alone. Fields are quoted where they need it
// (RFC 4180, with line feeds).

#include <string>
#include <vector>

#include "core/culture_formats.hpp"

namespace pm::core {

struct CsvDay {
    std::string dayKey;              // "dd.MM.yyyy"
    std::vector<std::string> lines;  // the DayLog's lines
};

// Days that are not named by a DayKey are left out (the caller lists them for the user). A
// damaged total is recounted from the entries; a count that does not read is written as it
// stands.
[[nodiscard]] std::string daysCsv(std::vector<CsvDay> days, const CultureFormats& culture);

}  // namespace pm::core
