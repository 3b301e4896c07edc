#include <gtest/gtest.h>

#include "PinnedTasks.h"
#include "RepairRoomPlayer.h"
#include "rooms/kitchen/Kitchen.h"

using namespace engine;

using Cook = rooms_test::KitchenPlayer;

TEST(Kitchen, BothStainsOfTheSamePictureMustGo) {
    Cook c;
    c.playUntil(Kitchen::ScrubWall);
    const std::vector<Sprite*>& stains = c.targets(Kitchen::ScrubWall);
    ASSERT_EQ(stains.size(), 4u);
    // The test means something only if stains 0 and 1 share a picture: a room that told stains
    // apart by picture would then take one for both.
    ASSERT_EQ(stains[0]->pictureName(), stains[1]->pictureName());
    c.pickTool(Kitchen::ScrubWall);
    // Stain 1 is left out, so three of four are gone and the task must stay open. The brush is
    // never lifted, which is why its sound still loops and stain 1 can be rubbed without picking
    // the tool again.
    for (int i : {0, 2, 3}) c.h.rub(c.room, c.fingerOver(Kitchen::ScrubWall, stains[i]), 125);
    EXPECT_FALSE(c.room->taskDone[Kitchen::ScrubWall]);
    EXPECT_TRUE(c.looping("BathRoom_BroomSnd.mp3"));
    c.h.rub(c.room, c.fingerOver(Kitchen::ScrubWall, stains[1]), 125);
    EXPECT_TRUE(c.room->taskDone[Kitchen::ScrubWall]);
    EXPECT_FALSE(c.looping("BathRoom_BroomSnd.mp3"));
}

TEST(Kitchen, GarbageAtTheEdgesCountsLikeTheRest) {
    Cook c;
    c.playUntil(Kitchen::GarbageIntoBin);
    const std::vector<Sprite*>& garbage = c.targets(Kitchen::GarbageIntoBin);
    ASSERT_EQ(garbage.size(), 23u);
    // Counted from 0 in the table of the last test, these lie at (894, 0), (-46, 248) and (1056,
    // 472).
    for (int i : {18, 21, 22}) {
        ASSERT_TRUE(c.waitArmed());
        // Grab it where it shows on screen, not beyond the edge.
        const Rect box = garbage[static_cast<size_t>(i)]->getBoundingBox();
        Vec2 at = box.center();
        // This lifts the point only for boxes under 40 high: a 30 high box gives minY + 20 instead
        // of its middle at minY + 15.
        at.y = std::max(at.y, box.minY() + 20);
        c.down(at);
        c.move(c.room->tapTarget->getPosition());
        c.up(c.room->tapTarget->getPosition());
        c.h.step(0.55f);
        // Opacity doubles as a state mark here: 254 looks solid but tells a binned item from one
        // still lying at another value.
        EXPECT_EQ(garbage[static_cast<size_t>(i)]->getOpacity(), 254) << "item " << i;
    }
    EXPECT_EQ(c.room->taskCounter, 3);
    EXPECT_FALSE(c.room->taskDone[Kitchen::GarbageIntoBin]);
}

