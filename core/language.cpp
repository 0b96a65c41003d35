/*
 * Turns locale names into catalog names to look up. Both overloads feed addName, which appends to
 * the caller's list, so call order is preference order. The environment overload adds the LANGUAGE
 * entries before the locale itself.
 */
#include "core/language.hpp"

#include <algorithm>

namespace pm::core {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void addName(std::string_view name, std::vector<std::string>& out) {
    // Encoding and modifier say nothing about the language.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    if (name.empty() || name == "C" || name == "POSIX") return;
    std::string lang;
    std::string region;
    std::size_t i = 0;
    while (i < name.size() && isAsciiLetter(name[i])) lang += static_cast<char>(name[i++] | 0x20);
    // A language code has two or three letters; "english" adds nothing.
    if (lang.size() < 2 || lang.size() > 3) return;
    if (i < name.size() && (name[i] == '_' || name[i] == '-')) {
        ++i;
        while (i < name.size() && (isAsciiLetter(name[i]) || (name[i] >= '0' && name[i] <= '9'))) {
            const char c = name[i++];
            // Only letters are masked, since clearing that bit would corrupt a digit: "pt-br"
            // gives "pt_BR", then "pt".
            region += isAsciiLetter(c) ? static_cast<char>(c & ~0x20) : c;
        }
    }
    const auto add = [&](std::string s) {
        // The earliest position wins: "de_AT:de" with locale de_DE gives de_AT, de, de_DE.
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    };
    if (!region.empty()) add(lang + "_" + region);
    add(lang);
}

}  // namespace

std::vector<std::string> catalogCandidates(std::string_view name) {
    std::vector<std::string> out;
    addName(name, out);
    return out;
}

std::vector<std::string> catalogCandidates(const LocaleEnvironment& env) {
    std::string_view locale = !env.all.empty()        ? env.all
                              : !env.messages.empty() ? env.messages
                                                      : env.lang;
    std::vector<std::string> out;
    const std::string_view bare = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    // Compared without the encoding, so "C.UTF-8" also switches LANGUAGE off.
    if (locale.empty() || bare == "C" || bare == "POSIX") return out;
    std::string_view list = env.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        addName(list.substr(0, colon), out);
        // Without this break, npos + 1 wraps to 0 and the loop never ends.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    addName(locale, out);
    return out;
}

}  // namespace pm::core
