/*
 * Schedules toasts one after another by giving each a start and an end time when it is queued;
 * visible() drops the ended ones from the front.
 */
#include "engine/toast_queue.hpp"

#include <algorithm>

namespace pm::engine {
namespace {
constexpr double kFadeIn = 0.2;
constexpr double kFadeOut = 0.5;
}  // namespace

void ToastQueue::show(std::string text, double seconds, double now) {
    const double start = queue_.empty() ? now : std::max(now, queue_.back().end);
    queue_.push_back({std::move(text), start, start + seconds});
}

std::vector<ToastView> ToastQueue::visible(double now) {
    while (!queue_.empty() && queue_.front().end <= now) queue_.pop_front();
    if (queue_.empty() || queue_.front().start > now) return {};
    const Toast& t = queue_.front();
    // For a toast from 10 to 12, opacity is 0.5 at 10.1 and again at 11.75.
    const double in = (now - t.start) / kFadeIn;
    const double out = (t.end - now) / kFadeOut;
    const auto opacity = static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
    return {ToastView{t.text, opacity}};
}

}  // namespace pm::engine
