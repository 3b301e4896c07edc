#pragma once

// Rubbing dirt away, as every room does it: each move over a target takes kFadePerMove off
// its opacity, and one that falls to goneAt is gone with a burst. The room's loop sound runs
// from the first target worked.
struct RubRule {
    static constexpr int kFadePerMove = 2;

    int goneAt;               // a target at or under this opacity after a move is gone
    bool stopsSound = true;   // the sound stops as a target goes, and starts on the next one
    bool clearsGone = false;  // a gone target is left at opacity 0
    bool hidesGone = true;
};

// The tool-panel rooms' dirt; their paint runs stop the sound with each patch painted.
inline constexpr RubRule kPanelDirt{.goneAt = 5, .stopsSound = false};
inline constexpr RubRule kPanelPaint{.goneAt = 5};
// The timer-armed rooms' dirt stays in place, cleared to nothing.
inline constexpr RubRule kArmedDirt{.goneAt = 10, .clearsGone = true, .hidesGone = false};
