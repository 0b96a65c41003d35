#include "platform/common/json_preferences.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "core/file_io.hpp"

namespace pm::platform {
namespace {

using Json = nlohmann::json;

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
    return std::nullopt;
}

// Reads the document into the two maps; false when it is not a store this code wrote.
bool parseStore(const std::string& text, std::map<std::string, int>& ints,
                std::map<std::string, float>& floats) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    // Members other than these two are left for newer versions to define; they are not kept.
    if (const auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return false;
        for (const auto& [key, value] : it->items()) {
            const auto v = intFromJson(value);
            if (!v) return false;
            ints[key] = *v;
        }
    }
    if (const auto it = doc.find("floats"); it != doc.end()) {
        if (!it->is_object()) return false;
        for (const auto& [key, value] : it->items()) {
            const auto v = floatFromJson(value);
            if (!v || ints.count(key) != 0) return false;
            floats[key] = *v;
        }
    }
    return true;
}

}  // namespace

JsonPreferences::JsonPreferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void JsonPreferences::load() {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, error))) return;
    const std::string text = core::readAllText(file_);
    if (parseStore(text, ints_, floats_)) return;
    ints_.clear();
    floats_.clear();
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        std::filesystem::rename(file_, aside);
        return;
    }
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
    const auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

float JsonPreferences::getFloat(const std::string& key) const {
    const auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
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
