#include "app/autoplay/Finger.h"

#include "engine/director/Director.h"

namespace autoplay {

using engine::Director;

void Finger::down(engine::Vec2 p) {
    // Ends the held touch at its old position before starting another.
    if (down_) up();
    Director::instance().queueTouchBegan(kTouchId, p);
    down_ = true;
    position_ = previous_ = p;
    moves_ = 0;
}

void Finger::move(engine::Vec2 p) {
    if (!down_) return;
    Director::instance().queueTouchMoved(kTouchId, p);
    // Saved before position_ changes, so callers can compute the last step.
    previous_ = position_;
    position_ = p;
    ++moves_;
}

void Finger::up() {
    if (!down_) return;
    Director::instance().queueTouchEnded(kTouchId, position_);
    down_ = false;
}

void Finger::back() {
    Director::instance().queueKeyReleased(engine::kKeyBack);
}

}  // namespace autoplay
