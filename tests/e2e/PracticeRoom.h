#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"

namespace practice {

// A two-task room for the autoplay player to practise on, built like the game's rooms
// (0.8 horizontal layer scale, hidden probe, hand hints): rub the spots with a tool whose
// hidden working end is offset from the finger, then tap a zone; then the next-level
// button comes on screen.
class PracticeRoom : public engine::Layer {
  public:
    struct Layout {
        engine::Vec2 toolOffset{0, -75};
        engine::Vec2 probeOffset{0, -150};
        std::vector<engine::Vec2> spots{{300, 200}, {700, 420}};
        engine::Vec2 tapZone{520, 600};
        // A picture animating by itself beside the first spot, when set.
        bool restlessNeighbour = false;
    };

    static std::unique_ptr<engine::Scene> createScene(const Layout& layout);
    explicit PracticeRoom(Layout layout) : layout_(std::move(layout)) {}

    bool init() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

    int spotsLeft() const;
    bool tapped() const { return tapped_; }

    static constexpr engine::Vec2 kRest{1040, 150};

  private:
    void SetAllTouch();
    void finishSpots();
    engine::Vec2 local(const engine::Touch& touch) const;

    Layout layout_;
    engine::Sprite* tool_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    engine::Sprite* zone_ = nullptr;
    engine::Sprite* nextLevel_ = nullptr;
    std::vector<engine::Sprite*> spots_;
    bool busy_ = true;
    bool picked_ = false;
    bool tapped_ = false;
};

}  // namespace practice
