#pragma once

// Room mac_03's own code: up to ten small figures drawn by one instance of the lil
// piglets effect, whose count and kinds live in save bytes 29 to 39 (so the figures are
// rebuilt in a row on every entry) and whose placements live in the effect instance,
// kept in room variable 2. Scripts spawn the effect, add, move, hide and re-state the
// figures, read their placements, drop the oldest, look up the oldest one's entry by
// kind, and compute a point on a circle.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMac03Section, 310);

// A figure kind's three words.
struct FigureKindEntry : guest::Record<FigureKindEntry, 0x0C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, words, 0x00, 3);
};
GUEST_DATA(kMac03Section, 0x8024F800, mac_03_figure_kind_entries, guest::addr_t)

inline constexpr int32_t kMac03SavedFigures = 10;  // figure 10 is never saved

// Script functions (all return 2).
int32_t mac_03_GetNewestFigureKind(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The same code at two addresses of the room.
int32_t mac_03_SetFigurePlacement_80241BD8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_SetFigurePlacement_80242384(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_GetCirclePoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_SpawnFigures(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_AddFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_GetFigurePlacement(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_HideFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_SetFigureState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_DropOldestFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_03_GetOldestFigureEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
