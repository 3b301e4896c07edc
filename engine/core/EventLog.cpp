#include "engine/core/EventLog.h"

#include <cstdio>

#include "engine/core/GameClock.h"

namespace engine {

namespace {
// A function-local static, so it is constructed before its first use, even during static
// initialisation.
EventLog::Sink& sink() {
    static EventLog::Sink s;
    return s;
}
}  // namespace

void EventLog::setSink(Sink s) {
    sink() = std::move(s);
}

bool EventLog::enabled() {
    return static_cast<bool>(sink());
}

void EventLog::write(std::string_view category, std::string_view text) {
    if (!sink()) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", GameClock::time());
    std::string line;
    line.reserve(text.size() + category.size() + 16);
    line.append(t).append("\t").append(category).append("\t").append(text);
    sink()(line);
}

void logError(std::string_view text) {
    EventLog::write("error", text);
}

}  // namespace engine
