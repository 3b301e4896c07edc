#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/AssetPacks.h"
#include "engine/media/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int badLine = 0;
    const bool ok = engine::checkAssetList(text, badLine);
    // A list taken is rows only; a refused one names a line it has.
    engine::TextLines lines(text);
    std::string_view line;
    int count = 0;
    while (lines.next(line)) {
        ++count;
        if (ok && line.find('\t') == std::string_view::npos) __builtin_trap();
    }
    if (!ok && (badLine < 1 || badLine > count)) __builtin_trap();
    return 0;
}
