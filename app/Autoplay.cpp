#include "app/Autoplay.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/director/Director.h"
#include "engine/media/AssetPacks.h"
#include "engine/scene/Sprite.h"

using namespace autoplay;
using engine::Director;

namespace {

constexpr const char* kLevelButton = "UI_Level.png";
constexpr const char* kNextLevelButton = "UI_NextLevel.png";
constexpr const char* kLevelChoicePrefix = "Vemo_LS_LvlBtn";
// Seconds a new screen is looked at before the first tap: menus ignore taps at first,
// and the play button spins in.
constexpr double kTitleSettle = 1.3;
constexpr double kMenuSettle = 0.8;
// A finished room is left after its celebration has begun; a tap that did not leave it
// is repeated after kRetryLeave.
constexpr double kLeaveDelay = 0.5;
constexpr double kRetryLeave = 3;

}  // namespace

Autoplay::Autoplay(Options options) : options_(options), room_(finger_), menu_(finger_) {
    // A level outside the room range counts as 0, which plays the whole game.
    if (!isRoomLevel(options_.level)) options_.level = 0;
    tour_.only = options_.level;
    if (options.trace)
        room_.setTrace(
            [](const std::string& text) { engine::EventLog::write("autoplay", "trace\t" + text); });
}

bool Autoplay::beforeFrame(double t) {
    if (finished_) return false;
    Director& director = Director::instance();
    const engine::Scene* scene = director.getRunningScene();
    if (!started_) {
        started_ = true;
        liftFingerLeftDown();
    }
    if (scene != scene_) {
        scene_ = scene;
        onNewScene(t);
    }
    if (tapPending_) {
        finger_.up();
        tapPending_ = false;
    }
    // Fades and advertisement cards: nothing to see or touch until they are over.
    if (director.isInTransition() || director.hasPendingScene() || director.isInputBlocked()) {
        readySince_ = -1;
        before_.clear();
        beforeKind_ = ScreenKind::Other;
        checkStuck(ScreenKind::Other, before_, t);
        return !finished_;
    }
    if (readySince_ < 0) readySince_ = t;
    const double age = t - readySince_;

    now_.read(scene, &before_);
    const ScreenView& now = now_;
    hints_.observe(now, t);
    const ScreenKind kind = classify(now);
    switch (kind) {
        case ScreenKind::Title:
            if (age >= kTitleSettle) menu_.onTitle(now, t);
            break;
        case ScreenKind::LevelSelection:
            if (age < kMenuSettle) break;
            if (tour_.next() == 0) {
                // A tour that could open no level at all has not played the game.
                if (!tour_.finishedRooms.empty()) {
                    finish(kExitDone);
                } else {
                    engine::EventLog::write(
                        "autoplay", "stuck\t" + layerClass() + "\tno level could be opened");
                    finish(kExitStuck);
                }
                break;
            }
            menu_.onLevelSelection(now, t, tour_);
            if (menu_.progressed()) lastProgress_ = t;
            break;
        case ScreenKind::Room:
            playRoom(before_, now, t);
            break;
        case ScreenKind::Other:
            break;
    }
    if (!finished_) checkStuck(kind, now, t);
    std::swap(before_, now_);
    beforeKind_ = kind;
    return !finished_;
}

Autoplay::ScreenKind Autoplay::classify(const ScreenView& view) const {
    // The order decides: a screen showing both a room button and the play button is a Room.
    if (view.find(kLevelButton) || view.find(kNextLevelButton)) return ScreenKind::Room;
    if (view.find(kPlayButton)) return ScreenKind::Title;
    for (const SeenSprite& s : view.sprites())
        if (s.picture.starts_with(kLevelChoicePrefix)) return ScreenKind::LevelSelection;
    return ScreenKind::Other;
}

void Autoplay::onNewScene(double t) {
    // Going from menu to menu is no progress in itself (a player can go round in circles
    // there); entering a room, or what is done on a screen, is.
    readySince_ = -1;
    // tour_ is left alone here, since playRoom() still needs the level the menu was opening.
    room_.stop(t);
    menu_.newScreen();
    hints_ = HintReader{};
    before_.clear();
    beforeKind_ = ScreenKind::Other;
    roomBackdrop_.clear();
    roomLevel_ = 0;
    roomDone_ = false;
    roomSeenFinished_ = false;
    leaveAfter_ = 0;
}

