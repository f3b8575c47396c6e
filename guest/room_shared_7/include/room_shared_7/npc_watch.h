#pragma once

// The watch tests of one area's NPCs: native script functions that tell a room script
// whether the NPC that owns it can see the player, in two circles ahead of it (carrying a
// light and a circle model along with the NPC) or in a box ahead of it, a wall between
// them hiding the player; and the routine that places the circle model.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of NpcBoxWatch has of its own: the address of its room's two yaws (doubles,
// the second 8 bytes after the first) at which the box's axes swap.
struct NpcBoxWatchCopy {
  guest::addr_t swap_yaws;
};
// What a copy of NpcLightWatch has of its own: its room's copy of place_model_scaled_xz
// and the address of the room's double added to the circle model's scale.
struct NpcLightWatchCopy {
  guest::addr_t place_model;
  guest::addr_t scale_offset;
};

// Arguments (literal words): the result variable, the half-size A, the distance ahead d,
// the half-size B. The variable receives 1 when the player stands in the box and no wall
// hides the player, else 0. Returns 2.
int32_t NpcBoxWatch(guest::Rdram rdram, const NpcBoxWatchCopy& copy, ScriptInstance script, bool isInitialCall);
// Arguments (literal words): the result variable, the first circle's distance ahead and
// radius, the second's, the circle model's id and the light slot. The variable receives
// bit 0x01 for the first circle (no wall between), 0x10 for the second. Returns 2.
int32_t NpcLightWatch(guest::Rdram rdram, const NpcLightWatchCopy& copy, ScriptInstance script, bool isInitialCall);
// The model's own transform becomes a scale by `scale` on x and z, then a move to (x, y, z).
void place_model_scaled_xz(guest::Rdram rdram, const guest::NoCopyValues& copy, int32_t model_id, float x, float y,
                           float z, float scale);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<NpcBoxWatchCopy> kNpcBoxWatchCopies[] = {
#include "copies/NpcBoxWatch.inc"
};
inline constexpr guest::CopyRow<NpcLightWatchCopy> kNpcLightWatchCopies[] = {
#include "copies/NpcLightWatch.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPlaceModelScaledXzCopies[] = {
#include "copies/place_model_scaled_xz.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kNpcBoxWatchCounts[] = {
#include "copies/NpcBoxWatch.inc"
};
inline constexpr guest::CopyCount kNpcLightWatchCounts[] = {
#include "copies/NpcLightWatch.inc"
};
inline constexpr guest::CopyCount kPlaceModelScaledXzCounts[] = {
#include "copies/place_model_scaled_xz.inc"
};
#undef COPY_COUNT

}  // namespace game
