#pragma once

// The town rooms' partner-NPC functions: native script functions that spin the partner's
// NPC on the spot and slide it by an offset from the script's local variables, each over
// a fixed number of frames.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Turns the partner's NPC by 30 degrees a call (wrapped once below 360) for 61 calls,
// counting in the script's first scratch word. Returns 0, then 2 on the 61st call.
int32_t SpinPartnerNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Moves the partner's NPC by a sixtieth of the offset in locals 0 (x), 5 (y) and 1 (z) a
// call for 60 calls, keeping the counter and the three steps in the script's scratch
// words. Returns 0, then 2 on the 60th call.
int32_t MovePartnerNpcBy(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpinPartnerNpcCopies[] = {
#include "copies/SpinPartnerNpc.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kMovePartnerNpcByCopies[] = {
#include "copies/MovePartnerNpcBy.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpinPartnerNpcCounts[] = {
#include "copies/SpinPartnerNpc.inc"
};
inline constexpr guest::CopyCount kMovePartnerNpcByCounts[] = {
#include "copies/MovePartnerNpcBy.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpinPartnerNpcSize =
#include "copies/SpinPartnerNpc.inc"
    ;
inline constexpr uint32_t kMovePartnerNpcBySize =
#include "copies/MovePartnerNpcBy.inc"
    ;
#undef COPY_SIZE

}  // namespace game
