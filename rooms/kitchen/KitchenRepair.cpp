// The kitchen's repairs: the cooker hood, the lychees and the oven set right by taps, then
// the window mended in a close-up with four pieces of glass; closing it completes the level.

#include "engine/action/Action.h"
#include "rooms/kitchen/Kitchen.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Placement kWindowSlots[] = {
    {"Kitchen_WinPzlU1.png", {96, 530}},
    {"Kitchen_WinPzlU2.png", {170, 532}},
    {"Kitchen_WinPzlU3.png", {91, 660}},
    {"Kitchen_WinPzlU4.png", {215, 640}},
};
constexpr const char* kWindowPieces[] = {"Kitchen_WinPzlP1.png", "Kitchen_WinPzlP2.png",
                                         "Kitchen_WinPzlP3.png", "Kitchen_WinPzlP4.png"};

}  // namespace

void Kitchen::buildCloseUp() {
    Sprite* closeUp = addCloseUp(WindowCloseUp, "Kitchen_WinBG.png");
    windowPicture = SH.GetSprite(closeUp, 1, "Kitchen_Window1.png", {356, 550});
    addPuzzle(*puzzleOf(MendWindow), kWindowSlots, kWindowPieces);
}

// Shrinking away, the close-up shows the mended window.
void Kitchen::closeWindow(int task) {
    tapTarget->setPosition(setup().tapTargetAt);
    taskCounter = 0;
    windowPicture->setTexture("Kitchen_Window2.png");
    closeDown(*puzzleOf(task), {windowCrack});
}
