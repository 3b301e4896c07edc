// One frame of a busy scene, and the software rasteriser on a full frame.
#include <benchmark/benchmark.h>

#include "bench/SpriteScene.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

void BM_FrameOfActiveSprites(benchmark::State& state) {
    // Building the scene stays outside the loop, so the figure holds only the stepping and the
    // listing.
    fillSpriteScene(static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        // The step is fixed, so the simulated time of a pass does not depend on how fast the
        // machine is.
        Director::instance().frame(1.0f / 60);
        Director::instance().buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    Director::instance().reset();
}
BENCHMARK(BM_FrameOfActiveSprites)->Arg(500)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_RasteriseFullFrame(benchmark::State& state) {
    fillSpriteScene(40);
    DrawList list;
    // One step and one list are enough here: every pass of the loop draws the same unchanged
    // picture into a new image.
    Director::instance().frame(1.0f / 60);
    Director::instance().buildDrawList(list);
    for (const DrawQuad& q : list.quads)
        if (q.texture) q.texture->pixels();  // decoding is not drawing
    for (auto _ : state) {
        Image img = rasterize(list, 1280, 768);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    // The scene lives in the shared director, so it is dropped here and does not stay alive after
    // the measurement.
    Director::instance().reset();
}
BENCHMARK(BM_RasteriseFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
