#pragma once
// The data root in the browser's IndexedDB (emscripten's IDBFS, mounted at /data before main()).
// Files are written as everywhere, whole and renamed into place; each rename under the root starts
// a sync to IndexedDB (js/storage.js). A sync that fails (storage full, a private window that
// refuses it) is said in a toast and logged, once per failure streak, and a later success says the
// data is kept again.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/debug_log.hpp"
#include "platform/web/page_text.hpp"

namespace pm::platform::web {

class WebStorage {
  public:
    static constexpr const char* kRoot = "/data";

    WebStorage(DebugLog& log, Say say);
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    [[nodiscard]] static std::filesystem::path root() { return kRoot; }
    // Why IndexedDB could not be read at start (the app then runs on an empty folder), or empty.
    [[nodiscard]] static std::string loadProblem();

    void syncFailed(const std::string& why);
    void syncRecovered();

  private:
    DebugLog& log_;
    Say say_;
    bool failing_ = false;
};

}  // namespace pm::platform::web
