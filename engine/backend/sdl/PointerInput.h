#pragma once

#include <SDL.h>

#include "engine/core/Types.h"

namespace engine {

// Turns mouse, touch-screen and key events into the director's touches and Back key.
// There is one touch at a time (id 0): the first pointer down owns it until it lifts, and
// any other finger or the mouse is ignored meanwhile.
class PointerInput {
  public:
    // windowSize: the window's size in the units of mouse events.
    // Returns whether the event was one of ours.
    bool handle(const SDL_Event& event, Size windowSize);
    // Ends the touch in progress where it last was (the window lost its pointer).
    void cancel();
    // Hands on the latest move of the frame. A phone reports a drag about once a frame, and
    // the game's cleaning counts moves, so a fast mouse must not clean faster.
    void flushMoves();
    bool isTouching() const { return owner_ != Owner::None; }

    // Window point to screen design point (1024 x 768, y up), exact-fit.
    static Vec2 toDesign(float x, float y, Size windowSize);

  private:
    enum class Owner { None, Mouse, Finger };
    void began(Owner owner, Vec2 point);
    void moved(Vec2 point);
    void ended(Vec2 point);

    Owner owner_ = Owner::None;
    SDL_TouchID touchDevice_ = 0;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
    bool movePending_ = false;
};

}  // namespace engine
