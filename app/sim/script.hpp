#pragma once
// A scenario file: one command a line, words separated by spaces, texts in double quotes with
// \n \t \" \\ escapes, and # comments.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace pm::app::sim {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Command {
    int line = 0;
    std::string source;  // the line as written
    std::vector<Word> words;
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    [[nodiscard]] int line() const { return line_; }

  private:
    int line_;
};

// Splits one line into words; throws ScriptError on an unterminated text or a bad escape.
[[nodiscard]] std::vector<Word> splitWords(const std::string& line, int lineNumber);
[[nodiscard]] std::vector<Command> parseScript(const std::string& text);

// A word read as a number; throws ScriptError naming the line.
[[nodiscard]] double numberOf(const Word& w, int line);
// A word read as a whole number within [min, max], or within int; throws ScriptError otherwise.
[[nodiscard]] std::int64_t wholeNumberOf(const Word& w, int line, std::int64_t min,
                                         std::int64_t max);
[[nodiscard]] int intOf(const Word& w, int line);
// A text as a scenario writes it: in quotes, with its escapes.
[[nodiscard]] std::string quotedText(const std::string& s);
// A number in up to 9 significant digits, for messages.
[[nodiscard]] std::string shortNumber(double v);

}  // namespace pm::app::sim
