#pragma once

#include <functional>
#include <string>

namespace engine {

inline constexpr int kLogDebug = 3;

// The Android log: one call with priority, tag and text. Front ends route it (the event
// log by default; the platform log on a device).
void androidLog(int priority, const std::string& tag, const std::string& text);
void setAndroidLogSink(std::function<void(int, const std::string&, const std::string&)> sink);

}  // namespace engine
