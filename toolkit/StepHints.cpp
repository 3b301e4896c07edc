/*
 * Turns a row's hint into one SH call, a move between two points or a pulse at one. Sprites go
 * through layerPosition first, while hintAt and tapTarget's position are passed as they stand.
 * Targets and slots are looked at when the call comes, so the hand points at work still left.
 */
#include "toolkit/StepHints.h"

#include "toolkit/SpriteHelper.h"

using namespace engine;

void showStepHint(TimerArmedRoom& room, const StepRow& r) {
    const Sprite* s = room.itemOrNull(r.item);  // none for the hints on tapTarget or a point
    auto at = [&room](const Node* n) { return room.layerPosition(n); };
    auto move = [&room](Vec2 from, Vec2 to) { SH.setMoveIndication(&room, from, to, 0); };
    auto pulse = [&room](Vec2 on) { SH.SetScaleIndication(&room, on, 0); };
    switch (r.hint) {
        case StepHint::None:
            return;
        case StepHint::ToolToFirstLive:
            // Targets at opacity 0 are passed over; with none left, no hand is shown.
            for (const Sprite* target : room.group(r.group))
                if (target->getOpacity() != 0) return move(at(s), at(target));
            return;
        case StepHint::ItemToItem:
            return move(at(s), at(&room.item(r.onto)));
        case StepHint::ItemToPoint:
            return move(at(s), r.hintAt);
        case StepHint::ItemToTapTarget:
            return move(at(s), room.tapTarget->getPosition());
        case StepHint::TapOnItem:
            return pulse(at(s));
        case StepHint::TapOnTapTarget:
            return pulse(room.tapTarget->getPosition());
        case StepHint::TapOnPoint:
            return pulse(r.hintAt);
        case StepHint::PieceToSlot: {
            const PiecePuzzle puzzle = room.popup(r.popup).puzzle();
            // Pairs count from 1: with slot 1 visible and slot 2 hidden, the hand goes from piece
            // 2 to slot 2.
            for (int k = 1; k <= puzzle.pairCount(); ++k)
                if (!puzzle.slotFor(k)->isVisible())
                    return move(at(puzzle.piece(k)), at(puzzle.slotFor(k)));
            return;
        }
    }
}
