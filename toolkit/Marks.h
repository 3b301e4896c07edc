#pragma once

// A sprite's opacity marks its state besides its look. Every sprite starts at kOpaque.
inline constexpr int kOpaque = 255;
// A tapped button: a second tap while the scene fades is ignored (buttons answer at kOpaque).
inline constexpr int kPressed = 254;
// Timer-armed rooms: the one thing usable now; a pick or a tap takes one off.
inline constexpr int kArmed = 254;
// A carried thing dropped in its place (or the place it is flying to): it is not taken again,
// and the hints pass it by.
inline constexpr int kDropped = 254;
