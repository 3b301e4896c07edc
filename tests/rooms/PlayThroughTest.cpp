#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BedroomPlayer.h"
#include "GardenPlayer.h"
#include "GymPlayer.h"
#include "HallPlayer.h"
#include "LaundryPlayer.h"
#include "RepairRoomPlayer.h"
#include "SwimmingPlayer.h"
#include "frame/LoadingScreen.h"
#include "state/GameState.h"

using namespace engine;

namespace {

// Each room played to its end as a child following its hints would. The room's own player
// makes the moves and checks what each part leaves behind; what every room's end has in
// common is checked here, from the values each room's row gives.
struct PlayThrough {
    const char* room;
    void (*play)(const PlayThrough&);
    float nextButtonX;  // the next-level button comes to (x, 680), moved as the top buttons are
    int nextLevel;
    bool firstPage;         // the button also sends the level selection to its first page
    const char* nextScene;  // what the loading screen then opens
};

void PrintTo(const PlayThrough& row, std::ostream* out) {
    *out << row.room;
}

template <class Player>
void playThrough(const PlayThrough& expected) {
    Player p;
    EXPECT_FLOAT_EQ(p.room->getScaleX(), 0.8f);
    p.playToTheEnd();
    if (testing::Test::HasFatalFailure()) return;
    for (int i = 0; i < 600 && p.room->nextLevelButton->getPosition() == kParking; ++i) p.h.step();
    EXPECT_EQ(p.room->nextLevelButton->getPosition(), Vec2(expected.nextButtonX, 680));
    EXPECT_EQ(p.celebrations(), 1);
    p.h.step(0.5f);
    p.screenshot("done");
    EXPECT_EQ(p.errors(), "");

    // Done: nothing re-arms, and only the buttons answer.
    p.h.step(2);
    p.tap(p.room->tapTarget->getPosition());
    EXPECT_TRUE(p.room->isBusy);
    LSCENENO = 2;
    p.down(p.room->nextLevelButton->getPosition());
    EXPECT_EQ(LEVEL, expected.nextLevel);
    EXPECT_EQ(LSCENENO, expected.firstPage ? 1 : 2);
    EXPECT_EQ(p.room->nextLevelButton->getOpacity(), kPressed);
    p.h.step(0.6f);
    EXPECT_NE(p.h.template layer<LoadingScreen>(), nullptr);
    p.h.step(3.6f);
    ASSERT_NE(p.h.scene(), nullptr);
    ASSERT_NE(p.h.scene()->getLayer(), nullptr);
    EXPECT_EQ(p.h.scene()->getLayer()->className(), expected.nextScene);
}

using namespace rooms_test;

const PlayThrough kRooms[] = {
    {"Gym", &playThrough<GymPlayer>, 1070, 10, true, "LevelScreen"},
    {"Garden", &playThrough<GardenPlayer>, 1070, 10, true, "LevelScreen"},
    {"Swimming", &playThrough<PoolPlayer>, 1070, 10, true, "LevelScreen"},
    {"Hall", &playThrough<HallPlayer>, 1050, 6, false, "BedroomView"},
    {"Bedroom", &playThrough<BedroomPlayer>, 1050, 7, false, "BathRoom"},
    {"BathRoom", &playThrough<BathPlayer>, 1070, 8, false, "Kitchen"},
    {"Kitchen", &playThrough<KitchenPlayer>, 1070, 9, false, "WashingMachineView"},
    {"Laundry", &playThrough<LaundryPlayer>, 1070, 10, true, "LevelScreen"},
};

class PlayThroughTest : public testing::TestWithParam<PlayThrough> {};

}  // namespace

TEST_P(PlayThroughTest, FollowingTheHintsFinishesTheLevel) {
    GetParam().play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, PlayThroughTest, testing::ValuesIn(kRooms),
                         [](const testing::TestParamInfo<PlayThrough>& row) {
                             return std::string(row.param.room);
                         });
