// Compares two pictures of the same size: prints the mean absolute difference per colour
// channel (0..255) and exits 1 when it is above the tolerance, 2 when a picture is missing
// or the sizes differ.
//   image_diff a.png b.png tolerance [diff.png]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/media/Texture.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: image_diff a.png b.png tolerance [diff.png]\n");
        return 2;
    }
    char* end = nullptr;
    const double tolerance = std::strtod(argv[3], &end);
    if (end == argv[3] || *end != '\0' || !(tolerance >= 0)) {
        std::fprintf(stderr, "image_diff: the tolerance '%s' is not a number >= 0\n", argv[3]);
        return 2;
    }
    engine::Image img[2];
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        img[i] = engine::decodeImageFile(argv[1 + i], &ok);
        if (!ok) {
            std::fprintf(stderr, "image_diff: cannot read %s\n", argv[1 + i]);
            return 2;
        }
    }
    if (img[0].width != img[1].width || img[0].height != img[1].height) {
        std::fprintf(stderr, "image_diff: %s is %d x %d but %s is %d x %d\n", argv[1], img[0].width,
                     img[0].height, argv[2], img[1].width, img[1].height);
        return 2;
    }
    // A picture of where they differ, brighter where more, to look at when it fails.
    engine::Image diff = img[0];
    double sum = 0;
    const size_t n = img[0].rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(img[0].rgba[i + c]) - int(img[1].rgba[i + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        for (size_t c = 0; c < 3; ++c) diff.rgba[i + c] = static_cast<uint8_t>(worst);
        diff.rgba[i + 3] = 255;
    }
    const double mean = n ? sum / (double(n) / 4 * 3) : 0;
    std::printf("mean absolute difference %.3f per channel (tolerance %.3f)\n", mean, tolerance);
    if (argc > 4) engine::writePng(argv[4], diff);
    return mean <= tolerance ? 0 : 1;
}
