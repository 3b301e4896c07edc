// The fence board and the bench, mended in the close-up. The board: pull the old nails, lay a
// plate, nail it and paint it. The bench: three new slats, two nails each, hammered in,
// painted; closing it completes the level.

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/garden/Garden.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kBoardNailsAt[] = {{517, 354}, {545, 359}};
constexpr Placement kBenchCuts[] = {
    {"Garden_BenchCut1.png", {358, 460}},
    {"Garden_BenchCut2.png", {350, 381}},
    {"Garden_BenchCut3.png", {673, 492}},
};
// Index i stands for the same slat here, in kBenchCuts and in kBenchNailsAt. paintBench fades cut
// i together with slot i and nails i, so the three tables must keep one order.
constexpr Vec2 kSlatSlotsAt[Garden::kSlats] = {{357, 458}, {346, 379}, {670, 489}};
constexpr Vec2 kBenchNailsAt[Garden::kSlats][2] = {
    {{358, 469}, {358, 443}},
    {{356, 414}, {347, 391}},
    {{669, 496}, {671, 477}},
};

// The tap zone stays over the old nails for the whole board: the pliers, the plate and the
// brush's bristles all meet it there.
constexpr Vec2 kOldNailsTap{564, 426};
constexpr Vec2 kPluckerPulls{595, 400};
constexpr Vec2 kPlateLies{523, 350};
// The hammer's head is drawn 86 left of its middle: it strikes from there.
constexpr float kHammerReach = 86;
// One strike point per board nail, in the order of kBoardNailsAt, each roughly kHammerReach to the
// right of its nail: x 517 gives 603, and x 545 gives 633, which is 88 away.
constexpr Vec2 kBoardStrikes[] = {{603, 356}, {633, 360}};

constexpr int kToolZ = 5;
// The repair tools in the tray's column, shrunk to nothing until a repair opens.
constexpr ItemPlacement kRepairTools[] = {
    {Garden::PaintBrush, {"Gym_PaintBrush.png", {1076, 431}, 0, kToolZ}},
    {Garden::NailBox, {"Garden_NailP.png", {1072, 148}, 0, kToolZ}},
    {Garden::Hammer, {"Garden_HammerP.png", {1065, 292}, 0, kToolZ}},
    {Garden::Plate, {"Garden_PlateP.png", {1076, 431}, 0}},
    {Garden::Plucker, {"Garden_PluckerP.png", {1080, 570}, 0}},
    {Garden::Slat, {"Garden_BenchWoodP1.png", {1076, 570}, 0, kToolZ}},
};
constexpr float kMove = 0.5f;
constexpr float kShrink = 0.75f;
constexpr float kFramePerSecond = 1;
constexpr float kToolsAppear = 1.5f;

const char* const kTap = "ToolTapSFX.mp3";

void playTap() {
    AudioEngine::instance().playEffect(kTap);
}

// The picture set of slat 2's nails differs from those of slats 1 and 3.
int nailKind(int slat) {
    return slat == 2 ? 2 : 1;
}

constexpr int kNailFrames = 4;

// Three blows, each a swing down and back with a knock.
ActionPtr hammerBlows() {
    // Turning by 30 and back by -30 leaves no net rotation, so the hammer ends at the angle it
    // started with. One blow takes 0.75 + 0.25 = 1 second, the whole run 3 seconds.
    return repeat(sequence(rotateBy(0.75f, 30), rotateBy(0.25f, -30), callFunc(playTap)), 3);
}

// Full size is reached after 1.5 + 0.5 = 2 seconds, the same 2 that openBoard and openBench pass
// to scheduleRearm. Change them together.
ActionPtr appear() {
    return sequence(delay(kToolsAppear), scaleTo(0.5f, 1));
}

}  // namespace