void Autoplay::playRoom(const ScreenView& before, const ScreenView& now, double t) {
    // An empty backdrop marks a room just entered. Taking tour_.opening and zeroing it keeps the
    // level number from being credited to a later room as well.
    if (roomBackdrop_.empty()) {
        lastProgress_ = t;
        roomBackdrop_ = now.backdrop();
        roomLevel_ = tour_.opening;
        tour_.opening = 0;
        // A room reached again (the next-level chain got there first) is left at once.
        roomSeenFinished_ = tour_.finishedRooms.contains(roomBackdrop_);
        if (roomSeenFinished_ && roomLevel_) tour_.finished.insert(roomLevel_);
    }
    if (!roomDone_ && !roomSeenFinished_ && now.find(kNextLevelButton)) finishRoom(t);
    // finishRoom() ends the whole run when a single room was asked for, so nothing more may be
    // tapped.
    if (finished_) return;
    if (roomDone_ || roomSeenFinished_) return leaveRoom(now, t);
    room_.step(before, now, hints_, t);
    if (room_.progressed()) lastProgress_ = t;
}

void Autoplay::finishRoom(double t) {
    roomDone_ = true;
    lastProgress_ = t;
    room_.stop(t);
    engine::EventLog::write("autoplay", "complete\t" + layerClass());
    tour_.finishedRooms.insert(roomBackdrop_);
    if (roomLevel_) tour_.finished.insert(roomLevel_);
    if (options_.level) return finish(kExitDone);
    leaveAfter_ = t + kLeaveDelay;
}

void Autoplay::leaveRoom(const ScreenView& now, double t) {
    if (t < leaveAfter_ || finger_.isDown()) return;
    // Only a room finished on this visit tries the next-level button first; one already finished
    // earlier goes straight to the level button.
    const SeenSprite* button = roomDone_ ? now.find(kNextLevelButton) : nullptr;
    if (!button) button = now.find(kLevelButton);
    if (!button) return;
    tap(button->box.center());
    // A room finished at 10 s is tapped at 10.5 and, if still there, again at 13.5.
    leaveAfter_ = t + kRetryLeave;
}

void Autoplay::liftFingerLeftDown() {
    // Taking over from a replay that ended with a finger down: that touch would keep every
    // touch of ours from the game.
    int id = 0;
    engine::Vec2 at;
    if (Director::instance().touchDown(id, at)) Director::instance().queueTouchEnded(id, at);
}

void Autoplay::tap(engine::Vec2 p) {
    finger_.down(p);
    tapPending_ = true;
}

void Autoplay::checkStuck(ScreenKind kind, const ScreenView& now, double t) {
    // A scene waiting for its asset pack waits on the network, not on the player.
    if (engine::AssetPacks::awaiting()) lastProgress_ = t;
    if (t - lastProgress_ <= options_.stuckAfter) return;
    engine::EventLog::write("autoplay", "stuck\t" + layerClass() + "\t" + whatWasSeen(kind, now));
    finish(kExitStuck);
}

void Autoplay::endOfRun() {
    if (finished_) return;
    engine::EventLog::write(
        "autoplay", "unfinished\t" + layerClass() + "\t" + whatWasSeen(beforeKind_, before_));
    finish(kExitStuck);
}

std::string Autoplay::whatWasSeen(ScreenKind kind, const ScreenView& now) const {
    switch (kind) {
        case ScreenKind::Room:
            return room_.describe(now);
        case ScreenKind::Title:
        case ScreenKind::LevelSelection:
            return menu_.describe();
        case ScreenKind::Other:
            break;
    }
    return now.empty() ? "nothing to see" : "waiting on " + now.backdrop();
}

void Autoplay::finish(int code) {
    // beforeFrame() returns early once finished, so a tap still pressed has to be released here.
    if (finger_.isDown()) finger_.up();
    finished_ = true;
    exitCode_ = code;
}

std::string Autoplay::layerClass() const {
    const engine::Layer* layer = scene_ ? scene_->getLayer() : nullptr;
    return layer ? layer->className() : "none";
}
