#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "RoomTestKit.h"
#include "rooms/swimming/Swimming.h"
#include "toolkit/Placement.h"

namespace rooms_test {

// What the hand shows: a drag from one point to another, or a tap where from == to.
struct PoolHint {
    engine::Vec2 from, to;
    bool tap() const { return from == to; }
};

// Opens the pool as the game does (wide screen on) and plays it with touches a child could
// make, following the hand: every touch point is checked to be on the screen.
struct PoolPlayer : RoomTestKit<Swimming> {
    using Vec2 = engine::Vec2;
    using Node = engine::Node;
    using Sprite = engine::Sprite;

    Swimming* pool = room;

    PoolPlayer() { shotPrefix = "pool_"; }

    Sprite& item(Swimming::Item i) const { return pool->item(i); }
    Sprite* target(Swimming::Group g, size_t k) const { return pool->targets(g)[k]; }
    const RepairPopup& wall() const { return pool->popup(Swimming::WallRepair); }
    Node* hand() const { return hint(); }

    // Down at `from`, then a finger's glide to `to`; stays down.
    void glide(Vec2 from, Vec2 to) {
        down(from);
        slide(from, to);
    }
    void slide(Vec2 from, Vec2 to) {
        for (int i = 1; i <= 20; ++i) move(from + (to - from) * (static_cast<float>(i) / 20));
    }
    void rub(Vec2 p, int n) {
        for (int i = 0; i < n; ++i) move(p);
    }
    void waitForArming(float most = 5) {
        for (int i = 0; i < static_cast<int>(most * 60) && pool->isBusy; ++i) h.step();
    }

    // Watches the hand for one round of its animation.
    PoolHint readHint() {
        std::vector<Vec2> seen;
        for (int i = 0; i < 75; ++i) {
            const Node* n = hand();
            const bool shown = n && n->isVisible() && n->getPosition() != kParking;
            if (shown) seen.push_back(n->getPosition());
            if (!shown && !seen.empty()) break;  // the end of the hand's move
            h.step();
        }
        EXPECT_FALSE(seen.empty()) << "no hint at step " << pool->taskStep;
        if (seen.empty()) return {};
        if (seen.size() < 2 || seen.front() == seen.back()) return {seen.front(), seen.front()};
        // The hand glides at an even pace for 1 s (60 frames): its two ends follow from its
        // last place and its pace, wherever in the glide the watching began.
        const Vec2 pace = seen[1] - seen[0];
        const Vec2 to = seen.back() + pace;
        return {to - pace * 60, to};
    }

    // Does what the hand shows until the step moves on. A cleaning tool is rubbed with its
    // probe on the spot the hand points at.
    void followHint() {
        waitForArming();
        const int step = pool->taskStep;
        const PoolHint hint = readHint();
        if (hint.tap()) {
            tap(hint.from);
            return;
        }
        Vec2 probe{0, 0};
        if (const TaskRow* r = pool->rowFor(step); r && step >= 2 && step <= 4)
            probe = r->probeOffset;
        const Vec2 to = hint.to - probe;
        glide(hint.from, to);
        for (int i = 0; i < 140 && step >= 3 && step <= 4 && pool->taskStep == step; ++i) {
            move(to + Vec2{static_cast<float>(i % 2 * 4), 0});
            if (step == 3 && i == 60) screenshot("brush");
        }
        up(to);
    }
    // Plays the hints until `step` is the current one.
    void playUntil(int step) {
        for (int i = 0; i < 80; ++i) {
            waitForArming();
            if (pool->taskStep >= step) break;
            followHint();
        }
        ASSERT_EQ(pool->taskStep, step);
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.6f);
        screenshot("start");
        EXPECT_EQ(pool->levelButton->getPosition(), Vec2(-50, 680));
        EXPECT_EQ(item(Swimming::Bin).getPosition(), Vec2(1060, 400));
        playUntil(9);
        EXPECT_EQ(item(Swimming::Umbrella).pictureName(), "SW_Umb2.png");
        EXPECT_TRUE(item(Swimming::CapInPlace).isVisible());
        EXPECT_EQ(item(Swimming::Cap).getPosition(), kParking);
        EXPECT_EQ(item(Swimming::DirtyWater).getOpacity(), 0);
        EXPECT_FLOAT_EQ(pool->wallPopup->getScale(), 1.0f);
        screenshot("wall");
        playUntil(12);
        EXPECT_FLOAT_EQ(pool->chairPopup->getScale(), 1.0f);
        EXPECT_EQ(item(Swimming::ToolInUse).getPosition(), Vec2(625, 395));
        screenshot("chair");
        playUntil(14);
        EXPECT_EQ(item(Swimming::Chair).pictureName(), "SW_ChairU.png");
        EXPECT_EQ(pool->chairPopup->getScale(), 0);
        EXPECT_EQ(item(Swimming::CleanWater).getOpacity(), 255);
        playUntil(15);
        followHint();
    }
};

}  // namespace rooms_test
