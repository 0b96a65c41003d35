/*
 * Splits text at newlines, cuts each paragraph into words and tabs, and feeds these in order to a
 * line builder that appends finished lines to the shared result. Words gather in a pending run,
 * which is measured as a whole and written to the line at a tab or a line end. Each paragraph ends
 * with newLine, without which its last run would be lost.
 */
#include "engine/text_layout.hpp"

#include <cmath>

#include <algorithm>
#include <utility>

namespace pm::engine {
namespace {

std::string trimRight(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string{} : s.substr(0, end + 1);
}

// Words with the spaces that follow them, and tabs, in order.
std::vector<std::string> tokens(const std::string& paragraph) {
    // "a  b\tc" gives "a  ", "b", tab, "c"; leading spaces form a token of their own, so
    // indentation survives.
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const char c = paragraph[i];
        if (c == '\t') {
            if (!current.empty()) out.push_back(std::exchange(current, {}));
            out.emplace_back("\t");
        } else if (c != ' ' && !current.empty() && current.back() == ' ') {
            out.push_back(std::exchange(current, std::string(1, c)));
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

class LineBuilder {
  public:
    LineBuilder(const MeasureFn& measure, std::vector<TextLine>& lines)
        : measure_(measure), lines_(lines) {}

    void flushRun() {
        if (run_.empty()) return;
        const std::string shown = trimRight(run_);
        if (!shown.empty()) {
            // The stored text keeps its trailing spaces, and the position after it counts them,
            // but the line's width does not. A run of spaces alone adds no run yet still moves the
            // position.
            line_.runs.push_back({runX_, run_});
            line_.width = std::max(line_.width, runX_ + measure_(shown));
        }
        x_ = runX_ + measure_(run_);
        run_.clear();
        runX_ = x_;
    }
    void newLine() {
        flushRun();
        lines_.push_back(std::move(line_));
        line_ = {};
        x_ = runX_ = 0;
    }
    void tab(float tabStop) {
        flushRun();
        const float stop = std::max(1.0f, tabStop);
        // Goes strictly forward: with stops every 120, x = 50 moves to 120 and x = 120 to 240. The
        // minimum of 1 above keeps the division away from zero.
        x_ = (std::floor(x_ / stop) + 1) * stop;
        runX_ = x_;
    }
    void word(const std::string& w, float wrapWidth, bool breakLong) {
        // A word at the very start of a line is never wrapped, since a new line would give it no
        // more room. A wrap width of 0 or less turns wrapping off.
        if (wrapWidth > 0 && (!line_.runs.empty() || !run_.empty() || runX_ > 0)) {
            const float end = runX_ + measure_(trimRight(run_ + w));
            if (end > wrapWidth) {
                newLine();
                run_ = w;
                if (breakLong) cutLongRun(wrapWidth);
                return;
            }
        }
        run_ += w;
        if (breakLong) cutLongRun(wrapWidth);
    }

  private:
    // While the run starts its line and is wider than the line, moves its tail to the next line.
    void cutLongRun(float wrapWidth) {
        while (wrapWidth > 0 && line_.runs.empty() && runX_ == 0 &&
               measure_(trimRight(run_)) > wrapWidth) {
            std::size_t fit = 0;
            // Steps by whole characters; nextChar returns size + 1 past the end, which ends the
            // loop.
            for (std::size_t i = nextChar(run_, 0); i <= run_.size(); i = nextChar(run_, i)) {
                if (measure_(run_.substr(0, i)) > wrapWidth) break;
                fit = i;
                if (i == run_.size()) break;
            }
            if (fit == 0) fit = nextChar(run_, 0);  // at least one character a line
            std::size_t cut = fit;
            // The mark stays on the upper line: if 7 bytes of "a/bc/def" fit, the cut comes after
            // "a/bc/". A mark at index 0 is ignored, so a leading slash is not left alone on a
            // line.
            if (const auto mark = run_.find_last_of("/-", fit - 1);
                mark != std::string::npos && mark > 0)
                cut = mark + 1;
            if (cut >= run_.size()) break;  // one character wider than the line stays
            std::string rest = run_.substr(cut);
            run_.resize(cut);
            newLine();
            run_ = std::move(rest);
        }
    }
    static std::size_t nextChar(const std::string& s, std::size_t i) {
        if (i >= s.size()) return s.size() + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut never splits one.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        return i;
    }

    const MeasureFn& measure_;
    std::vector<TextLine>& lines_;
    TextLine line_;
    std::string run_;
    float runX_ = 0;
    float x_ = 0;
};

}  // namespace

std::vector<TextLine> layoutText(const std::string& text, const MeasureFn& measure, float wrapWidth,
                                 float tabStop, bool breakLongWords) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    // The <= makes empty text give one empty line, and "a\n" give two.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        LineBuilder builder(measure, lines);
        for (const auto& t : tokens(paragraph)) {
            if (t == "\t")
                builder.tab(tabStop);
            else
                builder.word(t, wrapWidth, breakLongWords);
        }
        builder.newLine();
        start = end + 1;
    }
    return lines;
}

}  // namespace pm::engine
