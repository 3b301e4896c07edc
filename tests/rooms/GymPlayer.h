#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RoomTestKit.h"
#include "rooms/gym/Gym.h"

namespace rooms_test {

// Opens the gym as the game does (wide screen on) and plays it with touches a child could
// make: every touch point is checked to be on the screen.
struct GymPlayer : TaskRoomPlayer<Gym> {
    Gym* gym = room;

    GymPlayer() { shotPrefix = "gym_"; }

    // Whether a sprite of the close-up lies under tapTarget, the point the tools aim at.
    bool underTapTarget(const engine::Node* n) const {
        const engine::Vec2 at =
            gym->convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition()));
        return gym->tapTarget->getBoundingBox().containsPoint(at);
    }

    // Rubs every visible target of a drag task away, then waits for the next tool.
    void clean(int task) {
        rubAway(task, 30, "task");
        h.step(2.1f);
    }
    void carryAll() {
        for (engine::Sprite* item : targets(Gym::GarbageIntoDustpan)) {
            carry(item);
            h.step(2.1f);
        }
    }
    void spray() {
        TaskRoomPlayer::spray(Gym::SprayWall);
        h.step(7.1f);
    }
    void openCloseUp() {
        down(gym->tapTarget->getPosition());
        up(gym->tapTarget->getPosition());
        h.step(2.1f);
    }
    void glueOnce(float wait) {
        pickTool(Gym::GlueTears);
        const engine::Vec2 at = fingerOver(Gym::GlueTears, gym->tapTarget);
        move(at);
        up(at);
        h.step(wait);
    }
    void paintOnce(float wait) {
        pickTool(Gym::PaintPatches);
        const engine::Vec2 at = fingerOver(Gym::PaintPatches, gym->tapTarget);
        for (int i = 0; i < 125; ++i) move(at);
        up(at);
        h.step(wait);
    }

    // Plays every task before `task`.
    void playUntil(int task) {
        for (int i = 0; i < 200 && gym->isBusy; ++i) h.step();  // the first re-arm
        for (int t = 0; t < task; ++t) {
            switch (t) {
                case Gym::GarbageIntoDustpan:
                    carryAll();
                    break;
                case Gym::SprayWall:
                    spray();
                    break;
                case Gym::TapTreadmill:
                    openCloseUp();
                    break;
                case Gym::GlueTears:
                    glueOnce(3.6f);
                    glueOnce(4.6f);
                    break;
                case Gym::PaintPatches:
                    paintOnce(1.1f);
                    paintOnce(2.1f);
                    break;
                default:
                    clean(t);
                    break;
            }
            ASSERT_EQ(gym->currentTask(), t + 1) << "task " << t + 1 << " did not finish";
        }
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.6f);
        screenshot("start");
        ASSERT_NE(hint(), nullptr);
        playUntil(Gym::MopFloor);
        rubHalfWay(Gym::MopFloor, 0);  // the wiper on a mark
        clean(Gym::MopFloor);
        openCloseUp();
        screenshot("closeup");
        EXPECT_FLOAT_EQ(gym->popup->getScale(), 1.0f);
        EXPECT_EQ(gym->backdrop->getOpacity(), 255);
        EXPECT_TRUE(underTapTarget(gym->closeUpTears[0]));
        pickTool(Gym::GlueTears);
        move(fingerOver(Gym::GlueTears, gym->tapTarget));
        up(fingerOver(Gym::GlueTears, gym->tapTarget));
        h.step(1.0f);
        screenshot("glue");  // the tube on the first tear, the patch coming
        h.step(2.6f);
        EXPECT_TRUE(underTapTarget(gym->closeUpTears[1]));
        glueOnce(4.6f);
        pickTool(Gym::PaintPatches);
        h.rub(gym, fingerOver(Gym::PaintPatches, gym->tapTarget), 60);
        screenshot("paint");
        up(fingerOver(Gym::PaintPatches, gym->tapTarget));
        h.step(0.6f);
        paintOnce(1.1f);
        paintOnce(1.6f);  // home, the close-up shrinks, then the button comes
        EXPECT_EQ(gym->currentTask(), Gym::kTaskCount);
        EXPECT_EQ(gym->popup->getScale(), 0);
        for (engine::Sprite* tear : gym->beltTears) EXPECT_EQ(tear->getOpacity(), 0);
    }
};

}  // namespace rooms_test
