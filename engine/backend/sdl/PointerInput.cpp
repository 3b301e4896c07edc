#include "engine/backend/sdl/PointerInput.h"

#include <cmath>
#include <optional>

#include "engine/backend/FrameFit.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

FrameFit fitWindow(Size windowSize) {
    return fitFrame(static_cast<int>(std::lround(windowSize.width)),
                    static_cast<int>(std::lround(windowSize.height)));
}

}  // namespace

Vec2 PointerInput::onFrame(Vec2 window, Size windowSize) {
    return fitWindow(windowSize).toDesignClamped(window);
}

void PointerInput::began(Owner owner, Vec2 window, Size windowSize) {
    const std::optional<Vec2> point = fitWindow(windowSize).toDesign(window);
    // A press on a bar claims nothing, so the next press can still start a touch.
    if (!point) return;
    owner_ = owner;
    last_ = *point;
    Director::instance().queueTouchBegan(0, *point);
}

void PointerInput::moved(Vec2 point) {
    // Five moves before a flush leave one queued move, at the fifth point.
    last_ = point;
    movePending_ = true;
}

void PointerInput::flushMoves() {
    if (!movePending_) return;
    movePending_ = false;
    Director::instance().queueTouchMoved(0, last_);
}

void PointerInput::ended(Vec2 point) {
    // The pending move goes first, so the game sees the drag before the lift.
    flushMoves();
    owner_ = Owner::None;
    Director::instance().queueTouchEnded(0, point);
}

void PointerInput::cancel() {
    if (owner_ != Owner::None) ended(last_);
}

bool PointerInput::handle(const SDL_Event& e, Size windowSize) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touch screens also send mouse events of their own; the finger events count.
            const bool fromTouch = e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                                             : e.button.which == SDL_TOUCH_MOUSEID;
            // True here and below means this kind of event is handled, even when it changes
            // nothing.
            if (fromTouch) return true;
            if (e.type == SDL_MOUSEMOTION) {
                const Vec2 at{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                if (owner_ == Owner::Mouse) moved(onFrame(at, windowSize));
                return true;
            }
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            const Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None)
                began(Owner::Mouse, at, windowSize);
            if (e.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse)
                ended(onFrame(at, windowSize));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 at{e.tfinger.x * windowSize.width, e.tfinger.y * windowSize.height};
            // Two touch devices may use the same finger id, so both are compared.
            const bool ours = owner_ == Owner::Finger && e.tfinger.touchId == touchDevice_ &&
                              e.tfinger.fingerId == finger_;
            if (e.type == SDL_FINGERDOWN && owner_ == Owner::None) {
                // Stored before began, which may refuse the press; they mean nothing while owner_
                // is None.
                touchDevice_ = e.tfinger.touchId;
                finger_ = e.tfinger.fingerId;
                began(Owner::Finger, at, windowSize);
            } else if (e.type == SDL_FINGERMOTION && ours) {
                moved(onFrame(at, windowSize));
            } else if (e.type == SDL_FINGERUP && ours) {
                ended(onFrame(at, windowSize));
            }
            return true;
        }
        case SDL_KEYUP:
            if (!isBackKey(e.key.keysym.sym)) return false;
            // Back acts on release; the key press falls to the default and is returned as not
            // handled.
            Director::instance().queueKeyReleased(kKeyBack);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
