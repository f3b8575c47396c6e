#pragma once

// Battle area s185's own functions (section 185): four enemy files, each with its own
// copy of the group's script functions. The members of a group tell themselves apart by
// their variable word 1 (their key, 3 to 6); the enemy in slot 4 keeps the group's size
// in its variable word 3. The copies differ only in the finder their ranking calls and the
// anchor record their effect follows.

#include "data/battle_unique.h"
#include "game_data/battle_actor.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kS185AreaSection, 185);

// The record effect 0x46 follows, one per copy of the spawner, past the area's image.
struct S185EffectAnchor : guest::Record<S185EffectAnchor, 0x290> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x28);
};
GUEST_DATA(guest::kNoSection, 0x80236040, kS185EffectAnchor80218438, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802362D0, kS185EffectAnchor80218BF8, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80236560, kS185EffectAnchor802193B8, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802367F0, kS185EffectAnchor80219B78, guest::addr_t)

// Script function: the alternate song 8 (variation 0), switched to. Returns 2.
int32_t SwitchToAlternateSong8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function (actor id, taken as it is): landing dust once, 15 left of the actor's
// movement position, along its movement angle. Returns 2.
int32_t b_area_s185_SpawnLandingDust(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script functions (x, y, z, duration): the copy's anchor at (x, y - 10, z), then effect
// 0x46 of kind 6 following it at scale 1.0. Returns 2.
int32_t b_area_s185_SpawnEffect46_80218438(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SpawnEffect46_80218BF8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SpawnEffect46_802193B8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SpawnEffect46_80219B78(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The first enemy of slots 0 to 3 whose variable word 1 is the key, or none.
BattleActor b_area_s185_find_enemy_by_var1_80218510(guest::Rdram rdram, int32_t key);
BattleActor b_area_s185_find_enemy_by_var1_80218CD0(guest::Rdram rdram, int32_t key);
BattleActor b_area_s185_find_enemy_by_var1_80219490(guest::Rdram rdram, int32_t key);
BattleActor b_area_s185_find_enemy_by_var1_80219C50(guest::Rdram rdram, int32_t key);

// Script functions (three variables): the home positions of the group's members ordered
// by x, largest first; the script actor's key gets the one of its rank (the smallest key
// the largest x), truncated, into x, y and z. A group size other than 2 to 4, a key not in
// the group or a member that is not there stores nothing. Returns 2.
int32_t b_area_s185_GetRankedHomePos_802185B0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_GetRankedHomePos_80218D70(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_GetRankedHomePos_80219530(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_GetRankedHomePos_80219CF0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script functions (value): the script actor's event byte := the value's low 8 bits.
// Returns 2.
int32_t b_area_s185_SetOwnEventByte_80218B48(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SetOwnEventByte_80219308(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SetOwnEventByte_80219AC8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s185_SetOwnEventByte_8021A288(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