void Garden::buildRepairs() {
    const Vec2 mid = SH.GetMid(popup);
    closeUpBoard = SH.GetSprite(popup, 1, "Garden_BordCrack1.png", mid);
    closeUpBoard->setVisible(false);
    for (size_t k = 0; k < boardNails.size(); ++k) {
        boardNails[k] = SH.GetSprite(this, 1, "Garden_Nail1An1.png", kBoardNailsAt[k], 1);
        boardNails[k]->setVisible(false);
    }
    closeUpBench = SH.GetSprite(popup, 1, "Garden_Bench.png", mid);
    closeUpBench->setVisible(false);
    addGroup(BenchCuts, kBenchCuts);
    for (Sprite* cut : group(BenchCuts)) cut->setScale(0);
    for (size_t k = 0; k < slatSlots.size(); ++k) {
        slatSlots[k] = SH.GetSprite(
            this, 0, picture("Garden_BenchWoodU%i.png", static_cast<int>(k) + 1), kSlatSlotsAt[k]);
    }
    for (int b = 1; b <= kSlats; ++b) {
        for (int n = 1; n <= 2; ++n) {
            Sprite* nail = SH.GetSprite(this, 1, picture("Garden_Nail%iAn1.png", nailKind(b)),
                                        kBenchNailsAt[b - 1][n - 1]);
            nail->setVisible(false);
            benchNails[static_cast<size_t>(b - 1)][static_cast<size_t>(n - 1)] = nail;
        }
    }
    addItems(kRepairTools);
}

// Kind 2 gives Garden_Nail2An1.png to Garden_Nail2An4.png; the first frame is the picture the nail
// was built with. The hammer callbacks call this without capturing the room, so it has to stay
// static.
std::vector<std::string> Garden::nailFrames(int kind) {
    std::vector<std::string> frames;
    for (int f = 1; f <= kNailFrames; ++f)
        frames.push_back(picture("Garden_Nail%iAn%i.png", kind, f));
    return frames;
}

// The slat being worked on, 1 to kSlats, is kept in the tag of the close-up picture. Giving that
// sprite another tag would send the nails to the wrong slat.
int Garden::benchSlat() const {
    return closeUpBench->getTag();
}

// k counts from 1. Null for other values is part of the contract: taskCounter is 0 from openBoard
// until layPlate, and the nail methods then return without doing anything.
Sprite* Garden::boardNail(int k) const {
    return k >= 1 && k <= 2 ? boardNails[static_cast<size_t>(k - 1)] : nullptr;
}

Sprite* Garden::slatSlot(int k) const {
    return k >= 1 && k <= kSlats ? slatSlots[static_cast<size_t>(k - 1)] : nullptr;
}

Sprite* Garden::benchNail(int slat, int k) const {
    if (slat < 1 || slat > kSlats || k < 1 || k > 2) return nullptr;
    return benchNails[static_cast<size_t>(slat - 1)][static_cast<size_t>(k - 1)];
}

// --- the board ---

void Garden::openBoard(int) {
    tapTarget->setPosition(kOldNailsTap);
    taskCounter = 0;
    taskDone[OpenBoard] = true;
    openCloseUp(closeUpBoard, closeUpBowl);
    for (Item t : {NailBox, Hammer, Plate, Plucker}) item(t).runAction(appear());
    scheduleRearm(2);
}

void Garden::pullOldNails(int) {
    playTap();
    Sprite* plucker = &item(Plucker);
    plucker->runAction(sequence(
        spawn(rotateTo(kMove, 90), moveTo(kMove, kPluckerPulls)), callFunc([this, plucker] {
            plucker->setLocalZOrder(0);
            playTap();
            closeUpBoard->setTexture("Garden_BordCrack2.png");
        }),
        delay(0.5f), moveTo(kMove, row(PullOldNails).rest), callFunc([this, plucker] {
            SH.PlayParticleComp(popup, closeUpBoard->getPosition(), true);
            plucker->setTexture("Garden_PluckerP.png");
            scheduleRearm(kNextItemRearm);
        })));
}

void Garden::layPlate(int) {
    Sprite* plate = &item(Plate);
    plate->runAction(sequence(moveTo(kMove, kPlateLies), callFunc([this, plate] {
                                  taskCounter = 1;
                                  plate->setLocalZOrder(0);
                                  SH.PlayParticleComp(this, plate->getPosition(), true);
                                  scheduleRearm(kNextItemRearm);
                              })));
}

