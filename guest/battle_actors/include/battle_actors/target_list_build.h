#pragma once

// The build of an acting actor's target list from the battle record's targeting flags.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/function.h"

namespace game {

// The list, count and order of `actor` at the actors' current positions.
void build_target_list_current(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x8026302C, build_target_list_current)
// The same at the actors' home positions.
void build_target_list_home(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x80263048, build_target_list_home)

}  // namespace game
