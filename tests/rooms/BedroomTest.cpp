#include <gtest/gtest.h>

#include <string>

#include "BedroomPlayer.h"
#include "Harness.h"
#include "PinnedTasks.h"
#include "RoomTestKit.h"
#include "engine/media/Texture.h"
#include "rooms/bedroom/BedroomView.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using rooms_test::BedroomPlayer;
using testing_support::Harness;

namespace {

using B = BedroomView;
// The loop heard while the sponge works. The table test types the same name again so that its
// expectations stand on their own.
constexpr const char* kLoop = "HV_TowelSnd.mp3";

}  // namespace

TEST(Bedroom, RubbishGoesInAnyOrderAndComesBackWhenDroppedOutside) {
    BedroomPlayer g;
    g.armedWithHint(1);
    Sprite* bin = &g.item(B::Dustbin);
    Sprite* first = g.garbage()[0];
    // Taken by the finger: the bin opens, the piece rides on the carrier.
    const Vec2 home = g.garbage()[4]->getPosition();
    g.down(home);
    EXPECT_FALSE(g.garbage()[4]->isVisible());
    EXPECT_EQ(bin->pictureName(), "Dustbin_Use2.png");
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "Dustbin5.png");
    EXPECT_EQ(g.room->garbageIndex, 5);
    g.slide(home, {300, 500}, 5);
    g.up({300, 500});
    EXPECT_EQ(bin->pictureName(), "Dustbin_Use1.png");
    g.h.step(0.45f);
    EXPECT_FALSE(g.garbage()[4]->isVisible());
    g.h.step(0.1f);
    EXPECT_TRUE(g.garbage()[4]->isVisible()) << "back in its place after 0.5 s";
    EXPECT_EQ(g.room->pieceCarrier->getPosition(), kParking);
    g.waitForArming();
    EXPECT_EQ(g.garbage()[4]->getOpacity(), 254);

    // The last one first; the hand keeps pointing from the lowest-numbered one left.
    g.throwAway(12);
    g.h.step(0.55f);
    EXPECT_EQ(g.room->taskCounter, 1);
    EXPECT_EQ(g.room->pieceCarrier->getScale(), 1.0f);
    g.armedWithHint(1);
    g.throwAway(0);
    g.armedWithHint(1);
    EXPECT_FALSE(first->isVisible());
    for (size_t k = 1; k < 12; ++k) {
        g.armedWithHint(1);
        g.throwAway(k);
    }
    g.h.step(0.55f);
    EXPECT_EQ(g.room->taskStep, 2) << "the 13th sends the bin out";
    EXPECT_EQ(g.room->taskCounter, 0);
    g.h.step(1.0f);
    EXPECT_EQ(bin->getPosition(), Vec2(-500, bin->getPositionY()));
    EXPECT_EQ(g.item(B::CobwebTool).getPosition(), Vec2(-18, 117));
    g.armedWithHint(2);
}

