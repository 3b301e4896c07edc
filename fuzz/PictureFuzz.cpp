/*
 * Feeds arbitrary bytes to the picture header reader and the decoder, and traps when a decoded
 * image contradicts the header or exceeds the side limit.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int width = 0, height = 0;
    std::string why;
    const bool sized = engine::pictureSize(bytes, width, height, why);
    bool ok = false;
    const engine::Image image = engine::decodeImage(bytes, &ok);
    // A refused picture ends the run here, so the header reader may accept bytes that the decoder
    // rejects.
    if (!ok) return 0;
    // Decoded pixels fit the bound and the header's claim.
    if (!sized || image.width != width || image.height != height ||
        image.width > engine::kMaxPictureSide || image.height > engine::kMaxPictureSide ||
        image.rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        __builtin_trap();
    return 0;
}
