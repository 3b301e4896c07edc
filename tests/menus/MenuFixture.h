#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FakeJavaBridge.h"
#include "Harness.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "frame/Router.h"
#include "game/Routes.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

namespace menus_test {

// Stands in for a room: the tests only need to see that it was opened.
class RoomMarker : public engine::Layer {};

inline std::unique_ptr<engine::Scene> roomMarker() {
    return makeScene<RoomMarker>();
}

// The game as launched (wide screen on, real routes, rooms as markers), a scripted Java
// side, and a count of the scenes put on stage.
struct Menus {
    testing_support::Harness h;
    testing_support::FakeJavaBridge* java = nullptr;
    int scenesShown = 0;

    Menus() {
        resetGameState();
        IPhone5 = true;
        auto fake = std::make_unique<testing_support::FakeJavaBridge>();
        java = fake.get();
        engine::JavaBridge::install(std::move(fake));
        registerRoutes();
        for (int level = 2; level <= 9; ++level) setRoute(level, &roomMarker);
        engine::Director::instance().setSceneObserver([this](engine::Scene&) { ++scenesShown; });
    }
    ~Menus() {
        for (int level = 2; level <= 9; ++level) setRoute(level, nullptr);
        engine::JavaBridge::install(nullptr);
        resetGameState();
    }

    // The first sprite showing `picture` in the running scene, depth first.
    engine::Node* find(const std::string& picture) const {
        return h.scene() ? findIn(h.scene(), picture) : nullptr;
    }
    // A tap on the middle of a sprite, wherever it stands and however it is turned.
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h.tap(node, SH.GetMid(node));
    }
    void tapOn(const std::string& picture) {
        ASSERT_NE(find(picture), nullptr) << picture;
        tapOn(find(picture));
    }
    bool onRoom() const { return h.layer<RoomMarker>() != nullptr; }
    size_t played(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& s : h.audio().played()) n += s == sound;
        return n;
    }

  private:
    static engine::Node* findIn(engine::Node* node, const std::string& picture) {
        if (node->pictureName() == picture) return node;
        for (size_t i = 0; i < node->getChildrenCount(); ++i)
            if (engine::Node* hit = findIn(node->getChildAt(i), picture)) return hit;
        return nullptr;
    }
};

}  // namespace menus_test