// Checks what the sponge reaches, that a release keeps the fade, and the opacity at which a stain
// counts as gone.
TEST(Bedroom, ToolCleansWithItsOwnBoxAndGoesHomeWhenLetGo) {
    BedroomPlayer g;
    g.playUntil(4);
    Sprite* sponge = &g.itemOf(4);
    const std::vector<Sprite*>& stains = g.targets(4);
    // Everything under the sponge's picture is worked, even what only its edge touches.
    const float reach = (sponge->getContentSize().width + stains[1]->getContentSize().width) / 2;
    stains[1]->setPosition(stains[0]->getPosition() + Vec2{reach - 5, 0});
    g.down(sponge->getPosition());
    // The sponge sits centred on the first stain, yet both stains must lose the same 80 in 40
    // moves: being touched counts, not how much is covered.
    g.h.rub(g.room, g.fingerOver(4, stains[0]), 40);
    EXPECT_EQ(stains[0]->getOpacity(), 175);
    EXPECT_EQ(stains[1]->getOpacity(), 175);
    ASSERT_TRUE(g.h.audio().isLooping(kLoop));
    g.up(g.fingerOver(4, stains[0]));
    EXPECT_FALSE(g.h.audio().isLooping(kLoop));
    g.h.step(0.55f);
    EXPECT_EQ(sponge->getPosition(), g.room->toolRest());
    EXPECT_EQ(g.hint(), nullptr);
    // Re-arming takes 0.7 s after the release, 0.2 s more than the flight home, so there is no
    // hint at 0.55 s and there is one after 0.75 s.
    g.h.step(0.2f);
    g.armedWithHint(4);
    EXPECT_EQ(sponge->getOpacity(), 254);
    g.down(sponge->getPosition());
    // 82 moves take 164 off 175 and leave 11. The next move would give 9, but the stain is cleared
    // to 0 at once, so the end comes a little above zero.
    g.h.rub(g.room, g.fingerOver(4, stains[0]), 82);
    EXPECT_EQ(stains[0]->getOpacity(), 11) << "carried on from 175";
    g.h.rub(g.room, g.fingerOver(4, stains[0]), 1);
    EXPECT_EQ(stains[0]->getOpacity(), 0);
    EXPECT_EQ(stains[1]->getOpacity(), 0);
    // Both stains finished on the same move and each is counted.
    EXPECT_EQ(g.room->taskCounter, 2);
}

// Compares two ways of being let go: the butterfly keeps the picture it got when taken, the clock
// gets its lying picture back, and only once it is home.
TEST(Bedroom, PutAwayThingsStandUpInTheHandAndFallOverWhenLetGo) {
    BedroomPlayer g;
    g.playUntil(11);
    // The butterfly folds its wings when taken and keeps them folded if let go.
    Sprite* butterfly = &g.itemOf(11);
    g.down(butterfly->getPosition());
    EXPECT_EQ(butterfly->pictureName(), "ButterFly_Use.png");
    g.slide(butterfly->getPosition(), {500, 400}, 3);
    g.up({500, 400});
    g.h.step(0.6f);
    EXPECT_EQ(butterfly->getPosition(), Vec2(604, 288));
    EXPECT_EQ(butterfly->pictureName(), "ButterFly_Use.png");
    // The butterfly's step is still open after the miss, so playUntil puts it away first, then the
    // book.
    g.playUntil(13);
    // The clock stands up while held, and falls over again once it is back home.
    Sprite* clock = &g.itemOf(13);
    EXPECT_EQ(g.room->tapTarget->getPosition(), Vec2(982, 492));
    g.down(clock->getPosition());
    EXPECT_EQ(clock->pictureName(), "Clock_Use.png");
    g.slide(clock->getPosition(), {700, 400}, 3);
    g.up({700, 400});
    // Still in flight at 0.45 s, so the clock is upright; by 0.55 s it is home and has fallen
    // over.
    g.h.step(0.45f);
    EXPECT_EQ(clock->pictureName(), "Clock_Use.png");
    g.h.step(0.1f);
    EXPECT_EQ(clock->getPosition(), Vec2(533, 156));
    EXPECT_EQ(clock->pictureName(), "Clock_Tool.png");
    g.armedWithHint(13);
    g.putAway(13);
    // The step moves on as soon as the shelf takes the clock, before the clock has reached its
    // place.
    EXPECT_EQ(g.room->taskStep, 14);
    g.h.step(0.55f);
    // The final place is not the middle of the zone at (982, 492): things sharing the shelf each
    // have their own spot.
    EXPECT_EQ(clock->getPosition(), Vec2(921, 510));
    EXPECT_EQ(clock->pictureName(), "Clock_Use.png");
}

