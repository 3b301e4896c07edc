#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Decodes a PNG's pixels as straight RGBA rows, top first, into `out` (width x height x 4
// bytes, the size its header claims): no decoded copy made aside. Every kind of PNG gives
// what stb_image gives (palettes, grey, 16 bits, transparent colours, interlacing). 0 when
// the file is damaged or of another size.
int decodePngRows(const unsigned char* bytes, size_t size, unsigned char* out, int width,
                  int height);

#ifdef __cplusplus
}
#endif
