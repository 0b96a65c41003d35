#pragma once
// Preferences kept in one JSON file: {"ints": {"K": 1}, "floats": {"AverageTime": 2.5}}.

#include <filesystem>
#include <map>
#include <string>

#include "platform/preferences.hpp"

namespace pm::platform {

class JsonPreferences final : public Preferences {
  public:
    // Loads `file`. A missing file is an empty store. A file that cannot be understood is moved
    // aside to "<name>.corrupt-<n>" (the first free n from 1) and the store starts empty, so
    // nothing the user had is overwritten; there is no log to tell, the kept file is the record.
    // Throws std::runtime_error when the file exists but cannot be read or moved aside.
    explicit JsonPreferences(std::filesystem::path file);

    [[nodiscard]] int getInt(const std::string& key) const override;
    [[nodiscard]] float getFloat(const std::string& key) const override;
    [[nodiscard]] bool hasKey(const std::string& key) const override;
    // Each set rewrites the whole file atomically before it returns; when the write fails it
    // throws std::runtime_error and the store keeps its previous value.
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  private:
    void load();
    void save() const;
    template <class Change>
    void replace(Change&& change);

    std::filesystem::path file_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
};

}  // namespace pm::platform
