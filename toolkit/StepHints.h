#pragma once

#include "toolkit/StepRow.h"
#include "toolkit/TimerArmedRoom.h"

// The hand a timer-armed room shows for a step, from the row's hint: a move from the row's
// item (or the first free piece) to where it goes, or a pulse where to tap. Positions are
// the room layer's, wherever the sprites sit.
void showStepHint(TimerArmedRoom& room, const StepRow& r);