TEST(Bedroom, BlanketAnswersOnlyThroughTheZoneOnIt) {
    BedroomPlayer g;
    g.playUntil(25);
    Sprite* blanket = &g.item(B::Blanket);
    EXPECT_EQ(blanket->getOpacity(), 251);
    EXPECT_EQ(g.room->tapTarget->getPosition(), Vec2(400, 280));
    // On the blanket but outside the zone: nothing.
    const Vec2 edge{blanket->getBoundingBox().origin.x + 10, blanket->getPositionY()};
    ASSERT_FALSE(g.room->tapTarget->getBoundingBox().containsPoint(edge));
    g.tap(edge);
    EXPECT_EQ(g.room->taskStep, 25);
    EXPECT_FALSE(g.item(B::BlanketSpread).isVisible());
    g.tap({400, 280});
    EXPECT_EQ(blanket->getOpacity(), 255);
    EXPECT_EQ(blanket->getPosition(), kParking);
    EXPECT_TRUE(g.item(B::BlanketSpread).isVisible());
    EXPECT_TRUE(g.room->isBusy);
    EXPECT_EQ(g.room->taskStep, 19);
    g.h.step(0.7f);
    EXPECT_TRUE(g.room->isBusy);
    g.h.step(0.1f);
    g.armedWithHint(19);
    EXPECT_EQ(g.room->tapTarget->getPosition(), Vec2(852, 534));
    EXPECT_TRUE(
        g.room->tapTarget->getBoundingBox().intersectsRect(g.item(B::WallCrack).getBoundingBox()));
}

TEST(Bedroom, PiecesFitOnlyTheirOwnSlotsAndTheCloseUpsCloseInTurn) {
    BedroomPlayer g;
    g.playUntil(20);
    const RepairPopup& wall = g.popup(B::WallRepair);
    // Piece 1 over slot 2 stays in the hand; let go, it flies back and shows again.
    Sprite* piece1 = wall.pieces[0];
    g.down(piece1->getPosition());
    g.slide(piece1->getPosition(), wall.slots[1]->getPosition() + Vec2{60, 0}, 1);
    EXPECT_TRUE(g.held(20));
    g.up(wall.slots[1]->getPosition());
    g.h.step(0.55f);
    EXPECT_TRUE(piece1->isVisible());
    g.armedWithHint(20);
    g.placePiece(B::WallRepair, 20, 0);
    g.armedWithHint(20);
    EXPECT_EQ(piece1->getOpacity(), 253) << "not armed again";
    g.down(piece1->getPosition());
    EXPECT_FALSE(g.room->isBusy) << "nothing to take where piece 1 lay";
    g.up(piece1->getPosition());
    g.placePiece(B::WallRepair, 20, 1);
    g.armedWithHint(20);
    g.placePiece(B::WallRepair, 20, 2);
    g.h.step(0.55f);
    EXPECT_EQ(g.room->taskStep, 21);
    g.h.step(0.9f);
    EXPECT_FLOAT_EQ(g.room->wallPopup->getScale(), 1.0f) << "the close-up stays 1 s";
    g.h.step(0.6f);
    EXPECT_EQ(g.room->wallPopup->getScale(), 0);
    EXPECT_EQ(g.hint(), nullptr);
    g.h.step(0.5f);
    EXPECT_NE(g.hint(), nullptr) << "the mirror is hinted 2 s after the third piece";
    EXPECT_EQ(g.item(B::MirrorCrack).getOpacity(), 254);

    g.playUntil(22);
    const RepairPopup& mirror = g.popup(B::MirrorRepair);
    g.down(mirror.pieces[3]->getPosition());
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "MirrorPartUse4.png");
    g.slide(mirror.pieces[3]->getPosition(), mirror.slots[0]->getPosition(), 1);
    EXPECT_TRUE(g.held(22)) << "slot 1 does not take part 4";
    g.up(mirror.slots[0]->getPosition());
    for (size_t k = 0; k < 4; ++k) {
        g.armedWithHint(22);
        g.placePiece(B::MirrorRepair, 22, k);
    }
    EXPECT_EQ(g.room->nextLevelButton->getTag(), -1);
    g.armedWithHint(22);
    g.placePiece(B::MirrorRepair, 22, 4);
    g.h.step(0.55f);
    for (const Sprite* slot : mirror.slots) EXPECT_FALSE(slot->isVisible()) << "hidden at once";
    g.h.step(1.4f);
    EXPECT_EQ(g.celebrations(), 0);
    g.h.step(0.15f);
    EXPECT_EQ(g.celebrations(), 1) << "once the close-up has shrunk away";
    g.h.step(1);
    EXPECT_EQ(g.celebrations(), 1);
    EXPECT_TRUE(g.room->isBusy);
}

