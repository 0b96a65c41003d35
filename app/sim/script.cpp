/*
 * Turns scenario text into commands and words, and words into numbers. parseScript hands each line
 * to splitWords and keeps the words with their line number, which the number readers later take to
 * name the place of an error. intOf rests on wholeNumberOf, and that on numberOf, so they refuse
 * malformed numbers alike.
 */
#include "app/sim/script.hpp"

#include "core/text_excerpt.hpp"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace pm::app::sim {

std::vector<Word> splitWords(const std::string& line, int lineNumber) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word could begin: a#b stays one word, and a # in
        // quotes is text.
        if (c == '#') break;
        if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    text.push_back(d);
                    continue;
                }
                // A backslash at the very end leaves closed false, so the line is reported as an
                // unclosed text.
                if (i >= line.size()) break;
                switch (const char e = line[i++]) {
                    case 'n':
                        text.push_back('\n');
                        break;
                    case 't':
                        text.push_back('\t');
                        break;
                    case '"':
                        text.push_back('"');
                        break;
                    case '\\':
                        text.push_back('\\');
                        break;
                    default:
                        throw ScriptError(lineNumber, std::string("unknown escape \\") + e);
                }
            }
            if (!closed) throw ScriptError(lineNumber, "a text is not closed with \"");
            // The flag lets a caller tell "5" from 5, and an empty pair of quotes still yields a
            // word.
            words.push_back({std::move(text), true});
            continue;
        }
        // The character at i is no blank, so the word has at least one character and the loop
        // moves on. A quote inside such a word is kept as it stands.
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.push_back({line.substr(i, j - i), false});
        i = j;
    }
    return words;
}

std::vector<Command> parseScript(const std::string& text) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so the number is that of the line in the file.
        ++n;
        auto words = splitWords(line, n);
        if (words.empty()) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back({n, line, std::move(words)});
    }
    return out;
}

double numberOf(const Word& w, int line) {
    try {
        std::size_t used = 0;
        const double v = std::stod(w.text, &used);
        // stod stops at the first character it cannot use: for 12abc, used is 2 of 5. The throw
        // lands in the handler below and gives the same message as a word with no number.
        if (used != w.text.size()) throw std::invalid_argument("junk");
        return v;
    } catch (const std::exception&) {
        throw ScriptError(line, core::quotedExcerpt(w.text) + " is not a number");
    }
}

// The range test is negated as a whole so that NaN, which fails both comparisons, is refused too.
// With a range of 0 to 10, 2.5 falls to the trunc test and 11 to the range.
std::int64_t wholeNumberOf(const Word& w, int line, std::int64_t min, std::int64_t max) {
    const double v = numberOf(w, line);
    // Compared as doubles first: casting one outside the target's range is undefined.
    if (!(v >= static_cast<double>(min) && v <= static_cast<double>(max)) || v != std::trunc(v))
        throw ScriptError(line, core::quotedExcerpt(w.text) + " is not a whole number from " +
                                    std::to_string(min) + " to " + std::to_string(max));
    return static_cast<std::int64_t>(v);
}

int intOf(const Word& w, int line) {
    return static_cast<int>(wholeNumberOf(w, line, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
}

// The counterpart of splitWords: reading the result back gives the same text. Other characters, a
// carriage return among them, pass unchanged.
std::string quotedText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out.push_back(c);
        }
    }
    return out + "\"";
}

std::string shortNumber(double v) {
    std::ostringstream s;
    // The default format drops trailing zeros, so 0.5 prints as 0.5 and 2.0 as 2.
    s << std::setprecision(9) << v;
    return s.str();
}

}  // namespace pm::app::sim