TEST(Kitchen, HoodThenLychiesThenOvenOneTapEach) {
    Cook c;
    c.playUntil(Kitchen::SetThingsRight);
    struct Step {
        Sprite* object;
        const char* fixed;
    };
    const Step steps[] = {{c.room->chimney, "Kitchen_Chimni2.png"},
                          {c.room->lichi, "Kitchen_Lichi2.png"},
                          {c.room->oven, "Kitchen_Oven2.png"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(c.waitArmed());
        // Checked before the tap, so the loop also proves that the target moves from object to
        // object in this order.
        EXPECT_EQ(c.room->tapTarget->getPosition(), s.object->getPosition());
        c.tap(c.room->tapTarget->getPosition());
        EXPECT_EQ(s.object->pictureName(), s.fixed);
        // A second tap in the lock changes nothing further.
        c.h.step(0.5f);
        c.tap(c.room->tapTarget->getPosition());
    }
    EXPECT_EQ(c.room->lichi->pictureName(), "Kitchen_Lichi2.png");
    EXPECT_TRUE(c.room->taskDone[Kitchen::SetThingsRight]);
    EXPECT_FALSE(c.room->taskDone[Kitchen::OpenWindowCloseUp]);
    // The target has already moved on to the window, the same point the last test taps, although
    // that task is not done yet. The counter has likewise dropped from three taps to 0 for it.
    EXPECT_EQ(c.room->tapTarget->getPosition(), Vec2(-20, 585));
    EXPECT_EQ(c.room->taskCounter, 0);
}

TEST(Kitchen, DraggedWindowPieceIsOnTopAndDropsBackDown) {
    Cook c;
    c.playUntil(Kitchen::MendWindow);
    Sprite* third = c.piece(3);
    c.down(third->getPosition());
    // Raised to 5 while held, the piece is drawn above its neighbours; the drop must put it back
    // to 0 or it would cover them later.
    EXPECT_EQ(third->getLocalZOrder(), 5);
    // Over the first piece's slot it does not snap.
    c.move(c.slot(1)->getPosition());
    EXPECT_FALSE(c.room->taskDone[Kitchen::MendWindow]);
    c.up(c.slot(1)->getPosition());
    c.h.step(0.55f);
    EXPECT_EQ(third->getPosition(), Vec2(615, 75));
    EXPECT_EQ(third->getLocalZOrder(), 0);
    ASSERT_TRUE(c.waitArmed());
    c.placePiece(c.puzzle(Kitchen::MendWindow), 3);
    c.h.step(0.55f);
    // On its own slot the piece is swapped for the slot's sprite, so exactly one of the two shows.
    EXPECT_TRUE(c.slot(3)->isVisible());
    EXPECT_FALSE(third->isVisible());
}

TEST(Kitchen, AWindowPieceOnAnotherPiecesSlotStaysInTheHand) {
    Cook c;
    c.playUntil(Kitchen::MendWindow);
    const size_t t = Kitchen::MendWindow;
    EXPECT_EQ(
        c.wrongDrops(
            c.room->pieces(c.puzzle(Kitchen::MendWindow)),
            [&] { return c.room->toolPicked[t] && !c.room->taskDone[t]; }, [&] { c.waitArmed(); }),
        std::vector<std::string>{});
}

// The kitchen's cleaning values, typed in here rather than read from the room, played through the
// hints.
TEST(Kitchen, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    const std::vector<Spot> towelStains = numbered(
        "BathRoom_TowelDust", 1,
        {{333, 326}, {878, 378}, {134, 117}, {348, 460}, {530, 431}, {742, 281}, {984, 294}});
    std::vector<Spot> dust = {{"BathRoom_BathDust.png", {167, 164}}};
    for (const Spot& s :
         numbered("BathRoom_Dust", 1,
                  {{348, 429}, {534, 680}, {736, 555}, {642, 591}, {1012, 684}, {95, 612}}))
        dust.push_back(s);
    // The entries stand in playing order, and each carries the wait until the next hint, so moving
    // one breaks the run.
    std::vector<TaskPin> tasks = {
        panel::broom(same("BathRoom_Leaf.png", {{825, 104}, {136, 188}, {1017, 173}})),
        panel::wallBrush({{"BathRoom_WallDust.png", {671, 579}},
                          {"BathRoom_WallDust.png", {50, 571}},
                          {"BathRoom_WDust1.png", {1033, 328}},
                          {"BathRoom_WDust2.png", {300, 353}}}),
        panel::uprightBrush(dust),
        panel::dustpan(
            panel::kRest,
            numbered("Kitchen_Garbage", 0,
                     {{524, 162}, {169, 198}, {288, 209}, {768, 202}, {785, 489}, {19, 289},
                      {266, 285}, {758, 130}, {26, 231},  {692, 478}, {918, 188}, {899, 470},
                      {334, 592}, {155, 354}, {635, 69},  {641, 128}, {641, 191}, {486, 39},
                      {894, 0},   {865, 94},  {527, 117}, {-46, 248}, {1056, 472}})),
        panel::netRemover(
            same("BathRoom_SpiderNet.png",
                 {{-34, 547}, {-89, 73}, {356, 127}, {555, 395}, {728, 709}, {1035, 399}})),
        panel::sprayCan(towelStains[6]),
        panel::towel(towelStains),
        panel::wiper(numbered("BathRoom_WiperDust", 1,
                              {{928, 161},
                               {645, 171},
                               {536, 65},
                               {186, 170},
                               {503, 310},
                               {764, 48},
                               {38, 200},
                               {321, 257}})),
    };
    // The chimney, the lichi, the oven, then the window's close-up and its four pieces.
    for (const Vec2 at : {Vec2{732, 721}, Vec2{927, 524}, Vec2{555, 508}})
        tasks.push_back(tapOn(at, 1.0f));
    tasks.push_back(tapOn({-20, 585}, 1.5f));
    // No hint is expected after the puzzle, since mending the window ends the level.
    for (TaskPin& pin :
         puzzle("Kitchen_WinPzl", {{96, 530}, {170, 532}, {91, 660}, {215, 640}}, kNoHint))
        tasks.push_back(std::move(pin));
    PinnedTasks<Kitchen> g;
    // The first hint has no task before it to time it, so it is watched separately and then handed
    // to play.
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
}
