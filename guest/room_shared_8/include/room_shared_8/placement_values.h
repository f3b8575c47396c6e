#pragma once

// Placement and script-value functions that travel together: native script functions that
// place an NPC (with its previous position and a shadow refresh) or the player, move the
// script's buffer read position to a cell of a table, and compare two floats.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// PlaceNpc: (NPC id; x, y, z, angle). The position and the previous position set to the
// point, the angle set, the shadow re-placed by the next NPC update. Returns 2.
int32_t PlaceNpcAtRest(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (x, y, z, heading). Returns 2.
int32_t PlacePlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (a, b, c): the buffer read position moves by 4 * (a + b * c) bytes, to word a of row b
// of rows c words long. Returns 2.
int32_t AdvanceBufferPos(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// (a, b; result variable): 1 when a > b, else 0. Returns 2.
int32_t IsFloatGreater(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPlaceNpcAtRestCopies[] = {
#include "copies/PlaceNpcAtRest.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPlacePlayerCopies[] = {
#include "copies/PlacePlayer.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAdvanceBufferPosCopies[] = {
#include "copies/AdvanceBufferPos.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsFloatGreaterCopies[] = {
#include "copies/IsFloatGreater.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kPlaceNpcAtRestCounts[] = {
#include "copies/PlaceNpcAtRest.inc"
};
inline constexpr guest::CopyCount kPlacePlayerCounts[] = {
#include "copies/PlacePlayer.inc"
};
inline constexpr guest::CopyCount kAdvanceBufferPosCounts[] = {
#include "copies/AdvanceBufferPos.inc"
};
inline constexpr guest::CopyCount kIsFloatGreaterCounts[] = {
#include "copies/IsFloatGreater.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kPlaceNpcAtRestSize =
#include "copies/PlaceNpcAtRest.inc"
    ;
inline constexpr uint32_t kPlacePlayerSize =
#include "copies/PlacePlayer.inc"
    ;
inline constexpr uint32_t kAdvanceBufferPosSize =
#include "copies/AdvanceBufferPos.inc"
    ;
inline constexpr uint32_t kIsFloatGreaterSize =
#include "copies/IsFloatGreater.inc"
    ;
#undef COPY_SIZE

}  // namespace game
