#pragma once
// The preference keys the app stores, with the value a reader takes when a key is absent. No key
// is ever deleted. A photo's rotation key is built by photoRotationKey() (day_key.hpp).

#include <string_view>

namespace pm::core::prefs {

// float, seconds: the free-mode counting period; written on recording a free-mode session
// (never below kMinAverageTime), read at start with an existence check.
inline constexpr std::string_view kAverageTime = "AverageTime";
inline constexpr float kAverageTimeWhenAbsent = 3.0f;
inline constexpr float kMinAverageTime = 0.5f;
inline constexpr float kMaxAverageTime = 99.0f;
// A stored average is used when it is a period the average field could hold: from 0.5 to 99 (the
// field and the recording both clamp to that range). Anything else reads as absent; a tiny
// positive one would otherwise count thousands of push-ups a frame.
[[nodiscard]] inline bool isUsableAverageTime(float seconds) {
    return seconds >= kMinAverageTime && seconds <= kMaxAverageTime;  // false for NaN; +inf is above 99
}

// int, 0 or 1: whether the last session ran in metronome mode / had ticks on. Written at every
// "GO!"; at start only the value 1 turns a toggle on, so absent (0) leaves the scene's state.
inline constexpr std::string_view kMetronomeToggle = "MetronomeToggle";
inline constexpr std::string_view kMetronomeTickerToggle = "MetronomeTickerToggle";

// int: the last count submitted by hand; absent leaves the manual field as the scene has it.
inline constexpr std::string_view kManualInput = "ManualInput";

// int: index of the camera last used for a photo; absent reads as 0.
inline constexpr std::string_view kDeviceId = "DeviceID";

// float, degrees: rotation of the camera preview; absent leaves the preview as the scene has it.
inline constexpr std::string_view kPreviewRotation = "rot";

// float, degrees: a day photo's rotation under DayKey + "pic"; absent reads as 0.
inline constexpr std::string_view kPhotoRotationSuffix = "pic";

}  // namespace pm::core::prefs
