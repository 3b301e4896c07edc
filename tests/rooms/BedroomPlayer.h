#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomTestKit.h"
#include "rooms/bedroom/BedroomView.h"

namespace rooms_test {

// Opens the bedroom as the game does (wide screen on unless asked) and plays it with touches
// a child could make: every touch point is checked to be on the screen.
struct BedroomPlayer : RoomTestKit<BedroomView> {
    using B = BedroomView;
    using Vec2 = engine::Vec2;
    using Node = engine::Node;
    using Sprite = engine::Sprite;

    explicit BedroomPlayer(bool wide = true) : RoomTestKit(wide) { shotPrefix = "bedroom_"; }

    const TaskRow& row(int step) const { return *room->rowFor(step); }
    int rowIndex(int step) const { return static_cast<int>(&row(step) - &room->row(0)); }
    bool held(int step) const { return room->toolPicked[static_cast<size_t>(rowIndex(step))]; }
    Sprite& item(B::Item i) const { return room->item(i); }
    Sprite& itemOf(int step) const { return room->item(row(step).item); }
    const std::vector<Sprite*>& targets(int step) const { return room->group(row(step).targets); }
    const std::vector<Sprite*>& garbage() const { return room->group(B::Garbage); }
    const RepairPopup& popup(B::Popup p) const { return room->popup(p); }
    // A finger's way from one point to another, a move per frame.
    void slide(Vec2 from, Vec2 to, int moves = 20) {
        for (int i = 1; i <= moves; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            h.step();
        }
    }
    void waitForArming() {
        for (int i = 0; i < 300 && room->isBusy; ++i) h.step();
    }
    void armedWithHint(int step) {
        waitForArming();
        ASSERT_EQ(room->taskStep, step);
        ASSERT_FALSE(room->isBusy) << "step " << step << " is not armed";
        EXPECT_NE(hint(), nullptr) << "step " << step << " shows no hint";
    }

    // Rubbish k into the bin.
    void throwAway(size_t k) {
        const Vec2 from = garbage()[k]->getPosition();
        down(from);
        slide(from, item(B::Dustbin).getPosition());
        up(item(B::Dustbin).getPosition());
    }
    // The finger point that puts the step's tool on the middle of `target`.
    Vec2 fingerOver(int step, const Node* target) const {
        return target->getPosition() - row(step).toolOffset;
    }
    void clean(int step, const std::string& shot = "") {
        down(itemOf(step).getPosition());
        ASSERT_EQ(itemOf(step).getOpacity(), 253) << "step " << step;
        Vec2 at = itemOf(step).getPosition();
        for (Sprite* t : targets(step)) {
            slide(at, fingerOver(step, t), 5);
            at = fingerOver(step, t);
            for (int i = 0; i < 130 && t->getOpacity() != 0; ++i) {
                move(at);
                if (i == 60 && t == targets(step).front() && !shot.empty()) screenshot(shot);
            }
            EXPECT_EQ(t->getOpacity(), 0) << "step " << step << ": " << t->pictureName();
        }
        up(at);
    }
    void putAway(int step) {
        Sprite* thing = &itemOf(step);
        const Vec2 from = thing->getPosition();
        const Vec2 to = room->item(row(step).onto).getPosition();
        down(from);
        for (int i = 1; i <= 20 && held(step); ++i)
            move(from + (to - from) * (static_cast<float>(i) / 20));
        up(to);
    }
    void placePiece(B::Popup p, int step, size_t k) {
        const Vec2 from = popup(p).pieces[k]->getPosition();
        const Vec2 to = popup(p).slots[k]->getPosition();
        down(from);
        for (int i = 1; i <= 20 && held(step); ++i)
            move(from + (to - from) * (static_cast<float>(i) / 20));
        up(to);
    }
    // Plays the step the room is armed for, as its hint shows.
    void playStep(int step) {
        const TaskRow& r = row(step);
        switch (r.kind) {
            case TaskKind::Own:
                if (step == B::kGarbageStep) {
                    for (size_t k = 0; k < garbage().size(); ++k) {
                        armedWithHint(step);
                        throwAway(k);
                    }
                } else {
                    tap(room->tapTarget->getPosition());
                }
                break;
            case TaskKind::Clean:
                clean(step, step == 3 ? "dusting" : "");
                break;
            case TaskKind::Tap:
            case TaskKind::OpenPopup:
                tap(room->layerPosition(&room->item(r.item)));
                break;
            case TaskKind::Place:
                putAway(step);
                break;
            case TaskKind::Carry:
            case TaskKind::Contact:
                FAIL() << "step " << step << " is of no kind the bedroom plays";
            case TaskKind::Repair: {
                const auto p = static_cast<B::Popup>(r.popup);
                for (size_t k = 0; k < popup(p).pieces.size(); ++k) {
                    armedWithHint(step);
                    if (k == 2) screenshot(p == B::WallRepair ? "wall" : "mirror");
                    placePiece(p, step, k);
                }
                break;
            }
        }
    }
    // Plays every step from the current one up to `step`, in the order they come.
    void playUntil(int step) {
        waitForArming();
        for (int i = rowIndex(room->taskStep); i < room->rowCount() && room->row(i).step != step;
             ++i) {
            const int s = room->row(i).step;
            armedWithHint(s);
            playStep(s);
            if (s == 10) screenshot("midway");
            waitForArming();
            ASSERT_EQ(room->taskStep, room->row(i).next) << "step " << s << " did not finish";
        }
        waitForArming();
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.1f);
        screenshot("start");
        EXPECT_EQ(item(B::Dustbin).getPosition(), Vec2(-18, 117)) << "slid in from the left";
        playUntil(22);
        EXPECT_EQ(item(B::Cookies).pictureName(), "BedRoom_Cookies1.png");
        EXPECT_EQ(item(B::Frame2).pictureName(), "BedRoom_Frame2_1.png");
        EXPECT_EQ(item(B::Cover).pictureName(), "BedRoom_Covr2.png");
        EXPECT_EQ(item(B::Phone).getPosition(), kParking);
        EXPECT_EQ(item(B::Butterfly).getPosition(), Vec2(496, 678));
        EXPECT_EQ(item(B::Toy).getPosition(), Vec2(954, 190));
        EXPECT_EQ(item(B::Toy).pictureName(), "Toy_Use.png");
        EXPECT_EQ(item(B::Lamp2).getPosition(), Vec2(-55, 381));
        EXPECT_TRUE(item(B::BlanketSpread).isVisible());
        EXPECT_FALSE(item(B::WallCrack).isVisible());
        playStep(22);
        h.step(0.55f);
        EXPECT_EQ(item(B::MirrorFrame).pictureName(), "PopupWindow2.png");
        EXPECT_FALSE(item(B::MirrorCrack).isVisible());
        h.step(1.55f);
        EXPECT_EQ(room->mirrorPopup->getScale(), 0);
        EXPECT_EQ(room->nextLevelButton->getPosition(), kParking);
    }
};

}  // namespace rooms_test
