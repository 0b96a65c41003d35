#pragma once
// Preferences kept in one JSON file: {"ints": {"K": 1}, "floats": {"AverageTime": 2.5}}.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/preferences.hpp"

namespace pm::platform {

class JsonPreferences final : public Preferences {
  public:
    // Loads `file`. A missing file is an empty store. A file holding anything that does not read
    // (not JSON, a wrong-typed section or value, a number out of range) keeps every value that
    // does: the original is moved aside to "<name>.corrupt-<n>" (the first free n from 1), the
    // values kept are written back at once, and recovery() tells what was dropped, so nothing the
    // user had is lost unseen. Throws std::runtime_error when the file exists but cannot be read
    // or moved aside.
    explicit JsonPreferences(std::filesystem::path file);

    struct Recovery {
        std::filesystem::path keptAside;    // where the original file now lies
        std::vector<std::string> dropped;   // one line per section or value that did not read
        std::string rewriteError;           // set when the kept values could not be written back
    };
    // Set when loading had to recover; the caller says so once.
    [[nodiscard]] const std::optional<Recovery>& recovery() const { return recovery_; }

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
    std::optional<Recovery> recovery_;
};

}  // namespace pm::platform