void Garden::putBoardNail(int) {
    Sprite* nail = boardNail(taskCounter);
    if (!nail) return;
    Sprite* box = &item(NailBox);
    box->runAction(sequence(moveTo(kMove, nail->getPosition()), place(row(PutBoardNails).rest),
                            callFunc([this, nail, box] {
                                nail->setVisible(true);
                                SH.PlayParticleComp(this, nail->getPosition(), true);
                                if (taskCounter == 2) {
                                    taskCounter = 1;
                                    box->setScale(0);
                                } else {
                                    taskDone[PutBoardNails] = false;
                                    toolPicked[PutBoardNails] = false;
                                    taskCounter = 2;
                                }
                                scheduleRearm(kNextItemRearm);
                            })));
}

void Garden::hammerBoardNail(int) {
    Sprite* nail = boardNail(taskCounter);
    if (!nail) return;
    Sprite* hammer = &item(Hammer);
    const Vec2 strike = kBoardStrikes[taskCounter - 1];
    hammer->runAction(sequence(
        moveTo(kMove, strike),
        callFunc([nail] { nail->runAction(animate(nailFrames(1), kFramePerSecond)); }),
        hammerBlows(), moveTo(kMove, row(HammerBoard).rest), callFunc([this, nail, hammer] {
            SH.PlayParticleComp(this, nail->getPosition(), true);
            hammer->setTexture("Garden_HammerP.png");
            if (taskCounter == 2) {
                brokenBoard->setTexture("Garden_RepairBord.png");
                closeUpBoard->setTexture("Garden_RepairBord.png");
                item(PaintBrush).runAction(scaleTo(kShrink, 1));
            } else {
                taskDone[HammerBoard] = false;
                toolPicked[HammerBoard] = false;
                taskCounter = 2;
            }
            scheduleRearm(kNextItemRearm);
        })));
}

// The plate and its nails take the paint together.
void Garden::paintBoard(int, Vec2 p) {
    placeToolAndProbe(PaintBoard, p);
    Sprite* plate = &item(Plate);
    if (!probeTouches(tapTarget) || !plate->isVisible()) return;
    const bool painted = rub(plate, row(PaintBoard).sound, kPanelPaint, tapTarget->getPosition());
    for (Sprite* nail : boardNails) nail->setOpacity(plate->getOpacity() - RubRule::kFadePerMove);
    if (!painted) return;
    taskDone[PaintBoard] = true;
    for (Sprite* nail : boardNails) nail->setVisible(false);
    item(PaintBrush).runAction(sequence(moveTo(kMove, row(PaintBoard).rest), callFunc([this] {
                                            boardPainted();
                                        })));
}

void Garden::boardPainted() {
    for (Item t : {Plucker, Hammer, PaintBrush}) item(t).runAction(scaleTo(kShrink, 0));
    closeCloseUp();
    scheduleRearm(2);
}

// --- the bench ---

void Garden::openBench(int) {
    closeUpBench->setTag(1);
    taskCounter = 1;
    taskDone[OpenBench] = true;
    openCloseUp(closeUpBench, closeUpBoard);
    for (Sprite* cut : group(BenchCuts)) cut->runAction(sequence(delay(1), scaleTo(0, 1)));
    for (Item t : {NailBox, Hammer, Slat, PaintBrush}) item(t).runAction(appear());
    scheduleRearm(2);
}

bool Garden::pickSlat(int task, Vec2 p) {
    if (!ToolPanelRoom::pickTask(task, p)) return false;
    item(Slat).setTexture(picture("Garden_BenchWoodU%i.png", taskCounter));
    return true;
}

