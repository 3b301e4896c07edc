// The kitchen's repairs: the cooker hood, the lychees and the oven set right by taps, then
// the window mended in a close-up with four pieces of glass; closing it completes the level.

#include "engine/action/Action.h"
#include "rooms/kitchen/Kitchen.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kTapTargetHome{535, 325};

constexpr Placement kWindowSlots[] = {
    {"Kitchen_WinPzlU1.png", {96, 530}},
    {"Kitchen_WinPzlU2.png", {170, 532}},
    {"Kitchen_WinPzlU3.png", {91, 660}},
    {"Kitchen_WinPzlU4.png", {215, 640}},
};
constexpr Placement kWindowPieces[] = {
    {"Kitchen_WinPzlP1.png", {315, 75}},
    {"Kitchen_WinPzlP2.png", {480, 75}},
    {"Kitchen_WinPzlP3.png", {615, 75}},
    {"Kitchen_WinPzlP4.png", {780, 75}},
};

}  // namespace

void Kitchen::buildCloseUp() {
    Sprite* closeUp = addCloseUp(WindowCloseUp, "Kitchen_WinBG.png");
    windowPicture = SH.GetSprite(closeUp, 1, "Kitchen_Window1.png", {356, 550});
    addPuzzle(*puzzleOf(MendWindow), kWindowSlots, kWindowPieces);
}

void Kitchen::onPuzzleDone(int pieceTask) {
    if (pieceTask == MendWindow) closeWindow();
}

// No re-arm after this: only the two buttons and the Back key answer from now on.
void Kitchen::closeWindow() {
    windowCrack->setVisible(false);
    tapTarget->setPosition(kTapTargetHome);
    taskCounter = 0;
    windowPicture->setTexture("Kitchen_Window2.png");
    closeCloseUp(*puzzleOf(MendWindow), [this] { runLevelComplete(); });
}
