#pragma once

// A stage model on a fixed circle of radius 150 about (0, 0, -252): its centre saved in
// the calling script's local words 11 to 13, and the offset from it to a point of the
// circle for a counter of tenths of a degree.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (n, X, Y, Z: floats) the offset from the saved centre to the circle's point at n / 10
// degrees. Returns 2.
int32_t GetOrbitOffset(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// No arguments: the centre of the model whose id local word 10 holds, truncated into
// local words 11 to 13; with no model there, they stay as they are. Returns 2.
int32_t SaveModelCenter(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetOrbitOffsetCopies[] = {
#include "copies/GetOrbitOffset.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSaveModelCenterCopies[] = {
#include "copies/SaveModelCenter.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetOrbitOffsetCounts[] = {
#include "copies/GetOrbitOffset.inc"
};
inline constexpr guest::CopyCount kSaveModelCenterCounts[] = {
#include "copies/SaveModelCenter.inc"
};
#undef COPY_COUNT

}  // namespace game
