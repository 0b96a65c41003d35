#include "platform/common/json_preferences.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/file_io.hpp"
#include "core/text_excerpt.hpp"

namespace pm::platform {
namespace {

using Json = nlohmann::json;

// A store holds a few dozen keys and one photo rotation per day: years of use stay under a
// megabyte. More is not a store this app wrote, and is not read into memory.
constexpr std::size_t kMaxStoreBytes = 4u << 20;

// The file's text, or nothing with `problem` set when what is there is not a store at all: a
// pipe, a device or a file far larger than any store. A file that cannot be read for any other
// reason (permission) throws, as the user can mend it.
std::optional<std::string> readStore(const std::filesystem::path& file, std::string& problem) {
    try {
        return core::readAllText(file, kMaxStoreBytes);
    } catch (const std::system_error& e) {
        if (e.code() != core::notRegularFile() && e.code() != std::errc::file_too_large) throw;
        problem = "the file cannot be read: " + core::reasonOf(e);
        return std::nullopt;
    }
}

// JSON has no NaN or infinities; they are kept as these strings so that every float survives.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

Json floatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    // A float widened to double is written with enough digits to read back the same double,
    // and so the same float.
    return static_cast<double>(value);
}

// A whole number within int, or nothing.
std::optional<int> wholeInt(double d) {
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min()) &&
          d <= static_cast<double>(std::numeric_limits<int>::max())) ||
        d != std::trunc(d))
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<float> floatFromJson(const Json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (value == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (value == kInfinity) return std::numeric_limits<float>::infinity();
    if (value == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<int> intFromJson(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    // "2.0" or "1e3" is a whole number written as a float.
    if (value.is_number_float()) return wholeInt(value.get<double>());
    return std::nullopt;
}

// Containers are named, not written out: one nested a million deep would not even dump.
std::string describe(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    return core::quotedExcerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Reads what it can of the document into the two maps and returns one line for each part that
// does not read; nothing at all when the store is whole.
std::vector<std::string> parseStore(const std::string& text, std::map<std::string, int>& ints,
                                    std::map<std::string, float>& floats) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return {"the file is not JSON"};
    if (!doc.is_object()) return {"the file holds " + describe(doc) + ", not an object"};
    std::vector<std::string> dropped;
    // Members other than these two are left for newer versions to define; they are not kept.
    const auto section = [&](const char* name, auto&& read) {
        const auto it = doc.find(name);
        if (it == doc.end()) return;
        if (!it->is_object()) {
            dropped.push_back(std::string("\"") + name + "\" is " + describe(*it) +
                              ", not an object");
            return;
        }
        for (const auto& item : it->items()) {
            if (!read(item.key(), item.value()))
                dropped.push_back(std::string(name) + " " + core::quotedExcerpt(item.key()) + ": " +
                                  describe(item.value()) + " does not read");
        }
    };
    section("ints", [&](const std::string& key, const Json& value) {
        const auto v = intFromJson(value);
        if (v) ints[key] = *v;
        return v.has_value();
    });
    section("floats", [&](const std::string& key, const Json& value) {
        // A key holds one type: the int, read first, wins.
        const auto v = ints.count(key) == 0 ? floatFromJson(value) : std::nullopt;
        if (v) floats[key] = *v;
        return v.has_value();
    });
    return dropped;
}

}  // namespace

JsonPreferences::JsonPreferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void JsonPreferences::load() {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, error))) return;
    std::string problem;
    const auto text = readStore(file_, problem);
    auto dropped = text ? parseStore(*text, ints_, floats_) : std::vector<std::string>{problem};
    if (dropped.empty()) return;
    Recovery r;
    r.dropped = std::move(dropped);
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        std::filesystem::rename(file_, aside);
        r.keptAside = std::move(aside);
        break;
    }
    // What did read is written back at once: a run that sets nothing must not lose it.
    if (!ints_.empty() || !floats_.empty()) {
        try {
            save();
        } catch (const std::exception& e) {
            r.rewriteError = e.what();
        }
    }
    recovery_ = std::move(r);
}

void JsonPreferences::save() const {
    Json ints = Json::object();
    for (const auto& [key, value] : ints_) ints[key] = value;
    Json floats = Json::object();
    for (const auto& [key, value] : floats_) floats[key] = floatToJson(value);
    const Json doc = {{"ints", std::move(ints)}, {"floats", std::move(floats)}};
    core::writeAllTextAtomic(file_, doc.dump(2) + "\n");
}

int JsonPreferences::getInt(const std::string& key) const {
    if (const auto it = ints_.find(key); it != ints_.end()) return it->second;
    if (const auto it = floats_.find(key); it != floats_.end())
        return wholeInt(static_cast<double>(it->second)).value_or(0);
    return 0;
}

float JsonPreferences::getFloat(const std::string& key) const {
    if (const auto it = floats_.find(key); it != floats_.end()) return it->second;
    if (const auto it = ints_.find(key); it != ints_.end()) return static_cast<float>(it->second);
    return 0.0f;
}

bool JsonPreferences::hasKey(const std::string& key) const {
    return ints_.count(key) != 0 || floats_.count(key) != 0;
}

void JsonPreferences::setInt(const std::string& key, int value) {
    replace([&] {
        ints_[key] = value;
        floats_.erase(key);
    });
}

void JsonPreferences::setFloat(const std::string& key, float value) {
    replace([&] {
        floats_[key] = value;
        ints_.erase(key);
    });
}

// Applies a change and writes the file; when the write fails the store goes back to what it was.
template <class Change>
void JsonPreferences::replace(Change&& change) {
    const auto oldInts = ints_;
    const auto oldFloats = floats_;
    change();
    try {
        save();
    } catch (...) {
        ints_ = oldInts;
        floats_ = oldFloats;
        throw;
    }
}

}  // namespace pm::platform
