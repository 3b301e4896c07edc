#include "PracticeRoom.h"

#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "toolkit/SpriteHelper.h"

namespace practice {

using namespace engine;

std::unique_ptr<Scene> PracticeRoom::createScene(const Layout& layout) {
    auto scene = Scene::create();
    auto room = std::make_unique<PracticeRoom>(layout);
    room->init();
    scene->addChild(std::move(room));
    return scene;
}

bool PracticeRoom::init() {
    setTouchEnabled(true, true);
    setScaleX(0.8f);
    probe_ = SH.GetSprite(this, 1, "CloseNormal.png", {0, 0}, -100);
    zone_ = SH.GetSprite(this, 3, "CloseNormal.png", layout_.tapZone, -100);
    SH.GetSprite(this, 1, "MS_Bg.png", {512, 384});
    SH.GetSprite(this, 1, "UI_Level.png", {-50, 680}, 100);
    nextLevel_ = SH.GetSprite(this, 1, "UI_NextLevel.png", kParking, 100);
    for (const Vec2& p : layout_.spots) spots_.push_back(SH.GetSprite(this, 1, "UI_VidBtn.png", p));
    if (layout_.restlessNeighbour) {
        Sprite* lamp = SH.GetSprite(this, 1, "MS_SoundOn.png", layout_.spots[0] + Vec2{0, 120});
        lamp->runAction(repeatForever(animate({"MS_SoundOff.png", "MS_SoundOn.png"}, 0.1f)));
    }
    tool_ = SH.GetSprite(this, 1, "UI_Home.png", kRest, 5);
    scheduleOnce([this] { SetAllTouch(); }, 1.0f, "SetAllTouch");
    return true;
}

int PracticeRoom::spotsLeft() const {
    int n = 0;
    for (const Sprite* s : spots_) n += s->isVisible() ? 1 : 0;
    return n;
}

void PracticeRoom::SetAllTouch() {
    SH.ClearIndication(this);
    busy_ = false;
    for (const Sprite* s : spots_) {
        if (!s->isVisible()) continue;
        SH.setMoveIndication(this, tool_->getPosition(), s->getPosition(), 0);
        return;
    }
    if (!tapped_) SH.SetScaleIndication(this, zone_->getPosition(), 0);
}

Vec2 PracticeRoom::local(const Touch& touch) const {
    return convertToNodeSpace(touch.location);
}

bool PracticeRoom::onTouchBegan(const Touch& touch) {
    if (busy_) return true;
    const Vec2 p = local(touch);
    if (spotsLeft() > 0 && tool_->getBoundingBox().containsPoint(p)) {
        picked_ = busy_ = true;
        SH.ClearIndication(this);
        // The tool's offset comes in with the first move; until then it sits right at the finger.
        tool_->setPosition(p);
    } else if (spotsLeft() == 0 && !tapped_ && zone_->getBoundingBox().containsPoint(p)) {
        tapped_ = busy_ = true;
        SH.ClearIndication(this);
        nextLevel_->runAction(sequence(delay(0.5f), place({1000, 680})));
    }
    return true;
}

void PracticeRoom::onTouchMoved(const Touch& touch) {
    if (!picked_) return;
    const Vec2 p = local(touch);
    tool_->setPosition(p + layout_.toolOffset);
    probe_->setPosition(p + layout_.probeOffset);
    for (Sprite* s : spots_) {
        if (!s->isVisible() || !probe_->getBoundingBox().intersectsRect(s->getBoundingBox()))
            continue;
        // A spot fades by 2 for every move that touches it: from 255 it takes 125 moves to reach 5
        // and vanish.
        s->setOpacity(s->getOpacity() - 2);
        if (s->getOpacity() > 5) continue;
        s->setVisible(false);
        SH.PlayParticleComp(this, s->getPosition(), false);
    }
    if (spotsLeft() == 0) finishSpots();
}

void PracticeRoom::finishSpots() {
    picked_ = false;
    tool_->runAction(moveTo(0.5f, kRest));
    scheduleOnce([this] { SetAllTouch(); }, 1.5f, "SetAllTouch");
}

void PracticeRoom::onTouchEnded(const Touch&) {
    // When the last spot went during the drag, finishSpots has already sent the tool home, and
    // this release must not do it again.
    if (!picked_) return;
    picked_ = false;
    tool_->runAction(moveTo(0.5f, kRest));
    scheduleOnce([this] { SetAllTouch(); }, 0.5f, "SetAllTouch");
}

}  // namespace practice
