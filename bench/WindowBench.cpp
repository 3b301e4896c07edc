// Our SDL drawing of the busiest room against the least an SDL program could do for the
// same picture: the same quads with the same textures, vertices worked out beforehand, one
// SDL_RenderGeometry per run of one texture. Both draw into one window, frame about frame.
//   window_bench [--frames N] [--software]     prints one JSON object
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
    RawLoop(SDL_Renderer* renderer, const DrawList& list) : renderer_(renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        for (const DrawQuad& q : list.quads) {
            SDL_Texture* texture = q.texture ? upload(*q.texture) : nullptr;
            float tw = 0, th = 0;
            if (q.texture) {
                tw = static_cast<float>(q.texture->pixels().width);
                th = static_cast<float>(q.texture->pixels().height);
            }
            const SDL_BlendMode blend = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (batches_.empty() || batches_.back().texture != texture ||
                batches_.back().blend != blend)
                batches_.push_back({texture, blend, {}});
            appendQuadVertices(q, tw, th, static_cast<float>(w), static_cast<float>(h),
                               batches_.back().vertices);
        }
    }
    ~RawLoop() {
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
    }
    RawLoop(const RawLoop&) = delete;
    RawLoop& operator=(const RawLoop&) = delete;

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const RawBatch& b : batches_) {
            if (b.texture)
                SDL_SetTextureBlendMode(b.texture, b.blend);
            else
                SDL_SetRenderDrawBlendMode(renderer_, b.blend);
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(),
                               static_cast<int>(b.vertices.size()), nullptr, 0);
        }
    }
    size_t batches() const { return batches_.size(); }

  private:
    SDL_Texture* upload(const Texture& texture) {
        if (auto it = textures_.find(&texture); it != textures_.end()) return it->second;
        const Image& image = texture.pixels();
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (t) SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
        textures_.emplace(&texture, t);
        return t;
    }

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, SDL_Texture*> textures_;
    std::vector<RawBatch> batches_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Draw>
double timeFrame(SDL_Renderer* renderer, Draw draw) {
    const Clock::time_point start = Clock::now();
    draw();
    SDL_RenderPresent(renderer);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--software")) {
            software = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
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
    SDL_Window* window = SDL_CreateWindow("Tidy Up! bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 768, 0);
    // As the game opens its renderer, but without waiting for the screen's refresh.
    SDL_Renderer* renderer = nullptr;
    if (window && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "window_bench: cannot draw in a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    int rc = 0;
    {
        BenchGame game(1, kBedroomLevel);
        game.start();
        HeadlessFrontend().run(kBusiestMoment);
        DrawList list;
        Director::instance().buildDrawList(list);

        QuadRenderer ours(renderer);
        RawLoop raw(renderer, list);
        // Uploads and first-use costs out of the way.
        for (int i = 0; i < 10; ++i) {
            timeFrame(renderer, [&] { ours.draw(list); });
            timeFrame(renderer, [&] { raw.draw(); });
        }
        std::vector<double> oursUs, rawUs;
        for (int i = 0; i < frames; ++i) {
            SDL_PumpEvents();
            oursUs.push_back(timeFrame(renderer, [&] { ours.draw(list); }));
            rawUs.push_back(timeFrame(renderer, [&] { raw.draw(); }));
        }
        const double o = median(oursUs), r = median(rawUs);
        std::printf(
            "{\"renderer\":\"%s\",\"quads\":%zu,\"batches\":%zu,\"ours_us\":%.1f,\"raw_us\":%.1f,"
            "\"ratio\":%.4f}\n",
            info.name ? info.name : "?", list.quads.size(), raw.batches(), o, r, r > 0 ? o / r : 0);
        rc = r > 0 ? 0 : 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}
