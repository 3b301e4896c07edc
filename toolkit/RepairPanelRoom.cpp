#include "toolkit/RepairPanelRoom.h"

#include <algorithm>
#include <iterator>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr const char* kPutDownSound = "BathRoom_PutDown.mp3";
constexpr const char* kZoomSound = "ZoomSFX.mp3";
constexpr float kNextCloseUpRearm = 1.5f;

// The spray can's round: a puff at each stop, then the burst where it ends.
constexpr Vec2 kSprayStops[] = {{1010, 310}, {625, 290}, {50, 165}};
constexpr SprayRun kSprayRound{.stops = kSprayStops, .burstAt = {50, 165}};

void playZoom() {
    AudioEngine::instance().playEffect(kZoomSound);
}

}  // namespace

RepairPanelRoom::RepairPanelRoom(const RoomSetup& setup, TaskTable tasks,
                                 std::span<const PuzzleRow> puzzles)
    : ToolPanelRoom(setup, tasks), puzzles_(puzzles) {}

const PuzzleRow* RepairPanelRoom::puzzleOf(int task) const {
    // Either task number finds the row, so callers must still compare to know which of the two
    // they have.
    for (const PuzzleRow& puzzle : puzzles_)
        if (puzzle.openTask == task || puzzle.pieceTask == task) return &puzzle;
    return nullptr;
}

PiecePuzzle RepairPanelRoom::pieces(const PuzzleRow& puzzle) const {
    return {group(puzzle.pieces), group(puzzle.slots)};
}

int RepairPanelRoom::pieceCount(const PuzzleRow& puzzle) const {
    return pieces(puzzle).pieceCount();
}

Sprite* RepairPanelRoom::piece(const PuzzleRow& puzzle, int k) const {
    return pieces(puzzle).piece(k);
}

Sprite* RepairPanelRoom::slot(const PuzzleRow& puzzle, int k) const {
    return pieces(puzzle).slotFor(k);
}

int RepairPanelRoom::heldPiece(const PuzzleRow& puzzle) const {
    const Sprite* closeUp = itemOrNull(puzzle.closeUp);
    return closeUp ? closeUp->getTag() : 0;
}

// --- routing: piece tasks take the puzzle's rules, the rest the tool panel's ---

bool RepairPanelRoom::pickTask(int task, Vec2 p) {
    if (const PuzzleRow* puzzle = puzzleOf(task); puzzle && puzzle->pieceTask == task)
        return pickPiece(*puzzle, p);
    return ToolPanelRoom::pickTask(task, p);
}

void RepairPanelRoom::moveTask(int task, Vec2 p) {
    if (const PuzzleRow* puzzle = puzzleOf(task); puzzle && puzzle->pieceTask == task)
        applyPieceMove(*puzzle, p);
    else
        ToolPanelRoom::moveTask(task, p);
}

void RepairPanelRoom::returnTask(int task) {
    if (const PuzzleRow* puzzle = puzzleOf(task); puzzle && puzzle->pieceTask == task)
        returnPiece(*puzzle);
    else
        ToolPanelRoom::returnTask(task);
}

// A puzzle's tasks are the tap that opens it and the repair in it, and its close-up is made
// by the layout.
bool RepairPanelRoom::taskIsWhole(int task) const {
    const PuzzleRow* puzzle = puzzleOf(task);
    if (!puzzle) return ToolPanelRoom::taskIsWhole(task);
    const TaskKind kind = task == puzzle->pieceTask ? TaskKind::Repair : TaskKind::OpenPopup;
    return row(task).kind == kind && itemOrNull(puzzle->closeUp) != nullptr;
}

void RepairPanelRoom::showPieceHint(int task) {
    const PuzzleRow* puzzle = puzzleOf(task);
    if (!puzzle || puzzle->pieceTask != task) return;
    for (int k = 1; k <= pieceCount(*puzzle); ++k) {
        const Sprite* waiting = piece(*puzzle, k);
        const Sprite* target = slot(*puzzle, k);
        if (!waiting->isVisible() || !target) continue;
        SH.setMoveIndication(this, waiting->getPosition(), target->getPosition(), 0);
        return;
    }
}

