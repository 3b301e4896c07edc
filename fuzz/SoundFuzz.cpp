#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    // A refusal says why.
    if (!engine::checkSoundData(bytes, "fuzz.mp3", why) && why.empty()) __builtin_trap();
    return 0;
}
