#pragma once
// The desktop's debug log: every line to stderr and appended to a log file.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/debug_log.hpp"

namespace pm::platform {

class FileLog final : public DebugLog {
  public:
    // Opens `file` for appending (created if missing); throws std::runtime_error when it cannot.
    // `echoToStderr` = false writes the file only.
    explicit FileLog(const std::filesystem::path& file, bool echoToStderr = true);
    // Only stderr: for a data folder where no log file can be kept.
    FileLog();

    // Writes the line and a line end, flushed at once so a crash loses nothing logged before it.
    void log(std::string_view line) override;

  private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool echo_;
};

}  // namespace pm::platform
