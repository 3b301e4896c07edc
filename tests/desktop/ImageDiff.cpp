// Compares two pictures of the same size: prints the mean absolute difference per colour
// channel (0..255) and exits 1 when it is above the tolerance, 2 when a picture is missing
// or the sizes differ. With --frame, b is a window of any size: the frame it shows (where
// fitFrame puts it) is compared, scaled to a's size.
//   image_diff [--frame] a.png b.png tolerance [diff.png]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backend/FrameFit.h"
#include "engine/media/Texture.h"

namespace {

// The frame of a window's picture, scaled to width x height (bilinear).
engine::Image frameOf(const engine::Image& window, int width, int height) {
    const engine::FrameFit fit = engine::fitFrame(window.width, window.height);
    engine::Image out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto texel = [&](int x, int y, size_t c) {
        x = std::clamp(x, fit.x, fit.x + fit.width - 1);
        y = std::clamp(y, fit.y, fit.y + fit.height - 1);
        return float(
            window.rgba[(static_cast<size_t>(y) * size_t(window.width) + size_t(x)) * 4 + c]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = fit.x + (x + 0.5f) * fit.width / width - 0.5f;
            const float fy = fit.y + (y + 0.5f) * fit.height / height - 0.5f;
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const float ax = fx - x0, ay = fy - y0;
            for (size_t c = 0; c < 4; ++c) {
                const float top = texel(x0, y0, c) * (1 - ax) + texel(x0 + 1, y0, c) * ax;
                const float bottom =
                    texel(x0, y0 + 1, c) * (1 - ax) + texel(x0 + 1, y0 + 1, c) * ax;
                out.rgba[(static_cast<size_t>(y) * size_t(width) + size_t(x)) * 4 + c] =
                    static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
            }
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool frame = argc > 1 && std::strcmp(argv[1], "--frame") == 0;
    if (frame) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: image_diff [--frame] a.png b.png tolerance [diff.png]\n");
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
    if (frame) img[1] = frameOf(img[1], img[0].width, img[0].height);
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
