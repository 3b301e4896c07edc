#include "app/autoplay/MenuPlayer.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"

namespace autoplay {

using engine::Rect;
using engine::Vec2;

namespace {

constexpr const char* kBadge = "UI_VidBtn.png";
constexpr const char* kPopup = "RVA_Pop_Popup.png";
constexpr const char* kWatchButton = "RVA_Pop_Watch.png";
constexpr const char* kCancelButton = "RVA_Pop_Cancle.png";
// The quit prompt's No, which the title shows after a Back press.
constexpr const char* kQuitNo = "QPop_No.png";
// The way back from the grown-ups' gate, which a tap on a link opens: the player is a child
// and never answers it.
constexpr const char* kGateClose = "Gate_Close.png";
constexpr int kPageSwitch = 1;
// Frames the popup's box must stay the same before it counts as fully open.
constexpr int kPopupSettled = 6;
// The popup closes in 0.5 s; the level is tapped again after that.
constexpr double kPopupClosing = 0.8;
// A tapped title or page switch that changed nothing is tapped again after this.
constexpr double kRetapAfter = 3;

std::string levelButton(int level) {
    return "Vemo_LS_LvlBtn" + std::to_string(level) + ".png";
}

bool sameBox(const Rect& a, const Rect& b) {
    return std::abs(a.minX() - b.minX()) < 0.5f && std::abs(a.minY() - b.minY()) < 0.5f &&
           std::abs(a.maxX() - b.maxX()) < 0.5f && std::abs(a.maxY() - b.maxY()) < 0.5f;
}

// A badge is the one drawn over the button.
bool badgeOn(const ScreenView& now, const SeenSprite& button) {
    for (const SeenSprite& s : now.sprites())
        if (s.picture == kBadge && button.box.containsPoint(s.box.center())) return true;
    return false;
}

}  // namespace

int Tour::next() const {
    const int first = only ? only : kFirstLevel, last = only ? only : kLastLevel;
    for (int level = first; level <= last; ++level)
        if (!finished.contains(level) && !skipped.contains(level)) return level;
    return 0;
}

void MenuPlayer::newScreen() {
    if (finger_.isDown()) finger_.up();
    tapPending_ = false;
    phase_ = Phase::Idle;
    popupStill_ = 0;
    waitUntil_ = 0;
}

bool MenuPlayer::finishTap() {
    if (!tapPending_) return false;
    finger_.up();
    tapPending_ = false;
    return true;
}

void MenuPlayer::tap(Vec2 p) {
    finger_.down(p);
    tapPending_ = true;
}

void MenuPlayer::onTitle(const ScreenView& now, double t) {
    progressed_ = false;
    // Someone else (a Back press or a tap on a link before the player took over) may have
    // opened the quit prompt or the gate: nothing behind them answers until they close.
    const char* const way = now.find(kGateClose) ? kGateClose : kQuitNo;
    const SeenSprite* wayBack = now.find(way);
    const bool popupUp = popupOpen(now, way);
    if (finishTap() || t < waitUntil_) return;
    if (wayBack) {
        if (popupUp) {
            tap(wayBack->box.center());
            waitUntil_ = t + kPopupClosing;
        }
        return;
    }
    if (const SeenSprite* play = now.find(kPlayButton)) {
        tap(play->box.center());
        waitUntil_ = t + kRetapAfter;
    }
}

bool MenuPlayer::popupOpen(const ScreenView& now, const char* picture) {
    const SeenSprite* popup = now.find(picture);
    if (!popup) {
        popupStill_ = 0;
        return false;
    }
    popupStill_ = sameBox(popup->box, popupBox_) ? popupStill_ + 1 : 0;
    popupBox_ = popup->box;
    return popupStill_ >= kPopupSettled;
}

void MenuPlayer::skip(int level, Tour& tour, double t, const char* why) {
    engine::EventLog::write("autoplay", "skip\tlevel " + std::to_string(level) + "\t" + why);
    tour.skipped.insert(level);
    tour.opening = 0;
    progressed_ = true;
    // The selection stays locked after a level that opened nothing; going back to the
    // title and in again unlocks it.
    finger_.back();
    phase_ = Phase::AwaitBack;
    deadline_ = t + kRetapAfter;
}

void MenuPlayer::onLevelSelection(const ScreenView& now, double t, Tour& tour) {
    progressed_ = false;
    const bool popup = popupOpen(now, kPopup);
    if (finishTap() || t < waitUntil_) return;
    const int level = tour.next();
    if (level == 0) return;
    if (level != level_) {
        level_ = level;
        phase_ = Phase::Idle;
    }
    // A popup the player did not open (a tap on a badge before it took over) takes every tap
    // until it closes: it is cancelled once open, and waited for while it moves.
    if (phase_ != Phase::AwaitPopup && phase_ != Phase::AwaitUnlock && now.find(kPopup)) {
        if (const SeenSprite* cancel = popup ? now.find(kCancelButton) : nullptr) {
            tap(cancel->box.center());
            phase_ = Phase::Idle;
            waitUntil_ = t + kPopupClosing;
        }
        return;
    }
    const SeenSprite* button = now.find(levelButton(level));
    const bool badged = button && badgeOn(now, *button);

    switch (phase_) {
        case Phase::Idle:
            break;
        case Phase::AwaitPopup:
            if (const SeenSprite* watch = popup ? now.find(kWatchButton) : nullptr) {
                tap(watch->box.center());
                ++watchTries_[level];
                phase_ = Phase::AwaitUnlock;
                deadline_ = t + kUnlockTimeout;
            } else if (t > deadline_) {
                phase_ = Phase::Idle;
            }
            return;
        case Phase::AwaitUnlock:
            if (button && !badged) {
                progressed_ = true;
                phase_ = Phase::Idle;
                waitUntil_ = t + kPopupClosing;
                return;
            }
            if (t > deadline_) phase_ = Phase::Idle;
            return;
        case Phase::AwaitRoom:
            if (t > deadline_) skip(level, tour, t, "it opens nothing");
            return;
        case Phase::AwaitPage:
        case Phase::AwaitBack:
            if (t > deadline_) phase_ = Phase::Idle;
            return;
    }

    if (button) {
        if (badged && watchTries_[level] >= kWatchTries)
            return skip(level, tour, t, "no video unlocked it");
        if (badged && tapTries_[level] >= kTapTries)
            return skip(level, tour, t, "its video popup does not open");
        tap(button->box.center());
        if (badged) {
            ++tapTries_[level];
            phase_ = Phase::AwaitPopup;
            deadline_ = t + kRetapAfter;
        } else {
            tour.opening = level;
            phase_ = Phase::AwaitRoom;
            deadline_ = t + kOpenTimeout;
        }
        return;
    }
    if (const SeenSprite* pageSwitch = now.find(levelButton(kPageSwitch))) {
        tap(pageSwitch->box.center());
        phase_ = Phase::AwaitPage;
        deadline_ = t + kRetapAfter;
        return;
    }
    // The level is on the other page and this page has no way there but back.
    finger_.back();
    phase_ = Phase::AwaitBack;
    deadline_ = t + kRetapAfter;
}

std::string MenuPlayer::describe() const {
    static const char* const names[] = {"choosing",
                                        "waiting for the popup",
                                        "waiting for the unlock",
                                        "waiting for the room",
                                        "waiting for the page",
                                        "going back"};
    std::string text = names[static_cast<int>(phase_)];
    if (level_) text += " (level " + std::to_string(level_) + ")";
    return text;
}

}  // namespace autoplay
