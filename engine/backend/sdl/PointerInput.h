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

  private:
    enum class Owner { None, Mouse, Finger };
    // A touch starts only on the frame (a tap on a bar reaches nothing); once started it
    // follows the pointer along the frame's edge when it slips onto a bar.
    void began(Owner owner, Vec2 window, Size windowSize);
    static Vec2 onFrame(Vec2 window, Size windowSize);
    void moved(Vec2 point);
    void ended(Vec2 point);

    Owner owner_ = Owner::None;
    SDL_TouchID touchDevice_ = 0;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
    bool movePending_ = false;
};

}  // namespace engine
