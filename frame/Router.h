#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Sprite.h"

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

// Route keys are LEVEL values: 0 opens the title screen, 2 to 9 the rooms, 10 the level
// selection. A key without a route opens nothing.
constexpr int kTitleRoute = 0;
constexpr int kLevelSelectionRoute = 10;
void setRoute(int level, SceneFactory factory);
SceneFactory routeFor(int level);
// Replaces the running scene with a fresh one of the route, through a fade of `fade` seconds.
void openRoute(int level, float fade);

// A scene holding one freshly made layer of type L (made from `args`); a layer whose creation
// step fails is left out.
template <class L, class... Args>
std::unique_ptr<engine::Scene> makeScene(Args&&... args) {
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<L>(std::forward<Args>(args)...);
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}
