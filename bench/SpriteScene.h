#pragma once

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/scene/Sprite.h"

// A scene of `sprites` leaves over the gym's background, in seven z layers, each scaling and
// turning for ever: every node is busy in every frame.
inline void fillSpriteScene(int sprites) {
    using namespace engine;
    Director& d = Director::instance();
    d.reset();
    AssetFolder::set(TIDYUP_BENCH_ASSET_DIR);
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
