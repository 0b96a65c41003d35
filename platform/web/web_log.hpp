#pragma once
// The debug log in a browser: every line to the console, and the last lines kept in a file of the
// data root, so a user can hand them over after something went wrong.

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/debug_log.hpp"

namespace pm::platform::web {

class WebLog final : public DebugLog {
  public:
    static constexpr std::size_t kKeptLines = 200;
    explicit WebLog(std::filesystem::path file) : file_(std::move(file)) {}
    void log(std::string_view line) override;

  private:
    std::filesystem::path file_;
    std::deque<std::string> lines_;
};

}  // namespace pm::platform::web