// The lock stops the play but not the level button, which must work at any time.
TEST(Bedroom, LockedRoomIgnoresTouchesButNotTheLevelButton) {
    BedroomPlayer g;
    // Earlier than the first hint at 1 s, so the room is still locked.
    g.h.step(0.6f);
    g.tap(g.garbage()[0]->getPosition());
    EXPECT_TRUE(g.garbage()[0]->isVisible());
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), 0u);
    g.armedWithHint(1);
    // Things of later steps do nothing while the rubbish is the task.
    g.tap(g.item(B::Cookies).getPosition());
    g.tap(g.item(B::MirrorCrack).getPosition());
    // The middle of the blanket's zone, which must not answer before its own step.
    g.tap({400, 280});
    EXPECT_EQ(g.room->taskStep, 1);
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), 0u);
    EXPECT_EQ(g.room->levelButton->getPosition(), Vec2(-30, 680));
    // Rubbish let go keeps the room locked until it is re-armed; the level button answers.
    g.tap(g.garbage()[0]->getPosition());
    ASSERT_TRUE(g.room->isBusy);
    LSCENENO = 2;
    // The harness taps in world coordinates, while the button's position belongs to the room,
    // which is scaled to 0.8; without the conversion the tap would land elsewhere.
    g.h.tap(nullptr, g.room->convertToWorldSpace(g.room->levelButton->getPosition()));
    EXPECT_EQ(LEVEL, 10);
    // Unlike the next-level button, this one changes the value set above.
    EXPECT_EQ(LSCENENO, 1);
}

// Positions written "x - s" or "x + s" move 100 outward on a wide screen; the rest stay.
TEST(Bedroom, WideScreenMovesTheSidesOutward) {
    // The shift holds for wide screen alone. The cookies stand at x 158 on a narrow screen and at
    // 158 - 100 = 58 on a wide one, the x at which the table test taps them.
    struct Case {
        B::Item item;
        float narrowX;
        float shift;
    };
    const Case cases[] = {
        {B::Cookies, 158, -100},    {B::Book, 106, -100},  {B::Cover, 362, -100},
        {B::Lamp, 844, 100},        {B::Toy2, 678, 100},   {B::MirrorCrack, 1004, 100},
        {B::WallCrack, 718, 100},   {B::Frame1, 325, 0},   {B::Toy3, 650, 0},
        {B::WallButterfly, 515, 0}, {B::Stain6, 929, 100},
    };
    // The width is chosen when the player is built, so each width needs a fresh room.
    for (bool wide : {false, true}) {
        BedroomPlayer g(wide);
        EXPECT_FLOAT_EQ(g.room->getScaleX(), wide ? 0.8f : 1.0f);
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(g.item(c.item).getPositionX(), c.narrowX + (wide ? c.shift : 0))
                << g.item(c.item).pictureName() << (wide ? " wide" : " narrow");
        EXPECT_EQ(g.room->toolRest(), Vec2(wide ? -18 : 82, 117));
        EXPECT_EQ(g.room->levelButton->getPositionX(), wide ? -30 : 70);
        // Landing places and tap zones in the step rows have to shift along with the furniture, or
        // things would be dropped beside it.
        EXPECT_EQ(g.room->rowFor(17)->landAt->x, wide ? 1034 : 934);
        EXPECT_EQ(g.room->rowFor(16)->tapTargetAt->x, wide ? -68 : 32);
        EXPECT_EQ(g.targets(4).back(), &g.item(B::Stain6)) << "the sixth stain";
        EXPECT_EQ(g.targets(4).size(), 6u);
    }
}

