#pragma once
#include <filesystem>
#include <string>

namespace pm::platform {

struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
    std::string link;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Opens the sheet; returns at once. The app may lose focus while it is open.
    virtual void share(const ShareRequest& request) = 0;
};

}  // namespace pm::platform