// --- the spray ---

void RepairPanelRoom::onContact(int task) {
    runSpray(task, kSprayRound);
}

// --- taps ---

void RepairPanelRoom::onTap(int task) {
    if (task == tapFixes_.task) return fixByTap(task);
    if (const PuzzleRow* puzzle = puzzleOf(task); puzzle && puzzle->openTask == task)
        openCloseUp(*puzzle);
}

void RepairPanelRoom::fixByTaps(int task, std::vector<TapFix> fixes, Vec2 after) {
    tapFixes_ = {task, std::move(fixes), after};
}

Sprite* RepairPanelRoom::addCloseUp(int item, const char* picture) {
    Sprite* closeUp = addItem(item, {picture, kParking});
    closeUp->setPosition(background->getPosition());
    closeUp->setScale(0);
    return closeUp;
}

void RepairPanelRoom::addPuzzle(const PuzzleRow& puzzle, std::span<const Placement> slots,
                                std::span<const char* const> pieces) {
    addGroup(puzzle.slots, slots);
    for (Sprite* s : group(puzzle.slots)) s->setVisible(false);
    for (size_t k = 0; k < pieces.size() && k < std::size(kPieceRow); ++k) {
        const Placement piece{pieces[k], kPieceRow[k]};
        addGroup(puzzle.pieces, {&piece, 1});
    }
    for (Sprite* s : group(puzzle.pieces)) s->setScale(0);
}

void RepairPanelRoom::fixByTap(int task) {
    const std::vector<TapFix>& fixes = tapFixes_.fixes;
    // Wherever the tap lies in the zone, the next object in turn is the one set right.
    const auto last = static_cast<int>(fixes.size()) - 1;
    // With no fixes last is -1, and the upper bound is raised to 0 because clamp needs a range
    // that is not reversed. Nothing is then set right and the task finishes on this tap.
    const int step = std::clamp(taskCounter, 0, std::max(last, 0));
    if (last >= 0) {
        const TapFix& fix = fixes[static_cast<size_t>(step)];
        setRight(this, fix, fix.object->getPosition());
    }
    // With three fixes last is 2: the first two taps move the target to the second and third
    // object, and the third tap finishes the task.
    if (step < last) {
        taskCounter = step + 1;
        tapTarget->setPosition(fixes[static_cast<size_t>(step + 1)].object->getPosition());
    } else {
        // The puzzles use the same counter, so it must not carry this count over to them.
        taskCounter = 0;
        taskDone[static_cast<size_t>(task)] = true;
        tapTarget->setPosition(tapFixes_.after);
    }
    scheduleRearm(kTapRearm);
}

// --- close-ups ---

void RepairPanelRoom::openCloseUp(const PuzzleRow& puzzle) {
    taskDone[static_cast<size_t>(puzzle.openTask)] = true;
    Sprite* closeUp = itemOrNull(puzzle.closeUp);
    const PuzzleRow* opened = &puzzle;
    auto growPieces = [this, opened] {
        for (Sprite* waiting : group(opened->pieces))
            waiting->runAction(easeBackOut(scaleTo(kPieceGrowTime, 1)));
        scheduleRearm(kOpenRearm);
    };
    if (!closeUp) return growPieces();
    closeUp->runAction(sequence(spawn(callFunc(playZoom), easeBackOut(scaleTo(kZoomTime, 1))),
                                callFunc(growPieces)));
}

