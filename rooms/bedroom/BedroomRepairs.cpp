#include "rooms/bedroom/BedroomView.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Placement kWallBackdrop{"Wall_Bg.png", {512, 384}};

constexpr Placement kMirrorBackdrop{"MirrorPopupBg.jpg", {512, 384}};
constexpr Placement kMirrorFrame{"PopupWindow1.png", {512, 384}};
constexpr const char* kMirrorWhole = "PopupWindow2.png";
constexpr Placement kMirrorTray{"MirrorToolPanel.png", {513, 90}};
// Part k on the tray and its slot; the part in the hand shows as the slot's picture.
struct MirrorShard {
    Placement part;
    Placement slot;
};
constexpr MirrorShard kMirrorShards[] = {
    {{"MirrorPartTool1.png", {327, 92}}, {"MirrorPartUse1.png", {248, 393}}},
    {{"MirrorPartTool2.png", {410, 87}}, {"MirrorPartUse2.png", {241, 407}}},
    {{"MirrorPartTool3.png", {494, 86}}, {"MirrorPartUse3.png", {277, 398}}},
    {{"MirrorPartTool4.png", {577, 95}}, {"MirrorPartUse4.png", {247, 454}}},
    {{"MirrorPartTool5.png", {671, 86}}, {"MirrorPartUse5.png", {310, 444}}},
};

Sprite* make(Node* parent, const Placement& p) {
    return SH.GetSprite(parent, p.scale, p.picture, p.position);
}

}  // namespace

void BedroomView::addRepairSteps(std::vector<TaskRow>& rows, int s) {
    const auto fs = static_cast<float>(s);
    rows.push_back({.step = 19,
                    .kind = TaskKind::OpenPopup,
                    .item = TaskRow::kTapTarget,
                    .popup = WallRepair,
                    .next = 20,
                    .rearmAfter = 1.0f,
                    .hint = Hint::PulseOnTapTarget,
                    .tapTargetAt = Vec2{752 + fs, 534}});  // just right of the crack
    // The mirror crack is hinted 2 s after the third piece, once the close-up has shrunk.
    rows.push_back({.step = 20,
                    .kind = TaskKind::Repair,
                    .popup = WallRepair,
                    .next = 21,
                    .rearmAfter = 2.0f,
                    .hint = Hint::PieceToSlot});
    rows.push_back({.step = 21,
                    .kind = TaskKind::OpenPopup,
                    .item = MirrorCrack,
                    .popup = MirrorRepair,
                    .next = 22,
                    .rearmAfter = 1.0f,
                    .hint = Hint::PulseOnItem});
    rows.push_back({.step = 22,
                    .kind = TaskKind::Repair,
                    .popup = MirrorRepair,
                    .next = 0,  // the last step: the level is complete
                    .hint = Hint::PieceToSlot});
}

void BedroomView::buildWallPopup() {
    wallPopup = addWallRepair({&kWallBackdrop, 1}, &item(WallCrack));
}

void BedroomView::buildMirrorPopup() {
    mirrorPopup = addPopupLayer();
    // The frame itself turns whole, so the slots go at once instead of fading.
    RepairPopup mirror{.layer = mirrorPopup, .damage = &item(MirrorCrack), .slotsFade = false};
    make(mirrorPopup, kMirrorBackdrop);
    addItem(MirrorFrame, kMirrorFrame, mirrorPopup);
    make(mirrorPopup, kMirrorTray);
    for (const MirrorShard& shard : kMirrorShards) {
        mirror.addPiece(shard.part, shard.slot.picture);
        mirror.addSlot(shard.slot);
    }
    addPopup(std::move(mirror));
}

void BedroomView::onRepairDone(int index) {
    if (row(index).popup == MirrorRepair) item(MirrorFrame).setTexture(kMirrorWhole);
    TimerArmedRoom::onRepairDone(index);
}
