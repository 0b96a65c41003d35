/*
 * Builds the request for sharing a picture from words fixed at build time, translating only those
 * left at their defaults.
 */
#include "app/over_app/share_request.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "core/message_catalog.hpp"

#ifndef PRESSMARK_SHARE_SUBJECT
#error "the build gives the share subject, text and link (app/CMakeLists.txt)"
#endif

namespace pm::app {

namespace {
// The defaults of app/CMakeLists.txt.
constexpr const char* kDefaultSubject = core::translatable("Pushups are Great!");
constexpr const char* kDefaultText = core::translatable("Look at my results!");

std::string inLanguage(const platform::Services& s, std::string_view built, const char* fallback) {
    // built is a string_view, so this compares the characters, not the pointers: a build that
    // spells out the default word for word is translated too.
    return built == fallback ? s.tr(fallback) : std::string(built);
}
}  // namespace

platform::ShareRequest shareRequestFor(const platform::Services& s, std::filesystem::path file) {
    return {std::move(file), inLanguage(s, PRESSMARK_SHARE_SUBJECT, kDefaultSubject),
            inLanguage(s, PRESSMARK_SHARE_TEXT, kDefaultText), PRESSMARK_SHARE_LINK};
}

}  // namespace pm::app
