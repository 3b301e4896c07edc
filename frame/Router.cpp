#include "frame/Router.h"

#include <array>

#include "engine/director/Director.h"

namespace {
// A row for every route key, the title's to the level selection's.
using Table = std::array<SceneFactory, kLevelSelectionRoute + 1>;

Table& table() {
    static Table t{};
    return t;
}
}  // namespace

void setRoute(int level, SceneFactory factory) {
    if (level >= 0 && level < static_cast<int>(table().size()))
        table()[static_cast<size_t>(level)] = factory;
}

SceneFactory routeFor(int level) {
    if (level < 0 || level >= static_cast<int>(table().size())) return nullptr;
    return table()[static_cast<size_t>(level)];
}

void openRoute(int level, float fade) {
    if (SceneFactory factory = routeFor(level))
        engine::Director::instance().replaceScene(factory(), fade);
}
