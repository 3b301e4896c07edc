// In C: libpng reports a damaged file by a long jump, which must cross no C++ frame.
#include "engine/media/PngRows.h"

#include <png.h>
#include <stdint.h>
#include <string.h>

struct Source {
    const unsigned char* bytes;
    size_t size, at;
};

static void readBytes(png_structp png, png_bytep out, size_t count) {
    struct Source* from = png_get_io_ptr(png);
    if (count > from->size - from->at) png_error(png, "cut short");
    memcpy(out, from->bytes + from->at, count);
    from->at += count;
}

static void damaged(png_structp png, png_const_charp why) {
    (void)why;
    png_longjmp(png, 1);
}

static void quiet(png_structp png, png_const_charp why) {
    (void)png;
    (void)why;
}

int decodePngRows(const unsigned char* bytes, size_t size, unsigned char* out, int width,
                  int height) {
    struct Source from = {bytes, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, damaged, quiet);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, NULL);
        return 0;
    }
    // As lenient as stb_image, which reads past checksums: the same files decode.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_user_limits(png, (png_uint_32)width, (png_uint_32)height);
    png_set_read_fn(png, &from, readBytes);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != (png_uint_32)width ||
        png_get_image_height(png, info) != (png_uint_32)height)
        png_error(png, "not the size its header claimed");
    const size_t stride = (size_t)width * 4;
    // The game's pictures have palettes: each row's indices (a byte each) are read into the
    // end of its place and looked up from its start (a colour's four bytes never reach an
    // index not yet read), twice as fast as libpng's own expansion.
    png_colorp colours = NULL;
    int colourCount = 0;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
        png_get_PLTE(png, info, &colours, &colourCount)) {
        png_bytep alphas = NULL;
        int alphaCount = 0;
        png_get_tRNS(png, info, &alphas, &alphaCount, NULL);
        // As libpng expands: an index past the palette is black.
        uint32_t lookup[256] = {0};
        for (int i = 0; i < 256; ++i) {
            unsigned char* texel = (unsigned char*)&lookup[i];
            if (i < colourCount) {
                texel[0] = colours[i].red;
                texel[1] = colours[i].green;
                texel[2] = colours[i].blue;
            }
            texel[3] = i < alphaCount ? alphas[i] : 0xFF;
        }
        png_set_packing(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != (size_t)width) png_error(png, "not 8-bit indices");
        for (int y = 0; y < height; ++y) {
            unsigned char* row = out + (size_t)y * stride;
            const unsigned char* indices = row + (size_t)width * 3;
            png_read_row(png, row + (size_t)width * 3, NULL);
            for (int x = 0; x < width; ++x) memcpy(row + (size_t)x * 4, &lookup[indices[x]], 4);
        }
        png_destroy_read_struct(&png, &info, NULL);
        return 1;
    }
    // To 8-bit RGBA as stb_image does: the high byte of 16, a transparent colour's alpha 0,
    // no gamma.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != stride) png_error(png, "not RGBA");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, out + (size_t)y * stride, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    return 1;
}
