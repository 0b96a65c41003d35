// Lists the texts of the scene files that a user reads, as a gettext template on standard
// output, for po/update_pot.sh beside the texts of the C++ sources. Widget texts, placeholders,
// close questions and drop-down options are taken; of controllers' values, the texts that are
// not asset paths or unit ids (which hold a '/').
//
//   pressmark-scene-texts ASSET_DIR

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
// msgid -> where it stands
std::map<std::string, std::set<std::string>> texts;

// A text without a letter ("+", "0", "00:00") reads the same in every language.
bool hasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
    });
}

void add(const json& v, const std::string& where) {
    if (v.is_string() && hasLetter(v.get<std::string>())) texts[v.get<std::string>()].insert(where);
}

void walkWidgets(const json& j, const std::string& where) {
    if (j.is_object()) {
        if (j.contains("kind")) {
            for (const char* key : {"text", "placeholder", "closeQuestion"})
                if (j.contains(key)) add(j[key], where);
            if (j.contains("options") && j["options"].is_array())
                for (const auto& o : j["options"]) add(o, where);
        }
        for (const auto& [k, v] : j.items())
            if (k != "values") walkWidgets(v, where);
    } else if (j.is_array()) {
        for (const auto& v : j) walkWidgets(v, where);
    }
}

void controllerValues(const json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) return;
    for (const auto& [k, v] : j["values"].items()) {
        const auto take = [&](const json& s) {
            if (s.is_string() && s.get<std::string>().find('/') == std::string::npos) add(s, where);
        };
        if (v.is_array())
            for (const auto& s : v) take(s);
        else
            take(v);
    }
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pressmark-scene-texts ASSET_DIR\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            e.path().filename() != "styles.json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        const json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) {
            std::cerr << f << ": not JSON\n";
            return 1;
        }
        const std::string where = "assets/" + std::filesystem::relative(f, root).generic_string();
        walkWidgets(j, where);
        controllerValues(j, where);
    }
    std::cout
        << "# The texts of Pressmark that a user reads. Made by po/update_pot.sh; do not edit.\n"
           "msgid \"\"\nmsgstr \"\"\n"
           "\"Project-Id-Version: pressmark\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n\n";
    for (const auto& [text, wheres] : texts) {
        for (const auto& w : wheres) std::cout << "#: " << w << "\n";
        std::cout << "msgid " << quoted(text) << "\nmsgstr \"\"\n\n";
    }
    return 0;
}
