#pragma once

// Battle area s194's own functions: an effect instance moved, fifteen instances of
// effect 0x7A started from a table of the area, and the back screen overlay's amount.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kS194AreaSection, 194);

// A row of the spawn table: the six argument words of effect 0x7A's spawn as they stand
// (kind, x, y, z, scale, duration), then the four words for the instance's data +0x4C.
struct S194Effect7ARow : guest::Record<S194Effect7ARow, 0x28> {
  using Record::Record;
  static constexpr int32_t kSpawnWords = 6, kDataWords = 4;
  GUEST_ARRAY(uint32_t, spawn, 0x00, kSpawnWords);
  GUEST_ARRAY(uint32_t, data, 0x18, kDataWords);
};
inline constexpr int32_t kS194Effect7ARows = 15;
GUEST_DATA(kS194AreaSection, 0x8022FC30, kS194Effect7ATable, guest::addr_t)

// (x, y, z integers, a fourth integer read and dropped, instance): the instance's data
// position := (x, y, z). Returns 2.
int32_t SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// No arguments: one instance of effect 0x7A for each row of the table, in order. Returns 2.
int32_t SpawnEffect7AFromTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (amount integer): the back overlay, type 13, at that amount. Returns 2.
int32_t b_area_s194_SetScreenOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
