#pragma once

// Whether the player may see an actor's HP: with the ability that shows every enemy's, or
// once the enemy's kind is known.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/call.h"
#include "guest/function.h"

namespace game {

int32_t btl_actor_hp_known(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x80253C20, btl_actor_hp_known)

}  // namespace game
