#pragma once

// The battle areas' curved paths: a point and a facing on a closed loop of 300 by 15
// units about z = -50, and a point stepped along an arc from a start to an end, its
// state in the calling script's local words.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (angle in tenths of a degree, X, Y, Z: floats, facing: an integer of degrees). Returns 2.
int32_t GetEllipseLoopPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// (mode): 0 and 3 set up arc A or B in locals 0 to 9 and 11; 1 steps toward the peak
// (45 degrees), 2 toward the end (90 degrees), the point truncated into locals 0 to 2;
// any other mode only records itself in scratch word 0. Returns 2.
int32_t StepArcPath(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies (the game's data counts none of them), from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEllipseLoopPositionCopies[] = {
#include "copies/GetEllipseLoopPosition.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStepArcPathCopies[] = {
#include "copies/StepArcPath.inc"
};
#undef COPY_ROW

}  // namespace game
