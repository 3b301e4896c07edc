// Our SDL drawing of the busiest room against the least an SDL program could do for the
// same picture, in one window, frame about frame:
//  - the raw loop: the same quads from the same textures (our renderer's pages) in the same
//    batches, vertices worked out beforehand, one SDL_RenderGeometry a batch (what our
//    renderer's own work costs);
//  - the one-texture anchor: the same quads, every picture of the frame packed into one
//    texture at its own size, drawn in one call (what the picture costs without any
//    change of texture).
// With --idle-anchor, instead: a raw SDL program showing one static picture at 60 Hz for
// that many seconds, the window opened as the game opens it (what a screen at rest costs).
//   window_bench [--frames N] [--software]     prints one JSON object
//   window_bench --idle-anchor SECONDS [--software]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/backend/Headless.h"
#include "engine/backend/QuadBatches.h"
#include "engine/backend/sdl/QuadRenderer.h"
#include "engine/director/Director.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBedroomLevel = 6;
// The bedroom with its dirt and tools all on screen, before anything is touched.
constexpr float kBusiestMoment = 8;

// One batch of the raw loop: what our renderer would draw with one call.
struct RawBatch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
};

class RawLoop {
  public:
    // The quads as our renderer draws them: from the textures (and pages) it keeps them in.
    RawLoop(SDL_Renderer* renderer, const DrawList& list, QuadRenderer& ours)
        : renderer_(renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<QuadRenderer::Source> sources;
        std::vector<const void*> textureOf;
        std::vector<bool> opaque;
        for (const DrawQuad& q : list.quads) {
            sources.push_back(q.texture ? ours.sourceOf(*q.texture) : QuadRenderer::Source{});
            textureOf.push_back(sources.back().texture);
            opaque.push_back(sources.back().opaque);
        }
        QuadBatches batches;
        batches.build(list, textureOf, opaque);
        for (const QuadBatches::Batch& b : batches.batches()) {
            const uint32_t first = batches.order()[b.first];
            const SDL_BlendMode blend = b.blend == QuadBatches::Blend::Add    ? SDL_BLENDMODE_ADD
                                        : b.blend == QuadBatches::Blend::Copy ? SDL_BLENDMODE_NONE
                                                                              : SDL_BLENDMODE_BLEND;
            batches_.push_back({sources[first].texture, blend, {}});
            for (uint32_t k = b.first; k < b.first + b.count; ++k) {
                const uint32_t i = batches.order()[k];
                appendQuadVertices(list.quads[i], sources[i].texels, static_cast<float>(w),
                                   static_cast<float>(h), batches_.back().vertices);
            }
        }
    }
    ~RawLoop() {
        if (one_) SDL_DestroyTexture(one_);
    }
    RawLoop(const RawLoop&) = delete;
    RawLoop& operator=(const RawLoop&) = delete;

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const RawBatch& b : batches_) {
            // SDL_RenderGeometry takes the blend mode from the texture, or from the renderer when
            // there is none. It is set for each batch because one texture may appear with both
            // modes.
            if (b.texture)
                SDL_SetTextureBlendMode(b.texture, b.blend);
            else
                SDL_SetRenderDrawBlendMode(renderer_, b.blend);
            // Without an index list SDL reads the vertices in order, three to a triangle.
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(),
                               static_cast<int>(b.vertices.size()), nullptr, 0);
        }
    }
    size_t batches() const { return batches_.size(); }

    // Every picture of the list packed into one texture (rows of pictures, each at its own
    // size and a texel apart), every quad sampling its own picture there, in one batch.
    void packIntoOneTexture(const DrawList& list) {
        constexpr int kSide = 4096;
        std::unordered_map<const Texture*, SDL_Point> at;
        int x = 0, y = 0, rowHeight = 0;
        for (const DrawQuad& q : list.quads) {
            if (!q.texture || at.count(q.texture)) continue;
            const Image& image = q.texture->pixels();
            if (x + image.width > kSide) {
                x = 0;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            at[q.texture] = {x, y};
            x += image.width + 1;
            rowHeight = std::max(rowHeight, image.height);
        }
        const int height = std::max(1, y + rowHeight);
        std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * static_cast<size_t>(height) * 4);
        for (const auto& [texture, p] : at) {
            const Image& image = texture->pixels();
            for (int row = 0; row < image.height; ++row)
                std::memcpy(&pixels[(static_cast<size_t>(p.y + row) * kSide + p.x) * 4],
                            &image.rgba[static_cast<size_t>(row) * image.width * 4],
                            static_cast<size_t>(image.width) * 4);
        }
        one_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide,
                                 height);
        if (one_) SDL_UpdateTexture(one_, nullptr, pixels.data(), kSide * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        RawBatch batch{one_, SDL_BLENDMODE_BLEND, {}};
        for (const DrawQuad& q : list.quads) {
            DrawQuad packed = q;
            if (q.texture) {
                const SDL_Point p = at[q.texture];
                const Rect own = q.source.isEmpty() ? Rect{{0, 0}, q.texture->size()} : q.source;
                packed.source = {
                    {own.minX() + static_cast<float>(p.x), own.minY() + static_cast<float>(p.y)},
                    own.size};
            }
            appendQuadVertices(packed, kSide, static_cast<float>(height), static_cast<float>(w),
                               static_cast<float>(h), batch.vertices);
        }
        batches_ = {std::move(batch)};
    }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* one_ = nullptr;
    std::vector<RawBatch> batches_;
};

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it returns the
// upper of the two middle values: the third smallest of four.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Draw>
double timeFrame(SDL_Renderer* renderer, Draw draw) {
    // SDL may hold draw calls back until the present, so the present is part of the measured time.
    const Clock::time_point start = Clock::now();
    draw();
    SDL_RenderPresent(renderer);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// As the game opens its renderer: the same hint, accelerated where it can be.
SDL_Renderer* openRenderer(SDL_Window* window, bool software, Uint32 vsync) {
    if (!window) return nullptr;
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer = nullptr;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// One static picture shown at about 60 Hz, paced as the game's loop paces itself.
int showStaticPicture(SDL_Renderer* renderer, double seconds) {
    bool ok = false;
    const Image image = decodeImageFile(std::string(TIDYUP_BENCH_ASSET_DIR) + "/MS_Bg.png", &ok);
    SDL_Texture* picture =
        ok ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                               image.width, image.height)
           : nullptr;
    if (!picture) {
        std::fprintf(stderr, "window_bench: no picture to show: %s\n", SDL_GetError());
        return 1;
    }
    SDL_UpdateTexture(picture, nullptr, image.rgba.data(), image.width * 4);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        const Clock::time_point start = Clock::now();
        SDL_PumpEvents();
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
    SDL_DestroyTexture(picture);
    std::printf("{\"shown_seconds\":%.1f}\n", seconds);
    return 0;
}

// The busiest room's picture drawn by our renderer, the raw loop and the one-texture anchor.
int compareDrawing(SDL_Renderer* renderer, int frames) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    BenchGame game(1, kBedroomLevel);
    game.start();
    HeadlessFrontend().run(kBusiestMoment);
    DrawList list;
    Director::instance().buildDrawList(list);

    QuadRenderer ours(renderer);
    RawLoop raw(renderer, list, ours);
    RawLoop one(renderer, list, ours);
    one.packIntoOneTexture(list);
    // Uploads and first-use costs out of the way.
    for (int i = 0; i < 10; ++i) {
        timeFrame(renderer, [&] { ours.draw(list); });
        timeFrame(renderer, [&] { raw.draw(); });
        timeFrame(renderer, [&] { one.draw(); });
    }
    std::vector<double> oursUs, rawUs, oneUs;
    for (int i = 0; i < frames; ++i) {
        SDL_PumpEvents();
        oursUs.push_back(timeFrame(renderer, [&] { ours.draw(list); }));
        rawUs.push_back(timeFrame(renderer, [&] { raw.draw(); }));
        oneUs.push_back(timeFrame(renderer, [&] { one.draw(); }));
    }
    const double o = median(oursUs), r = median(rawUs), n = median(oneUs);
    std::printf(
        "{\"renderer\":\"%s\",\"video\":\"%s\",\"quads\":%zu,\"draw_calls\":%zu,"
        "\"ours_us\":%.1f,\"raw_us\":%.1f,\"one_texture_us\":%.1f,\"ratio\":%.4f,"
        "\"vs_one_texture\":%.4f}\n",
        info.name ? info.name : "?", SDL_GetCurrentVideoDriver(), list.quads.size(), raw.batches(),
        o, r, n, r > 0 ? o / r : 0, n > 0 ? o / n : 0);
    return r > 0 && n > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    double idleSeconds = 0;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--software")) {
            software = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--idle-anchor") && i + 1 < argc) {
            idleSeconds = std::atof(argv[++i]);
            if (!(idleSeconds > 0)) {
                std::fprintf(stderr, "window_bench: --idle-anchor needs seconds above 0\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "window_bench: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    if (frames <= 0) {
        std::fprintf(stderr, "window_bench: --frames must be positive\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_bench: no display: %s\n", SDL_GetError());
        return 1;
    }
    // A window nobody sees (SDL's offscreen driver, where the display refused one) would
    // measure nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        std::fprintf(stderr, "window_bench: no visible display (SDL's %s driver)\n",
                     driver ? driver : "no");
        SDL_Quit();
        return 1;
    }
    SDL_Window* window =
        idleSeconds > 0
            ? SDL_CreateWindow("Tidy Up! bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               1280, 768, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)
            : SDL_CreateWindow("Tidy Up! bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               1280, 768, 0);
    // The drawing comparison does not wait for the screen's refresh; the idle anchor
    // shows its frames as the game does.
    SDL_Renderer* renderer =
        openRenderer(window, software, idleSeconds > 0 ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) {
        std::fprintf(stderr, "window_bench: cannot draw in a window: %s\n", SDL_GetError());
        return 1;
    }
    const int rc = idleSeconds > 0 ? showStaticPicture(renderer, idleSeconds)
                                   : compareDrawing(renderer, frames);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}
