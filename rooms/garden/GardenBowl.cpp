// The fallen pot and the broken flower bowl: a tap sets the pot upright, a tap on the bowl
// opens the close-up, and its four pieces are carried one by one into the bowl.

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/garden/Garden.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kPiecesAt[Garden::kPieces] = {{1061, 587}, {1071, 470}, {1069, 333}, {1075, 200}};
constexpr int kPieceZ = 3;
constexpr int kHeldPieceZ = 5;
constexpr Vec2 kOverTheBowl{327, 207};
constexpr Vec2 kBowlInCloseUp{523, 379};
constexpr float kPieceTime = 0.5f;

}  // namespace

void Garden::buildBowlCloseUp() {
    const Vec2 centre = background->getPosition();
    backdrop = SH.GetSprite(this, 1, "RVA_Pop_Bg.png", centre);
    backdrop->setOpacity(0);
    toolTray = SH.GetSprite(this, 1, "Gym_ToolPanel.png", kParking);
    toolTray->setScaleY(1.25f);
    popup = SH.GetSprite(this, 1, "Gym_Popup.png", centre);
    popup->setScale(0);
    closeUpBowl = SH.GetSprite(popup, 1, "Garden_FlowerHub.png", SH.GetMid(popup));
    closeUpBowl->setVisible(false);
    // Every place is drawn on the bowl's own canvas, so all of them sit on its middle.
    const Vec2 mid = SH.GetMid(closeUpBowl);
    for (int k = 1; k <= kPieces; ++k)
        emptyPlaces[k - 1] =
            SH.GetSprite(closeUpBowl, 1, picture("Garden_FlowerHubDark%i.png", k), mid);
    for (int k = 1; k <= kPieces; ++k) {
        filledPlaces[k - 1] =
            SH.GetSprite(closeUpBowl, 1, picture("Garden_FlowerHubU%i.png", k), mid);
        filledPlaces[k - 1]->setScale(0);
    }
    for (int k = 1; k <= kPieces; ++k)
        pieces[k - 1] =
            SH.GetSprite(this, 0, picture("Garden_FlowerHubP%i.png", k), kPiecesAt[k - 1], kPieceZ);
}

void Garden::tapPotOrBowl(int) {
    if (taskCounter == 0) {
        fallenPot->setTexture("Garden_PotU.png");
        taskCounter = 1;
        SH.PlayParticleComp(this, tapTarget->getPosition(), true);
        tapTarget->setPosition(kOverTheBowl);
        scheduleRearm(1);
        return;
    }
    tapTarget->setPosition(kBowlInCloseUp);
    taskCounter = 0;
    taskDone[TapPotAndBowl] = true;
    openCloseUp(closeUpBowl, nullptr);
    for (Sprite* piece : pieces) piece->runAction(sequence(delay(1.5f), scaleTo(0.5f, 1)));
    scheduleRearm(2);
}

// The hand goes from the first piece still waiting to the bowl.
void Garden::hintPieces(int) {
    for (const Sprite* piece : pieces) {
        if (!piece->isVisible()) continue;
        SH.setMoveIndication(this, piece->getPosition(), popup->getPosition(), 0);
        return;
    }
}

// Of the pieces under the finger, the one with the highest number (drawn on top) is taken.
bool Garden::pickPiece(int, Vec2 p) {
    for (int k = kPieces; k >= 1; --k) {
        Sprite* piece = pieces[static_cast<size_t>(k - 1)];
        if (!piece->isVisible() || !piece->getBoundingBox().containsPoint(p)) continue;
        toolPicked[PlaceBowlPieces] = true;
        beginPick();
        closeUpBowl->setTag(k);
        dragOrigin = piece->getPosition();
        piece->setLocalZOrder(kHeldPieceZ);
        piece->setPosition(p);
        return true;
    }
    return false;
}

void Garden::movePiece(int, Vec2 p) {
    // The close-up bowl's tag names the piece in the hand.
    const int k = closeUpBowl->getTag();
    if (k < 1 || k > kPieces) return;
    Sprite* piece = pieces[static_cast<size_t>(k - 1)];
    piece->setPosition(p);
    collisionProbe->setPosition(p);
    if (!probeTouches(tapTarget) || piece->getOpacity() != kOpaque) return;
    AudioEngine::instance().playEffect("BathRoom_PutDown.mp3");
    // Done while it flies, so that nothing else is picked before it lands.
    taskDone[PlaceBowlPieces] = true;
    piece->setOpacity(kDropped);
    ++taskCounter;
    piece->runAction(sequence(moveTo(kPieceTime, popup->getPosition()), hide(),
                              callFunc([this, k] { piecePlaced(k); })));
}

void Garden::piecePlaced(int k) {
    filledPlaces[static_cast<size_t>(k - 1)]->setScale(1);
    // The burst belongs on the bowl: it is made in the close-up, where the bowl sits.
    SH.PlayParticleComp(popup, closeUpBowl->getPosition(), true);
    if (taskCounter != kPieces) {
        taskDone[PlaceBowlPieces] = false;
        toolPicked[PlaceBowlPieces] = false;
        scheduleRearm(kNextItemRearm);
        return;
    }
    closeCloseUp();
    for (int k2 = 0; k2 < kPieces - 1; ++k2) bowlParts[static_cast<size_t>(k2)]->setVisible(false);
    bowlParts[kPieces - 1]->setTexture("Garden_FlowerHub.png");
    scheduleRearm(2);
}

void Garden::returnPiece(int) {
    const int k = closeUpBowl->getTag();
    if (k < 1 || k > kPieces) return;
    Sprite* piece = pieces[static_cast<size_t>(k - 1)];
    piece->runAction(sequence(moveTo(kHomeTime, dragOrigin),
                              callFunc([piece] { piece->setLocalZOrder(kPieceZ); })));
}
