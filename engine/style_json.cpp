/*
 * Turns JSON objects into styles through a table that maps each key to a setter. The setter calls
 * a reader that checks the JSON type before converting, and every reader reports trouble as
 * std::invalid_argument with the key in its text. Parsing a sheet adds the style's name in front,
 * so a message gains context on its way out. The first problem ends the parse, and no partial
 * style or sheet is returned.
 */
#include "engine/style_json.hpp"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace pm::engine {
namespace {

using Json = nlohmann::json;

std::invalid_argument keyError(const std::string& key, const std::string& why) {
    return std::invalid_argument("style key \"" + key + "\": " + why);
}

std::string textOf(const std::string& key, const Json& v) {
    if (!v.is_string()) throw keyError(key, "expected a text");
    return v.get<std::string>();
}

float numberOf(const std::string& key, const Json& v) {
    if (!v.is_number()) throw keyError(key, "expected a number");
    return v.get<float>();
}

bool flagOf(const std::string& key, const Json& v) {
    if (!v.is_boolean()) throw keyError(key, "expected true or false");
    return v.get<bool>();
}

Color colorOf(const std::string& key, const Json& v) {
    try {
        return parseColor(textOf(key, v));
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // textOf has already named the key in its own error, so that one passes unchanged; only
        // parseColor's message, which starts with "bad colour", gets the key added. This relies on
        // keyError's wording starting with "style key".
        if (what.rfind("style key", 0) == 0) throw;
        throw keyError(key, what);
    }
}

// Accepts only an exact, case-sensitive match. The list of words grows while searching, so it is
// complete by the time the error needs it.
std::string oneOf(const std::string& key, const Json& v, std::initializer_list<const char*> words) {
    const std::string s = textOf(key, v);
    std::string list;
    for (const char* w : words) {
        if (s == w) return s;
        list += list.empty() ? "" : ", ";
        list += w;
    }
    throw keyError(key, "\"" + s + "\" is not one of " + list);
}

using Setter = std::function<void(Style&, const std::string&, const Json&)>;

// Built on the first call and shared by later ones. A new style key needs an entry here, or
// parseStyle refuses it as unknown; the field must also be added to Style::mergedWith, or it is
// lost when styles are merged.
const std::map<std::string, Setter, std::less<>>& setters() {
    static const std::map<std::string, Setter, std::less<>> table = {
        {"background",
         [](Style& s, const std::string& k, const Json& v) { s.background = colorOf(k, v); }},
        {"foreground",
         [](Style& s, const std::string& k, const Json& v) { s.foreground = colorOf(k, v); }},
        {"border", [](Style& s, const std::string& k, const Json& v) { s.border = colorOf(k, v); }},
        {"accent", [](Style& s, const std::string& k, const Json& v) { s.accent = colorOf(k, v); }},
        {"borderWidth",
         [](Style& s, const std::string& k, const Json& v) { s.borderWidth = numberOf(k, v); }},
        {"cornerRadius",
         [](Style& s, const std::string& k, const Json& v) { s.cornerRadius = numberOf(k, v); }},
        {"fontSize",
         [](Style& s, const std::string& k, const Json& v) { s.fontSize = numberOf(k, v); }},
        {"bold", [](Style& s, const std::string& k, const Json& v) { s.bold = flagOf(k, v); }},
        {"align",
         [](Style& s, const std::string& k, const Json& v) {
             s.align = oneOf(k, v, {"left", "center", "right"});
         }},
        {"valign",
         [](Style& s, const std::string& k, const Json& v) {
             s.valign = oneOf(k, v, {"top", "middle", "bottom"});
         }},
        {"padding",
         [](Style& s, const std::string& k, const Json& v) { s.padding = numberOf(k, v); }},
        {"wrap", [](Style& s, const std::string& k, const Json& v) { s.wrap = flagOf(k, v); }},
        {"tabStop",
         [](Style& s, const std::string& k, const Json& v) { s.tabStop = numberOf(k, v); }},
        {"base", [](Style& s, const std::string& k, const Json& v) { s.base = textOf(k, v); }},
    };
    return table;
}

}  // namespace

Style parseStyle(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a style must be an object");
    Style style;
    for (const auto& [key, value] : json.items()) {
        const auto it = setters().find(key);
        if (it == setters().end()) throw keyError(key, "unknown key");
        // A null value is refused by the type check rather than taken as "not set"; to leave a
        // field unset, omit its key.
        it->second(style, key, value);
    }
    return style;
}

StyleSheet parseStyleSheet(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a style sheet must be an object");
    StyleSheet sheet;
    for (const auto& [name, value] : json.items()) {
        try {
            sheet[name] = parseStyle(value);
        } catch (const std::invalid_argument& e) {
            // A problem reads, for example: style "button": style key "bold": expected true or
            // false.
            throw std::invalid_argument("style \"" + name + "\": " + e.what());
        }
    }
    return sheet;
}

}  // namespace pm::engine
