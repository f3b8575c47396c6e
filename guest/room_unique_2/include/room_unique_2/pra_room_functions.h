#pragma once

// Small pra rooms' own script functions: an item entity, an entity or an NPC placed, an
// effect at the player, the front overlay, an NPC tumbling down, an NPC moved along x
// with acceleration, a wait for the player to pass a row of NPCs, the player held on a
// floor while the script moves it, and the player's position in polar form about a
// fixed point.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kPraX631Section, 631);
GUEST_SECTION(kPraX633Section, 633);
GUEST_SECTION(kPraX638Section, 638);
GUEST_SECTION(kPraX647Section, 647);
GUEST_SECTION(kPraX650Section, 650);
GUEST_SECTION(kPraX656Section, 656);

// (amount): the front overlay of type 0.
int32_t pra_x631_SetFrontOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (item entity, x, y, z): placed at the whole parts of the position.
int32_t pra_x631_SetItemEntityPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (a, dx, dy, dz, b, variable): effect 0x29 at the player, its instance into the variable.
int32_t pra_x631_SpawnEffectAtPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (entity id, x, y, z): the entity placed, raised by room variable 0; id -1 places none.
int32_t pra_x633_SetEntityPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The NPC of local variable 0 from (local 1, 2, 3), tumbling down to y 0; 0 while falling.
int32_t pra_x638_NpcTumbleFall(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the player's x is at most every one of NPCs 0 to 4's, then 2.
int32_t pra_x647_WaitPlayerPastNpcs(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC, target x, mode): the NPC to the target, speeding up (mode 0) or at 8; 0 while
// moving.
int32_t pra_x647_MoveNpcToX(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player at x = local 0 held on the floor; local 10 := 1 after 30 frames off it.
int32_t pra_x650_HoldPlayerOnFloor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variables 6 and 7 := the player's distance and yaw from (200, 0), and back.
int32_t pra_x656_GetPlayerPolar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t pra_x656_SetPlayerPolar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
