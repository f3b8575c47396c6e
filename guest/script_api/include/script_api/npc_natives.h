#pragma once

// The natives that create, delete and find NPCs and set or read their plain properties.
// An NPC argument is resolved with resolve_script_npc (-1 the script's owner NPC, an NPC
// id, or the record's own address); a native whose NPC is absent does nothing and goes
// on. Also the animation request that maps partner and enemy animation roles.

#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

// Animation roles: 257 + k is entry k of the current partner's row of the partner
// animation table, 513 + k entry k of the NPC's enemy's animation list.
inline constexpr int32_t kPartnerAnimRoleFirst = 257, kPartnerAnimRoleLast = 265;
inline constexpr int32_t kEnemyAnimRoleFirst = 513, kEnemyAnimRoleLast = 528;

// Stores the animation (after mapping a role) into the NPC's animation word.
void npc_set_anim_mapped(guest::Rdram rdram, NpcRecord npc, int32_t animation);

int32_t SpawnNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DespawnNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FindNpcRecord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaceNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OrientNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcPivotHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResizeNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcBodySize(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcMoveSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlayNpcAnim(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadNpcAnim(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcAnimRate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadNpcYaw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcFacingAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeNpcFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadNpcPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcCollisionMask(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreNpcHomePosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
