#pragma once

// The cosine blend: the native script function with which rooms and battle areas move a
// value from a start to an end along half a cosine wave, driven by a counter the script
// keeps.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (counter, output variable, start, end, period, clamp flag, phase in degrees): the
// output receives the blend at the counter; with the flag set a counter past the period
// is held at the period (and the counter variable set to it). Returns 2.
int32_t CosineBlendValue(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCosineBlendValueCopies[] = {
#include "copies/CosineBlendValue.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCosineBlendValueCounts[] = {
#include "copies/CosineBlendValue.inc"
};
#undef COPY_COUNT

}  // namespace game
