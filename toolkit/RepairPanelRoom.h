#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/PiecePuzzle.h"
#include "toolkit/TapRight.h"
#include "toolkit/ToolPanelRoom.h"

// The bathroom's and the kitchen's frame: a larger probe, parked until a tool is held, and
// the tap zone where both rooms start it.
constexpr RoomSetup repairPanelSetup(RoomSetup room) {
    room.probeScale = 1.5f;
    room.probeAt = kParking;
    room.tapTargetAt = {535, 325};
    return room;
}

// A close-up repair: an OpenPopup task opens the close-up, then in a Repair task the pieces
// are dragged one by one into their slots. Piece k belongs to slot k.
struct PuzzleRow {
    int openTask;
    int pieceTask;
    int closeUp;               // item; its tag holds the number (1 to n) of the piece held
    int pieces;                // group: piece k at index k - 1, made at scale 0
    int slots;                 // group: slot k at index k - 1, made invisible
    std::optional<int> heldZ;  // the piece's z-order while dragged
    // The room's close-down, 1 s after the last piece is in (see closeDown); it is given the
    // piece task.
    RoomMember<void, int> mended{};
};

// The tool-panel rooms that end in repairs (the bathroom, the kitchen): the spray run, the
// objects set right tap by tap, and the close-up puzzles. A room gives the spray's stops, its
// puzzle rows and its close-downs.
class RepairPanelRoom : public ToolPanelRoom {
  public:
    static constexpr float kTapRearm = 1.0f;
    static constexpr float kZoomTime = 0.5f;
    static constexpr float kPieceGrowTime = 0.75f;
    static constexpr float kOpenRearm = 1.0f;
    static constexpr float kSnapTime = 0.5f;
    static constexpr float kNextPieceRearm = 1.5f;
    static constexpr float kCloseDownDelay = 1.0f;
    static constexpr float kSlotFadeTime = 0.5f;
    static constexpr float kShrinkDelay = 0.75f;

    // Where a close-up's pieces wait, in a row along its bottom.
    static constexpr engine::Vec2 kPieceRow[] = {{315, 75}, {480, 75}, {615, 75}, {780, 75}};

    RepairPanelRoom(const RoomSetup& setup, TaskTable tasks, std::span<const PuzzleRow> puzzles);

    // The puzzle a tap task opens or a piece task solves; null for other tasks.
    const PuzzleRow* puzzleOf(int task) const;
    PiecePuzzle pieces(const PuzzleRow& puzzle) const;
    engine::Sprite* piece(const PuzzleRow& puzzle, int k) const;
    engine::Sprite* slot(const PuzzleRow& puzzle, int k) const;
    int pieceCount(const PuzzleRow& puzzle) const;

  protected:
    bool pickTask(int task, engine::Vec2 p) override;
    void moveTask(int task, engine::Vec2 p) override;
    void returnTask(int task) override;
    void showPieceHint(int task) override;
    bool taskIsWhole(int task) const override;
    void onContact(int task) override;
    // The tap task given to fixByTaps sets its objects right; those that open a close-up do
    // so; others are the room's own.
    void onTap(int task) override;

    // Tap task `task` sets `fixes` right one tap at a time (taskCounter counts them): the
    // object shows its fixed picture, tapTarget moves to the next one, and after the last to
    // `after`. Given once the layout is made.
    void fixByTaps(int task, std::vector<TapFix> fixes, engine::Vec2 after);
    // A close-up on the room's centre, shrunk to nothing until it opens.
    engine::Sprite* addCloseUp(int item, const char* picture);
    // A puzzle's slots, hidden, and its pieces in the row, shrunk to nothing, until its
    // close-up opens.
    void addPuzzle(const PuzzleRow& puzzle, std::span<const Placement> slots,
                   std::span<const char* const> pieces);
    // Fades the placed slots out and shrinks the close-up, then runs `then` if given.
    void closeCloseUp(const PuzzleRow& puzzle, std::function<void()> then = nullptr);
    // A mended close-up closes and what it mended in the room goes; then the next task's
    // hint comes, or after the last puzzle the level is complete (no re-arm: only the
    // buttons answer from then on).
    void closeDown(const PuzzleRow& puzzle, std::initializer_list<engine::Sprite*> mended);

  private:
    void fixByTap(int task);
    void openCloseUp(const PuzzleRow& puzzle);
    bool pickPiece(const PuzzleRow& puzzle, engine::Vec2 p);
    void applyPieceMove(const PuzzleRow& puzzle, engine::Vec2 p);
    void piecePlaced(const PuzzleRow& puzzle, int k);
    void returnPiece(const PuzzleRow& puzzle);
    int heldPiece(const PuzzleRow& puzzle) const;

    struct TapFixes {
        int task = TaskRow::kNone;
        std::vector<TapFix> fixes;
        engine::Vec2 after;
    };

    TapFixes tapFixes_;
    std::span<const PuzzleRow> puzzles_;
};
