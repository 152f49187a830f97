// The best lap ever driven on a track, kept as the stored string setting "BestTime" followed
// by the track scene's name, as "mm:ss:cc" (minutes, seconds, hundredths): the form the car
// menu shows, with "--:--:--" while there is none.
#pragma once

#include <optional>
#include <string>

namespace racing {

namespace BestLapRecord {

std::string Key(const std::string& sceneName);
// Rounded to the hundredth; at most 99:59:99.
std::string Format(float seconds);
// Seconds, or none for text that is not in that form.
std::optional<float> Parse(const std::string& text);
// The stored best for the scene, when there is a readable one.
std::optional<float> Stored(const std::string& sceneName);
// Stores `lap` when it beats the stored best by a hundredth or more, or when there is none
// (or it cannot be read). True when it was stored.
bool Offer(const std::string& sceneName, float lap);

}  // namespace BestLapRecord

}  // namespace racing
