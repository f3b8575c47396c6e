#pragma once

// Rooms dgb_01 and dgb_08: the sentinels' state 14, each room's own. A sentinel grabs the
// player only while no other sentinel of its room holds the player; it then takes the
// player's place (x and z), starts its looping capture sound there and moves on to
// state 15. The sentinel behaviour's root calls it with (script, settings, view).

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kDgb01Section, 569);
GUEST_SECTION(kDgb08Section, 576);

// dgb_01's sentinels are NPCs 0 to 3, dgb_08's NPCs 7 and 8.
void dgb_01_sentinel_grab_player(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings,
                                 AiTerritoryView view);
void dgb_08_sentinel_grab_player(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings,
                                 AiTerritoryView view);

}  // namespace game
