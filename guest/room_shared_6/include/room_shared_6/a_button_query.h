#pragma once

// The A-button query: the native script function with which two rooms learn whether the
// player has just pressed A.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Local word 8 receives 0x8000 when A went down at the last controller update and 0
// otherwise; returns 2. It reads no argument.
int32_t GetAButtonPressed(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetAButtonPressedCopies[] = {
#include "copies/GetAButtonPressed.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetAButtonPressedCounts[] = {
#include "copies/GetAButtonPressed.inc"
};
#undef COPY_COUNT

}  // namespace game
