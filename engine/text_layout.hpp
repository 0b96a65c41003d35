#pragma once
// Breaks a text into lines of runs: "\n" starts a line, "\t" moves to the next tab stop, and with
// a wrap width words that would pass it move to a new line. A word longer than a whole line stays
// whole unless `breakLongWords` asks for it to be cut (after its last '/' or '-' that fits, else
// after its last character that fits), as a file path in a message must. Measuring is left to the
// caller so the rules can be checked without a font.

#include <functional>
#include <string>
#include <vector>

namespace pm::engine {

struct TextRun {
    float x = 0;  // from the start of the line
    std::string text;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;  // to the end of the last run, trailing spaces excluded
};

using MeasureFn = std::function<float(const std::string&)>;

[[nodiscard]] std::vector<TextLine> layoutText(const std::string& text, const MeasureFn& measure,
                                               float wrapWidth, float tabStop,
                                               bool breakLongWords = false);

}  // namespace pm::engine
