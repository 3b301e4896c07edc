#pragma once

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

// A layer that records what input reaches the game, and when.
class InputRecorder : public engine::Layer {
  public:
    struct Seen {
        std::string what;
        engine::Vec2 at;
        double time;
    };
    InputRecorder() {
        setTouchEnabled(true);
        setKeyboardEnabled(true);
    }
    bool onTouchBegan(const engine::Touch& t) override { return note("began", t.location); }
    void onTouchMoved(const engine::Touch& t) override { note("moved", t.location); }
    void onTouchEnded(const engine::Touch& t) override { note("ended", t.location); }
    // A key has no position, so the default one is stored; Back shows up as "key 6".
    void onKeyReleased(int key) override { note("key " + std::to_string(key), {}); }
    std::vector<Seen> seen;

  private:
    // Returns true so that onTouchBegan can pass it straight on as its answer.
    bool note(const std::string& what, engine::Vec2 at) {
        seen.push_back({what, at, engine::Director::instance().gameTime()});
        return true;
    }
};
