// One frame of a busy scene, and the software rasteriser on a full frame.
#include <benchmark/benchmark.h>

#include "engine/action/Action.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

void fillScene(int sprites) {
    Director& d = Director::instance();
    d.reset();
    TextureCache::setAssetDirectory(TIDYUP_BENCH_ASSET_DIR);
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setScaleX(0.8f);
    layer->addChild(Sprite::create("Gym_BG.png"))->setPosition(512, 384);
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = layer->addChild(Sprite::create("BathRoom_Leaf.png"), i % 7);
        s->setPosition(Random::real(0, 1024), Random::real(0, 768));
        s->runAction(repeatForever(
            sequence(spawn(scaleTo(0.5f, 0.9f), rotateBy(0.5f, 30)), scaleTo(0.5f, 1.0f))));
    }
    scene->addChild(std::move(layer));
    d.runWithScene(std::move(scene));
}

void BM_FrameOf500ActiveSprites(benchmark::State& state) {
    fillScene(500);
    DrawList list;
    for (auto _ : state) {
        Director::instance().frame(1.0f / 60);
        Director::instance().buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    Director::instance().reset();
}
BENCHMARK(BM_FrameOf500ActiveSprites)->Unit(benchmark::kMicrosecond);

void BM_RasteriseFullFrame(benchmark::State& state) {
    fillScene(40);
    DrawList list;
    Director::instance().frame(1.0f / 60);
    Director::instance().buildDrawList(list);
    for (const DrawQuad& q : list.quads)
        if (q.texture) q.texture->pixels();  // decoding is not drawing
    for (auto _ : state) {
        Image img = rasterize(list, 1280, 768);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    Director::instance().reset();
}
BENCHMARK(BM_RasteriseFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
