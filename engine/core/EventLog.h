#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One line per event: "<t>\t<category>\t<text>", t in game seconds with three decimals.
// Front ends choose where lines go; tests capture them.
class EventLog {
  public:
    using Sink = std::function<void(const std::string& line)>;
    static void setSink(Sink sink);
    static void write(std::string_view category, std::string_view text);
    static bool enabled();
};

// The engine's own problems (a missing file): one "error" line.
void logError(std::string_view text);

}  // namespace engine
