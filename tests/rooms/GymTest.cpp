#include <gtest/gtest.h>

#include "GymPlayer.h"
#include "PinnedTasks.h"

using namespace engine;
using rooms_test::GymPlayer;

TEST(Gym, LeafHidesOnItsHundredTwentyFifthMoveAndSweepEndsOnTheThird) {
    GymPlayer g;
    g.h.step(1.5f);
    g.pickTool(Gym::SweepLeaves);
    const std::vector<Sprite*>& leaves = g.targets(Gym::SweepLeaves);
    g.h.rub(g.gym, g.fingerOver(Gym::SweepLeaves, leaves[0]), 124);
    EXPECT_EQ(leaves[0]->getOpacity(), 7);
    EXPECT_TRUE(g.looping("BathRoom_BroomSnd.mp3"));
    g.h.rub(g.gym, g.fingerOver(Gym::SweepLeaves, leaves[0]), 1);
    EXPECT_FALSE(leaves[0]->isVisible());
    g.h.rub(g.gym, g.fingerOver(Gym::SweepLeaves, leaves[1]), 125);
    EXPECT_FALSE(g.gym->taskDone[Gym::SweepLeaves]) << "one leaf is left";
    g.h.rub(g.gym, g.fingerOver(Gym::SweepLeaves, leaves[2]), 125);
    EXPECT_TRUE(g.gym->taskDone[Gym::SweepLeaves]);
    EXPECT_FALSE(g.looping("BathRoom_BroomSnd.mp3"));
    g.up({500, 400});
    g.h.step(2);
    EXPECT_EQ(g.itemOf(Gym::ScrubWall).getPosition(), Vec2(1040, 200));
    EXPECT_EQ(g.itemOf(Gym::SweepLeaves).getPositionX(), 1620);
}

