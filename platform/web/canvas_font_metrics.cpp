/*
 * Answers text measuring by calling the page's canvas helper through EM_JS, with no state on the
 * C++ side. Sizes cross as doubles, the bold flag as 0 or 1, and results are narrowed back to
 * float.
 */
#include "platform/web/canvas_font_metrics.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace pm::platform::web {
namespace {

EM_JS(double, pm_text_width, (const char* text, int length, double size, int bold),
      { return Module.pm.canvas.measure(UTF8ToString(text, length), size, bold != 0); });
EM_JS(double, pm_line_height, (double size, int bold),
      { return Module.pm.canvas.lineHeight(size, bold != 0); });

}  // namespace

float CanvasFontMetrics::width(std::string_view text, float size, bool bold) const {
    // Empty text has width 0 without a call into JavaScript, so a view with a null data pointer
    // never reaches UTF8ToString.
    if (text.empty()) return 0;
    // UTF8ToString stops at a length in bytes; the view need not end in a terminator.
    return static_cast<float>(pm_text_width(text.data(), static_cast<int>(text.size()),
                                            static_cast<double>(size), bold ? 1 : 0));
}

float CanvasFontMetrics::lineHeight(float size, bool bold) const {
    return static_cast<float>(pm_line_height(static_cast<double>(size), bold ? 1 : 0));
}

}  // namespace pm::platform::web
