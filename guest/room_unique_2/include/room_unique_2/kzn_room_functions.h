#pragma once

// The kzn rooms' own script functions: a fade of a list of map models (kzn_x589), a
// model's centre (kzn_02), a watch on the player's height (kzn_03), a wait on a player
// flag and distances from fixed points (kzn_x593, kzn_17), and an effect's position and
// an entity's shrink (kzn_x600).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKzn02Section, 585);
GUEST_SECTION(kKzn03Section, 586);
GUEST_SECTION(kKznX589Section, 589);
GUEST_SECTION(kKznX593Section, 593);
GUEST_SECTION(kKzn17Section, 595);
GUEST_SECTION(kKznX600Section, 600);

// A list of map models in the room's data: a count, then the ids.
struct KznModelIdList : guest::Record<KznModelIdList, 0x2> {
  using Record::Record;
  GUEST_FIELD(uint16_t, count, 0x0);
  guest::Field<uint16_t> id(int32_t i) const { return field<uint16_t>(2 + 2 * static_cast<uint32_t>(i)); }
};

// The effect kzn_x600 places: the position in its data record.
struct KznX600EffectData : guest::Record<KznX600EffectData, 0x44> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x38);
  GUEST_FIELD(float, y, 0x3C);
  GUEST_FIELD(float, z, 0x40);
};

// Room data: kzn_03's low bound of the player's height, the points kzn_x593 and kzn_17
// measure from, and the turn kzn_x600's entity eases back from.
GUEST_DATA(kKzn03Section, 0x80247410, kzn_03_low_bound, guest::Global<double>)
GUEST_DATA(kKznX593Section, 0x80242010, kzn_x593_point_x, guest::Global<double>)
GUEST_DATA(kKzn17Section, 0x802465E0, kzn_17_point_x, guest::Global<double>)
GUEST_DATA(kKzn17Section, 0x802465E8, kzn_17_point_z, guest::Global<double>)
GUEST_DATA(kKznX600Section, 0x80241C10, kzn_x600_shrink_turn, guest::Global<double>)

// (list, r, g, b, duration, appear): the models faded in (appear) or out over duration
// + 1 calls; 0 while running, 1 when done.
int32_t kzn_x589_FadeModelList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (model id): local variables 7 and 8 := the model's centre x and z.
int32_t kzn_02_GetModelCenterXZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Every frame: room variable 9 := 0 above 800, 1 below the room's low bound; 0 always.
int32_t kzn_03_WatchPlayerHalfword(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the player's flag 0x04000000 is set, then 2.
int32_t kzn_x593_WaitPlayerFlagClear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 3 := minus the distance from (local 0, local 2) to the room's point.
int32_t kzn_x593_GetNegDistance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kzn_17_GetNegDistance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): the position of the effect in local variable 14.
int32_t kzn_x600_SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The entity in local variable 10 shrunk to nothing over 61 calls, its turn easing back;
// 0 while running, 2 when done.
int32_t kzn_x600_ShrinkEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
