/*
 * Keeps each preference in one map whose value is either an int or a float, the kind stored being
 * the type the key holds. A set replaces both value and type. The getters convert when asked for
 * the other type and never change what is stored.
 */
#pragma once
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <variant>

#include "platform/preferences.hpp"

namespace pm::platform::headless {

// Preferences held in memory, for unit tests.
class MemoryPreferences final : public Preferences {
  public:
    [[nodiscard]] int getInt(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        if (const int* i = std::get_if<int>(&it->second)) return *i;
        // A whole float within int reads as that int, as in the file-backed store.
        const double d = static_cast<double>(std::get<float>(it->second));
        // The range is tested before the cast because converting an out-of-range value to int is
        // undefined. 2.0f gives 2, 2.5f gives 0, and NaN fails the comparisons and gives 0.
        return d >= static_cast<double>(std::numeric_limits<int>::min()) &&
                       d <= static_cast<double>(std::numeric_limits<int>::max()) &&
                       d == std::trunc(d)
                   ? static_cast<int>(d)
                   : 0;
    }
    [[nodiscard]] float getFloat(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return 0.0f;
        if (const float* f = std::get_if<float>(&it->second)) return *f;
        // Large ints are rounded to what a float can hold: 16777217 reads as 16777216.
        return static_cast<float>(std::get<int>(it->second));
    }
    [[nodiscard]] bool hasKey(const std::string& key) const override {
        return values_.contains(key);
    }
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }

  private:
    std::map<std::string, std::variant<int, float>> values_;
};

}  // namespace pm::platform::headless