void RepairPanelRoom::closeCloseUp(const PuzzleRow& puzzle, std::function<void()> then) {
    for (Sprite* placed : group(puzzle.slots)) placed->runAction(fadeOut(kSlotFadeTime));
    Sprite* closeUp = itemOrNull(puzzle.closeUp);
    if (!closeUp) {
        if (then) then();
        return;
    }
    closeUp->runAction(sequence(delay(kShrinkDelay),
                                spawn(callFunc(playZoom), scaleTo(kZoomTime, 0)),
                                callFunc([then = std::move(then)] {
                                    if (then) then();
                                })));
}

void RepairPanelRoom::closeDown(const PuzzleRow& puzzle, std::initializer_list<Sprite*> mended) {
    for (Sprite* damage : mended) damage->setVisible(false);
    if (puzzle.pieceTask + 1 < rowCount()) {
        closeCloseUp(puzzle);
        scheduleRearm(kNextCloseUpRearm);
        return;
    }
    closeCloseUp(puzzle, [this] { runLevelComplete(); });
}

// Of the pieces not yet placed under the finger, the one made last (drawn on top) is taken.
bool RepairPanelRoom::pickPiece(const PuzzleRow& puzzle, Vec2 p) {
    Sprite* closeUp = itemOrNull(puzzle.closeUp);
    if (!closeUp) return false;
    for (int k = pieceCount(puzzle); k >= 1; --k) {
        Sprite* held = piece(puzzle, k);
        if (!held->isVisible() || !held->getBoundingBox().containsPoint(p)) continue;
        toolPicked[static_cast<size_t>(puzzle.pieceTask)] = true;
        beginPick();
        closeUp->setTag(k);
        dragOrigin = held->getPosition();
        if (puzzle.heldZ) held->setLocalZOrder(*puzzle.heldZ);
        held->setPosition(p);
        return true;
    }
    return false;
}

void RepairPanelRoom::applyPieceMove(const PuzzleRow& puzzle, Vec2 p) {
    const int k = heldPiece(puzzle);
    Sprite* held = piece(puzzle, k);
    Sprite* own = slot(puzzle, k);
    if (!held || !own) return;
    const TaskRow& r = row(puzzle.pieceTask);
    held->setPosition(p + r.toolOffset);
    collisionProbe->setPosition(p + r.probeOffset);
    // Only its own slot takes a piece.
    if (!probeTouches(own) ||
        !pieces(puzzle).isNearestSlot(k, collisionProbe->getBoundingBox().center(),
                                      [](const Sprite* s) { return s->getBoundingBox(); }))
        return;
    // Done while the piece settles, so that nothing else is picked before it lands.
    taskDone[static_cast<size_t>(puzzle.pieceTask)] = true;
    AudioEngine::instance().playEffect(kPutDownSound);
    const PuzzleRow* solving = &puzzle;
    held->runAction(sequence(moveTo(kSnapTime, own->getPosition()), hide(),
                             callFunc([this, solving, k] { piecePlaced(*solving, k); })));
}

void RepairPanelRoom::piecePlaced(const PuzzleRow& puzzle, int k) {
    Sprite* own = slot(puzzle, k);
    SH.PlayParticleComp(this, own->getPosition(), true);
    own->setVisible(true);
    ++taskCounter;
    if (taskCounter >= pieceCount(puzzle)) {
        const PuzzleRow* solved = &puzzle;
        runAction(sequence(delay(kCloseDownDelay), callFunc([this, solved] {
                               if (solved->mended) call(solved->mended, solved->pieceTask);
                           })));
        return;
    }
    taskDone[static_cast<size_t>(puzzle.pieceTask)] = false;
    toolPicked[static_cast<size_t>(puzzle.pieceTask)] = false;
    scheduleRearm(kNextPieceRearm);
}

void RepairPanelRoom::returnPiece(const PuzzleRow& puzzle) {
    Sprite* held = piece(puzzle, heldPiece(puzzle));
    if (!held) return;
    // The z-order goes back to 0 after the glide, whether or not the row gave a held z-order.
    held->runAction(
        sequence(moveTo(kHomeTime, dragOrigin), callFunc([held] { held->setLocalZOrder(0); })));
}