void Garden::laySlat(int) {
    Sprite* slot = slatSlot(taskCounter);
    if (!slot) return;
    Sprite* slat = &item(Slat);
    slat->runAction(
        sequence(moveTo(kMove, slot->getPosition()), place(kParking), callFunc([this, slot, slat] {
                     slot->setScale(1);
                     SH.PlayParticleComp(this, slot->getPosition(), true);
                     if (taskCounter != kSlats) {
                         slat->setTexture("Garden_BenchWoodP1.png");
                         slat->setPosition(row(LaySlats).rest);
                         toolPicked[LaySlats] = false;
                         taskDone[LaySlats] = false;
                         ++taskCounter;
                     } else {
                         taskCounter = 1;
                     }
                     scheduleRearm(1);
                 })));
}

void Garden::putBenchNail(int) {
    Sprite* nail = benchNail(benchSlat(), taskCounter);
    if (!nail) return;
    Sprite* box = &item(NailBox);
    box->runAction(
        sequence(moveTo(kMove, nail->getPosition()), place(kParking), callFunc([this, nail] {
                     nail->setVisible(true);
                     SH.PlayParticleComp(this, nail->getPosition(), true);
                     scheduleRearm(1);
                     nextBenchNail(PutBenchNails);
                 })));
}

void Garden::hammerBenchNail(int) {
    const int slat = benchSlat();
    Sprite* nail = benchNail(slat, taskCounter);
    if (!nail) return;
    Sprite* hammer = &item(Hammer);
    hammer->runAction(sequence(
        moveTo(kMove, nail->getPosition() + Vec2{kHammerReach, 0}), callFunc([nail, slat] {
            nail->runAction(animate(nailFrames(nailKind(slat)), kFramePerSecond));
        }),
        hammerBlows(), moveTo(kMove, row(HammerBench).rest), callFunc([this, nail, hammer] {
            SH.PlayParticleComp(this, nail->getPosition(), true);
            hammer->setTexture("Garden_HammerP.png");
            scheduleRearm(1);
            nextBenchNail(HammerBench);
        })));
}

// Nails go (1, 1), (1, 2), (2, 1) ... (3, 2); after the last the task stays done and the
// counters are back at (1, 1) for the next pass over the same nails.
void Garden::nextBenchNail(int task) {
    const auto t = static_cast<size_t>(task);
    if (taskCounter == 2) {
        taskCounter = 1;
        if (benchSlat() == kSlats) {
            closeUpBench->setTag(1);
            return;
        }
        closeUpBench->setTag(benchSlat() + 1);
    } else {
        taskCounter = 2;
    }
    // The nail box fetches the next nail from the column.
    if (task == PutBenchNails) item(NailBox).setPosition(row(PutBenchNails).rest);
    taskDone[t] = false;
    toolPicked[t] = false;
}

// Each broken end takes the paint together with its new slat and the slat's two nails.
void Garden::paintBench(int, Vec2 p) {
    placeToolAndProbe(PaintBench, p);
    const std::vector<Sprite*>& cuts = group(BenchCuts);
    for (size_t i = 0; i < cuts.size() && i < slatSlots.size(); ++i) {
        Sprite* cut = cuts[i];
        if (!probeTouches(cut) || !cut->isVisible()) continue;
        const bool painted = rub(cut, row(PaintBench).sound, kPanelPaint, cut->getPosition());
        const int under = cut->getOpacity() - RubRule::kFadePerMove;
        slatSlots[i]->setOpacity(under);
        for (Sprite* nail : benchNails[i]) nail->setOpacity(under);
        if (!painted) continue;
        ++taskCounter;
        slatSlots[i]->setVisible(false);
        for (Sprite* nail : benchNails[i]) nail->setVisible(false);
        if (taskCounter != kSlats + 1) continue;
        taskDone[PaintBench] = true;
        item(PaintBrush)
            .runAction(sequence(moveTo(kMove, row(PaintBench).rest),
                                callFunc([this] { benchPainted(); }), delay(2),
                                callFunc([this] { runLevelComplete(); })));
        return;
    }
}

void Garden::benchPainted() {
    for (Sprite* crack : benchCracks) crack->setVisible(false);
    for (Item t : {Hammer, PaintBrush}) item(t).runAction(scaleTo(kShrink, 0));
    closeCloseUp();
}
