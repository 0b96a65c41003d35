#include "platform/web/web_log.hpp"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace pm::platform::web {
namespace {

EM_JS(void, pm_console_log, (const char* text), { console.log(UTF8ToString(text)); });

}  // namespace

void WebLog::log(std::string_view line) {
    std::string text(line);
    pm_console_log(text.c_str());
    lines_.push_back(std::move(text));
    if (lines_.size() > kKeptLines) lines_.pop_front();
    // Rewritten in place rather than renamed: a rename would ask IndexedDB for a sync on every
    // line; the file goes along with the next sync of the app's own writes.
    std::FILE* f = std::fopen(file_.c_str(), "w");
    if (f == nullptr) return;
    for (const auto& l : lines_) {
        std::fputs(l.c_str(), f);
        std::fputc('\n', f);
    }
    std::fclose(f);
}

}  // namespace pm::platform::web
