/*
 * Checks that settings text survives a round trip: whatever parses is formatted, parsed again and
 * compared entry by entry.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::UserSettings::Values values;
    int badLine = 0;
    if (!engine::parseSettingsText(text, values, badLine)) return 0;
    // What was read is written back and read again unchanged.
    engine::UserSettings::Values again;
    if (!engine::parseSettingsText(engine::formatSettingsText(values), again, badLine))
        __builtin_trap();
    // The loop below walks only the first set of values, so an extra key in the second would show
    // up only here.
    if (again.size() != values.size()) __builtin_trap();
    for (const auto& [key, v] : values)
        if (again[key].isBool != v.isBool || again[key].number != v.number) __builtin_trap();
    return 0;
}