TEST(Gym, GarbageFlightBlocksPicksAndOverlapPicksHigherItem) {
    GymPlayer g;
    g.playUntil(Gym::GarbageIntoDustpan);
    const std::vector<Sprite*>& garbage = g.targets(Gym::GarbageIntoDustpan);
    Sprite* dustpan = &g.itemOf(Gym::GarbageIntoDustpan);
    EXPECT_EQ(g.gym->tapTarget->getPosition(), Vec2(1035, 195));
    // Items 2 and 7 overlap a little: the later one is on top and taken.
    const Vec2 overlap{203, 174};
    ASSERT_TRUE(garbage[2]->getBoundingBox().containsPoint(overlap));
    ASSERT_TRUE(garbage[7]->getBoundingBox().containsPoint(overlap));
    g.down(overlap);
    EXPECT_EQ(garbage[7]->getPosition(), overlap);
    EXPECT_EQ(garbage[2]->getPosition(), Vec2(177, 212));
    EXPECT_EQ(dustpan->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(dustpan->getTag(), 7);
    g.move(g.gym->tapTarget->getPosition());
    EXPECT_TRUE(g.gym->taskDone[Gym::GarbageIntoDustpan]);
    g.up(g.gym->tapTarget->getPosition());
    // While it flies, nothing else can be taken.
    g.down(garbage[1]->getPosition());
    g.move({600, 400});
    g.up({600, 400});
    EXPECT_EQ(garbage[1]->getPosition(), Vec2(365, 177));
    g.h.step(0.5f);
    EXPECT_FALSE(garbage[7]->isVisible());
    EXPECT_EQ(garbage[7]->getOpacity(), 254);
    g.h.step(0.8f);
    ASSERT_FALSE(g.gym->isBusy);
    // Where the dropped item vanished nothing is left to pick.
    g.down(garbage[7]->getPosition());
    g.up(garbage[7]->getPosition());
    EXPECT_FALSE(g.gym->isBusy);
    // The first item, left of the design area, is within reach.
    g.carry(garbage[0]);
    g.h.step(1.3f);
    EXPECT_EQ(garbage[0]->getOpacity(), 254);
    EXPECT_EQ(g.gym->taskCounter, 2);
}

TEST(Gym, SprayRunIsNotInterruptedByRelease) {
    GymPlayer g;
    g.playUntil(Gym::SprayWall);
    Sprite* can = &g.itemOf(Gym::SprayWall);
    g.pickTool(Gym::SprayWall);
    Sprite* trigger = g.targets(Gym::SprayWall)[3];
    EXPECT_EQ(trigger->getPosition(), Vec2(577, 591));
    g.move(g.fingerOver(Gym::SprayWall, trigger));
    EXPECT_TRUE(g.gym->taskDone[Gym::SprayWall]);
    g.up(g.fingerOver(Gym::SprayWall, trigger));
    g.h.step(0.5f);
    EXPECT_EQ(can->getPosition(), Vec2(605, 630)) << "not sent home";
    g.h.step(4.5f);
    EXPECT_EQ(can->getPosition(), Vec2(1040, 150));
    size_t puffs = 0;
    for (const std::string& s : g.h.audio().played()) puffs += s == "BathRoom_SpraySnd.mp3";
    EXPECT_EQ(puffs, 3u);
    EXPECT_EQ(trigger->getOpacity(), 255) << "the spray removes nothing";
    g.h.step(2.1f);
    EXPECT_EQ(g.itemOf(Gym::WipeWall).getPosition(), Vec2(1040, 150));
    EXPECT_FALSE(g.gym->isBusy);
}

TEST(Gym, ReleasingWiperStopsMopSoundAndMarksKeepTheirFade) {
    GymPlayer g;
    g.playUntil(Gym::MopFloor);
    g.pickTool(Gym::MopFloor);
    Sprite* mark = g.targets(Gym::MopFloor)[0];
    g.h.rub(g.gym, g.fingerOver(Gym::MopFloor, mark), 40);
    ASSERT_TRUE(g.looping("BathRoom_MopSnd.mp3"));
    g.up(g.fingerOver(Gym::MopFloor, mark));
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    EXPECT_EQ(mark->getOpacity(), 175);
    g.h.step(0.5f);
    EXPECT_EQ(g.itemOf(Gym::MopFloor).getPosition(), Vec2(1040, 150));
    g.pickTool(Gym::MopFloor);
    g.h.rub(g.gym, g.fingerOver(Gym::MopFloor, mark), 85);
    EXPECT_FALSE(mark->isVisible()) << "carried on from 175";
}

TEST(Gym, TreadmillTapBeforeItsTurnDoesNothing) {
    GymPlayer g;
    g.playUntil(Gym::MopFloor);
    // This is the precondition of the test: while the tap zone is still at the dustpan, a touch at
    // (619, 166) misses it.
    ASSERT_EQ(g.gym->tapTarget->getPosition(), Vec2(1035, 195)) << "still over the dustpan";
    g.down({619, 166});
    g.up({619, 166});
    EXPECT_FALSE(g.gym->taskDone[Gym::TapTreadmill]);
    EXPECT_EQ(g.gym->backdrop->getOpacity(), 0);
    EXPECT_FALSE(g.gym->isBusy);
    // Finishing the floor is what moves the tap zone onto the treadmill; the same touch that
    // failed above then works on the press alone.
    g.clean(Gym::MopFloor);
    EXPECT_EQ(g.gym->tapTarget->getPosition(), Vec2(619, 166));
    g.down({619, 166});
    EXPECT_TRUE(g.gym->taskDone[Gym::TapTreadmill]);
}

TEST(Gym, GlueFinishesOnContactAndPaintWaitsForTheNextSetAllTouch) {
    GymPlayer g;
    g.playUntil(Gym::GlueTears);
    EXPECT_EQ(g.gym->tapTarget->getPosition(), Vec2(459, 324));
    g.pickTool(Gym::GlueTears);
    EXPECT_EQ(g.itemOf(Gym::GlueTears).pictureName(), "Gym_GlueU.png");
    g.move(g.fingerOver(Gym::GlueTears, g.gym->tapTarget));
    EXPECT_TRUE(g.gym->taskDone[Gym::GlueTears]) << "one contact is enough";
    g.up({600, 400});
    g.h.step(1.8f);  // to the tear, then the glue spreads
    EXPECT_EQ(g.gym->patches[0]->getOpacity(), 255);
    EXPECT_EQ(g.gym->beltTears[0]->getOpacity(), 0);
    g.h.step(0.8f);
    EXPECT_EQ(g.itemOf(Gym::GlueTears).pictureName(), "Gym_GlueP.png");
    EXPECT_FALSE(g.gym->closeUpTears[0]->isVisible());
    EXPECT_EQ(g.gym->taskCounter, 2);
    EXPECT_EQ(g.gym->tapTarget->getPosition(), Vec2(604, 268));
    g.h.step(1);
    g.glueOnce(4.2f);
    // The brush is in the tray, but the room stays locked until the re-arm.
    EXPECT_TRUE(g.gym->isBusy);
    g.down(g.itemOf(Gym::PaintPatches).getPosition());
    g.move(g.fingerOver(Gym::PaintPatches, g.gym->tapTarget));
    g.up({600, 400});
    EXPECT_FALSE(g.gym->toolPicked[Gym::PaintPatches]);
    EXPECT_EQ(g.gym->patches[0]->getOpacity(), 255);
    g.h.step(0.4f);
    g.pickTool(Gym::PaintPatches);
    g.h.rub(g.gym, g.fingerOver(Gym::PaintPatches, g.gym->tapTarget), 30);
    EXPECT_EQ(g.gym->patches[0]->getOpacity(), 195);
    g.up({600, 400});
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    EXPECT_EQ(g.gym->patches[0]->getOpacity(), 195) << "a patch keeps its fade";
}

// Only a rub over the tear paints its patch: just beside it the brush paints nothing.
TEST(Gym, PaintRubbedBesideThePatchPaintsNothing) {
    GymPlayer g;
    g.playUntil(Gym::PaintPatches);
    g.pickTool(Gym::PaintPatches);
    g.h.rub(g.gym, g.fingerBeside(Gym::PaintPatches, g.gym->tapTarget), 130);
    for (const Sprite* patch : g.gym->patches) EXPECT_EQ(patch->getOpacity(), 255);
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    EXPECT_FALSE(g.gym->taskDone[Gym::PaintPatches]);
}

// The gym's values, typed in here rather than read from the room, played through the hints.
TEST(Gym, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    // These marks are used twice: the can needs just one of them, wallDirt[3], as its first
    // contact does the task, while the towel has to clear them all.
    std::vector<Spot> wallDirt =
        numbered("Gym_WallDust", 1, {{1023, 587}, {418, 553}, {1014, 638}, {577, 591}});
    wallDirt.push_back({"BathRoom_TowelDust5.png", {312, 487}});
    wallDirt.push_back({"BathRoom_TowelDust6.png", {518, 89}});
    std::vector<Spot> floorDust = {{"BathRoom_BathDust.png", {376, 452}}};
    for (const Spot& s :
         numbered("BathRoom_Dust", 1,
                  {{21, 497}, {880, 615}, {164, 655}, {345, 660}, {566, 360}, {872, 442}}))
        floorDust.push_back(s);
    // The glue runs its round at the first touch of a tear: 2.5 s, then 1 s to the second
    // tear's hint; after the second, 2 s to the brush's.
    auto glue = [](Vec2 tear, float nextHint) {
        // The glue counts as a spray because it runs by itself after contact. Its nextHint is the
        // round plus the pause: 2.5 + 1 = 3.5 s, then 2.5 + 2 = 4.5 s.
        return TaskPin{.kind = PinKind::Spray,
                       .tool = {"Gym_GlueP.png", {1070, 384}},
                       .toolOffset = {-50, -15},
                       .probeOffset = {-100, -50},
                       .targets = {{"CloseNormal.png", tear}},
                       .nextHint = nextHint};
    };
    auto paint = [](Vec2 patch, Vec2 tear, float nextHint) {
        // A spot here has two points: the patch's own position, such as (145, 175), and the tear
        // under the tap zone, (459, 324), where the brush is aimed.
        return TaskPin{.tool = {"Gym_PaintBrush.png", {1070, 384}},
                       .toolOffset = {-10, 50},
                       .probeOffset = {-15, 100},
                       .targets = {{"Gym_Cut2.png", patch, tear}},
                       .loop = "BathRoom_MopSnd.mp3",
                       .releaseRearm = panel::kRelease,
                       .nextHint = nextHint};
    };
    // The pins stand in playing order. Gluing and painting take two pins each, one per tear, so
    // this list is longer than the room's list of tasks.
    const std::vector<TaskPin> tasks = {
        panel::broom(same("BathRoom_Leaf.png", {{235, 116}, {926, 216}, {618, 159}})),
        panel::wallBrush({{"BathRoom_WallDust.png", {67, 226}},
                          {"BathRoom_WallDust.png", {821, 194}},
                          {"BathRoom_WDust1.png", {550, 147}},
                          {"BathRoom_WDust2.png", {496, 628}}}),
        panel::uprightBrush(floorDust),
        panel::dustpan(panel::kRest, numbered("Kitchen_Garbage", 0,
                                              {{-56, 334},
                                               {365, 177},
                                               {177, 212},
                                               {121, 68},
                                               {848, 283},
                                               {913, 147},
                                               {363, 52},
                                               {229, 136},
                                               {695, 181},
                                               {515, 212}})),
        panel::netRemover(same("BathRoom_SpiderNet.png", {{99, 712}, {954, 703}, {1084, 388}})),
        panel::sprayCan(wallDirt[3]),
        panel::towel(wallDirt),
        panel::wiper({{"Gym_WipeDust1.png", {938, 218}},
                      {"Gym_WipeDust2.png", {118, 42}},
                      {"BathRoom_WiperDust6.png", {290, 77}},
                      {"Gym_WipeDust4.png", {80, 178}},
                      {"Gym_WipeDust5.png", {319, 238}},
                      {"Gym_WipeDust6.png", {218, 180}}}),
        {.kind = PinKind::Tap, .nextHint = 2.0f, .tapAt = {619, 166}},  // the treadmill
        lettingGo(glue({459, 324}, 3.5f), {"Gym_GlueP.png", {1070, 384}}, panel::kRelease),
        glue({604, 268}, 4.5f),
        // The brush over the tap zone paints the close-up's patch away: home in 0.5 s, then
        // 0.5 s to the second patch's hint; after the second, the close-up shuts.
        paint({145, 175}, {459, 324}, 1.0f),
        paint({290, 115}, {604, 268}, kNoHint),
    };
    PinnedTasks<Gym> g;
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    g.play(tasks, first);
    // The button standing at its final place is the proof that the last pin was played through.
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
}