// The bedroom's values, typed in here rather than read from the room (wide screen: the sides 100
// outward), played through the hints.
TEST(Bedroom, PlaysAsItsTablesSay) {
    using rooms_test::numbered;
    using rooms_test::PinKind;
    using rooms_test::same;
    using rooms_test::Spot;
    using rooms_test::TaskPin;
    const char* const kTowel = "HV_TowelSnd.mp3";
    const Vec2 kToolRest{-18, 117};
    std::vector<TaskPin> tasks = {
        {.kind = PinKind::Carry,
         .tool = {"Dustbin_Use1.png", kToolRest},
         .targets = numbered("Dustbin", 1,
                             {{374, 63},
                              {19, 170},
                              {841, 232},
                              {847, 285},
                              {697, 329},
                              {576, 358},
                              {494, 356},
                              {502, 279},
                              {399, 382},
                              {670, 38},
                              {160, 304},
                              {445, 126},
                              {138, 44}}),
         .nextHint = 2.0f,
         .dropZone = kToolRest,
         .nextItem = 1.0f,
         .dropZoneIsTapTarget = false,
         .standInCarried = true},
        {.tool = {"Spider_Tool.png", kToolRest},
         .toolOffset = {-19, 43},
         .targets =
             same("Bedroom_SpiderNet.png", {{-42, 606}, {13, 247}, {1070, 444}, {1027, 161}}),
         .loop = kTowel,
         .releaseRearm = 0.7f,
         .nextHint = 1.5f,
         .toolIsProbe = true},
        {.tool = {"CleanView_UseTool3.png", kToolRest},
         .toolOffset = {-5, 43},
         .targets = {{"Dust1.png", {-100, 283}},
                     {"Dust1.png", {265, 580}},
                     {"Dust1.png", {935, 457}},
                     {"Dust3.png", {821, 626}},
                     {"Dust2.png", {84, 412}},
                     {"Dust2.png", {1080, 291}},
                     {"Dust2.png", {489, 178}}},
         .loop = kTowel,
         .releaseRearm = 0.7f,
         .nextHint = 1.5f,
         .toolIsProbe = true},
        {.tool = {"CleanView_UseTool4.png", kToolRest},
         .targets = {{"SpreyDust5.png", {-100, 599}},
                     {"SpreyDust5.png", {1050, 638}},
                     {"SpreyDust1.png", {550, 545}},
                     {"SpreyDust2.png", {962, 711}},
                     {"SpreyDust3.png", {854, 525}},
                     {"SpreyDust4.png", {1029, 335}}},
         .loop = kTowel,
         .releaseRearm = 0.7f,
         .nextHint = 1.5f,
         .toolIsProbe = true},
        {.tool = {"CleanView_UseTool5.png", kToolRest},
         .toolOffset = {-51, -93},
         .targets =
             numbered("WaterDst", 1, {{40, 131}, {888, 323}, {492, 86}, {896, 34}, {171, 195}}),
         .loop = kTowel,
         .releaseRearm = 0.7f,
         .nextHint = 1.5f,
         .toolIsProbe = true},
        {.tool = {"CleanView_UseTool6.png", kToolRest},
         .toolOffset = {-14, -89},
         .targets = {{"Leaf.png", {877, 154}}},
         .loop = kTowel,
         .releaseRearm = 0.7f,
         .nextHint = 1.0f,
         .toolIsProbe = true},
        {.kind = PinKind::Tap, .nextHint = 0.6f, .tapAt = {58, 704}},   // the cookies
        {.kind = PinKind::Tap, .nextHint = 0.6f, .tapAt = {325, 671}},  // frame 1
        {.kind = PinKind::Tap, .nextHint = 0.6f, .tapAt = {696, 663}},  // frame 2
        {.kind = PinKind::Carry,
         .tool = {"BedRoom_Covr.png", {262, 535}},
         .targets = {{"Mob_Tool.png", {554, 288}}},
         .nextHint = 0.7f,
         .dropZone = {262, 535},
         .landing = kParking,
         .dropZoneIsTapTarget = false,
         .hidesOnLanding = false},
    };
    // Things put away: each goes to its place in 0.5 s and the next is hinted 0.2 s later.
    // The hand's end, where the finger lets go, and the place.
    struct PutAway {
        Spot thing;
        Vec2 handEnds, dropAt, place;
    };
    const Vec2 shelf{982, 492}, toyBox{1025, 163};
    const PutAway putAways[] = {
        {{"ButterFly_Tool.png", {604, 288}}, {494, 678}, {494, 678}, {496, 678}},
        {{"Book_Tool.png", {6, 355}}, {987, 472}, shelf, shelf},
        {{"Clock_Tool.png", {533, 156}}, {987, 472}, shelf, {921, 510}},
        {{"Toy3_Tool.png", {650, 183}}, {987, 472}, shelf, {1002, 480}},
        {{"Lamp_Tool.png", {944, 248}}, {837, 428}, {837, 428}, {835, 460}},
        {{"Lamp2_Tool.png", {341, 162}}, {-68, 318}, {-68, 318}, {-55, 381}},
        {{"Toy2_Tool.png", {778, 263}}, toyBox, toyBox, {1034, 180}},
        {{"Toy_Tool.png", {567, 80}}, toyBox, toyBox, {954, 190}},
    };
    for (const PutAway& p : putAways)
        tasks.push_back({.kind = PinKind::Carry,
                         .tool = {"", p.handEnds},
                         .targets = {p.thing},
                         .nextHint = 0.7f,
                         .dropZone = p.dropAt,
                         .landing = p.place,
                         .dropZoneIsTapTarget = p.thing.picture != "ButterFly_Tool.png",
                         .hidesOnLanding = false});
    // Let go, the butterfly keeps the picture it was picked with; the clock gets its own back.
    const size_t butterfly = tasks.size() - 8;
    tasks[butterfly] =
        rooms_test::lettingGo(tasks[butterfly], {"ButterFly_Use.png", {604, 288}}, 0.7f);
    tasks[butterfly + 2] =
        rooms_test::lettingGo(tasks[butterfly + 2], {"Clock_Tool.png", {533, 156}}, 0.7f);
    tasks.push_back(rooms_test::tapOn({400, 280}, 0.75f));  // the blanket
    tasks.push_back(rooms_test::tapOn({852, 534}, 1.0f));   // the wall crack
    for (TaskPin& pin : rooms_test::wallPuzzle(2.5f)) tasks.push_back(std::move(pin));
    tasks.push_back(rooms_test::tapOn({1104, 625}, 1.0f));  // the mirror crack
    // The mirror's close-up: five parts, each carried as its slot's picture.
    const Vec2 parts[] = {{327, 92}, {410, 87}, {494, 86}, {577, 95}, {671, 86}};
    const Vec2 slots[] = {{248, 393}, {241, 407}, {277, 398}, {247, 454}, {310, 444}};
    for (size_t k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k + 1);
        tasks.push_back(rooms_test::piece({"MirrorPartTool" + n + ".png", parts[k]},
                                          {"MirrorPartUse" + n + ".png", slots[k]},
                                          k < 4 ? 1.0f : rooms_test::kNoHint, nullptr));
        tasks.back().standInCarried = true;
    }
    tasks[tasks.size() - 5] =
        rooms_test::lettingGo(tasks[tasks.size() - 5], {"MirrorPartTool1.png", parts[0]}, 0.7f);
    rooms_test::PinnedTasks<BedroomView> g;
    const rooms_test::HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.0f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1050, 680}}), nullptr) << "the level is not over";
}

TEST(Bedroom, AWallPieceOrMirrorPartOnAnotherOnesSlotStaysInTheHand) {
    BedroomPlayer g;
    for (const auto& [popup, step] :
         {std::pair{B::WallRepair, 20}, std::pair{B::MirrorRepair, 22}}) {
        g.playUntil(step);
        EXPECT_EQ(g.wrongDrops(
                      g.popup(popup).puzzle(), [&, step] { return g.held(step); },
                      [&] { g.waitForArming(); }),
                  std::vector<std::string>{})
            << "step " << step;
        g.playStep(step);
    }
}
