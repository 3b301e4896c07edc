#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ReplayEvent> events;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (parseReplay(text, "fuzz.txt", events, error)) {
        // What the driver relies on: times in bounds, drags with moves.
        for (const ReplayEvent& e : events)
            if (e.time < 0 || e.time > kMaxGameSeconds ||
                (e.kind == ReplayEvent::Drag && e.moves < 1))
                __builtin_trap();
        replayEnd(events);
    } else if (error.empty() || error.size() > 2000) {
        __builtin_trap();  // a refusal says why, readably
    }
    return 0;
}
