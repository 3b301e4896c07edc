// The bathroom's repairs: the clock and the mirror set straight by taps, then the toilet and
// the tub each mended in a close-up with four pieces; closing the tub completes the level.

#include "engine/action/Action.h"
#include "rooms/bathroom/BathRoom.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Placement kToiletSlots[] = {
    {"BathRoom_ToiletPzlU1.png", {-14, 201}},
    {"BathRoom_ToiletPzlU2.png", {19, 193}},
    {"BathRoom_ToiletPzlU3.png", {14, 242}},
    {"BathRoom_ToiletPzlU4.png", {71, 207}},
};
constexpr const char* kToiletPieces[] = {"BathRoom_ToiletPzlP1.png", "BathRoom_ToiletPzlP2.png",
                                         "BathRoom_ToiletPzlP3.png", "BathRoom_ToiletPzlP4.png"};
constexpr Placement kTubSlots[] = {
    {"BathRoom_TubPzlU1.png", {483, 372}},
    {"BathRoom_TubPzlU2.png", {453, 403}},
    {"BathRoom_TubPzlU3.png", {510, 376}},
    {"BathRoom_TubPzlU4.png", {515, 441}},
};
constexpr const char* kTubPieces[] = {"BathRoom_TubPzlP1.png", "BathRoom_TubPzlP2.png",
                                      "BathRoom_TubPzlP3.png", "BathRoom_TubPzlP4.png"};

}  // namespace

void BathRoom::buildCloseUps() {
    Sprite* toiletCloseUp = addCloseUp(ToiletCloseUp, "BathRoom_ToiletBG.png");
    toiletSeat = SH.GetSprite(toiletCloseUp, 1, "BathRoom_ToiletSeat.png", {278, 410});
    toiletPuzzleBack = SH.GetSprite(toiletSeat, 1, "BathRoom_ToiletPzlBck.png", {175, 110});
    addPuzzle(*puzzleOf(MendToilet), kToiletSlots, kToiletPieces);

    Sprite* tubCloseUp = addCloseUp(TubCloseUp, "BathRoom_TubBG.png");
    tubBath = SH.GetSprite(tubCloseUp, 1, "BathRoom_TubBath.png", {655, 510});
    tubPuzzleBack = SH.GetSprite(tubBath, 1, "BathRoom_TubPzlBck.png", {345, 165});
    addPuzzle(*puzzleOf(MendTub), kTubSlots, kTubPieces);
}

// The tap zone goes back under the tub's side.
void BathRoom::closeToilet(int task) {
    tapTarget->setPosition(setup().tapTargetAt);
    taskCounter = 0;
    toiletPuzzleBack->runAction(fadeOut(kSlotFadeTime));
    closeDown(*puzzleOf(task), {toiletCrack});
}

void BathRoom::closeTub(int task) {
    tubPuzzleBack->runAction(fadeOut(kSlotFadeTime));
    closeDown(*puzzleOf(task), {tubCrack, tubCut});
}
