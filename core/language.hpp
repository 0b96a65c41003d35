#pragma once
// Which language the app's texts are shown in, from the environment as gettext reads it: the
// locale for messages is the first set of LC_ALL, LC_MESSAGES and LANG; while it is not "C" or
// "POSIX", LANGUAGE may list preferred languages before it ("fr:de"). Each name gives the
// catalogs to try, most specific first: "de_AT.UTF-8@euro" gives "de_AT", then "de".

#include <string>
#include <string_view>
#include <vector>

namespace pm::core {

struct LocaleEnvironment {
    std::string_view language;  // LANGUAGE
    std::string_view all;       // LC_ALL
    std::string_view messages;  // LC_MESSAGES
    std::string_view lang;      // LANG
};

// The catalog names to try, in order, without repeats. Empty: English, the texts as written.
[[nodiscard]] std::vector<std::string> catalogCandidates(const LocaleEnvironment& env);

// One language name, as a command line or a browser gives it ("de-DE", "pt_BR.UTF-8", "fr"):
// the catalog names to try. Refuses nothing; an unusable name gives no candidates.
[[nodiscard]] std::vector<std::string> catalogCandidates(std::string_view name);

}  // namespace pm::core
