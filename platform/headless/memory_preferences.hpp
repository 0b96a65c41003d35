#pragma once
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
        return it != values_.end() && std::holds_alternative<int>(it->second)
                   ? std::get<int>(it->second)
                   : 0;
    }
    [[nodiscard]] float getFloat(const std::string& key) const override {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<float>(it->second)
                   ? std::get<float>(it->second)
                   : 0.0f;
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
