// In C: libpng reports a damaged file by a long jump, which must cross no C++ frame.
#include "engine/media/PngRows.h"

#include <png.h>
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
    // To 8-bit RGBA as stb_image does: the high byte of 16, a transparent colour's alpha 0,
    // no gamma.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = (size_t)width * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "not RGBA");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, out + (size_t)y * stride, NULL);
    png_destroy_read_struct(&png, &info, NULL);
    return 1;
}
