#pragma once

// The tint colour B pulse: a native script function that raises tint colour B's primary
// and environment greys from 64 to 127 and lowers them again, the primary to 64 and the
// environment to 0, one step of 4 a frame.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Keeps the primary level, the phase (0 rising, 1 falling) and the environment level in
// the script's first three scratch words. Returns 0, then 2 on the 48th call.
int32_t PulseTintColorB(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPulseTintColorBCopies[] = {
#include "copies/PulseTintColorB.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kPulseTintColorBCounts[] = {
#include "copies/PulseTintColorB.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kPulseTintColorBSize =
#include "copies/PulseTintColorB.inc"
    ;
#undef COPY_SIZE

}  // namespace game
