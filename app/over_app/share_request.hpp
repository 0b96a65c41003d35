#pragma once
// What a share of a picture carries: the subject, text and link the build gives, the same for a
// comparison and a time-lapse.

#include <filesystem>

#include "platform/services.hpp"
#include "platform/share_sheet.hpp"

namespace pm::app {

// The build's default subject and text are the app's own words, so they read in the user's
// language; words a build chose instead are its own and go as they are.
[[nodiscard]] platform::ShareRequest shareRequestFor(const platform::Services& s,
                                                     std::filesystem::path file);

}  // namespace pm::app
