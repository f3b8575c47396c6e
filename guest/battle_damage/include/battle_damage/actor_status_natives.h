#pragma once

// Battle script functions on an actor's statuses and after-image trail, and on a defeated
// enemy: giving, copying and clearing statuses, starting and stopping the trail, taking
// the enemy out of the battle and scattering the star points it leaves.

#include "data/battle_damage.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The star points a defeated enemy is worth, by the battle record's row byte (ROM data).
GUEST_DATA(kBattleSection, 0x802946E0, star_point_rewards, guest::GlobalArray<int32_t, 256>)
// The item a scattered star point is, and the player level from which none are scattered.
inline constexpr int32_t kStarPointItem = 345;
inline constexpr int32_t kStarPointLevelCap = 27;

int32_t InflictActorStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CopyActorStatuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearActorStatuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleActorAfterimage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StopActorAfterimage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DismissEnemyActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ScatterStarPointItems(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
