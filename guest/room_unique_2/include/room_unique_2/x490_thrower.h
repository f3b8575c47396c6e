#pragma once

// Room x490: enemies that throw and the enemies that serve as their projectiles (NPC ids
// 50 to 59). A thrower reserves an idle projectile (its working word 0 := 1, with the
// thrower's id and the x limit in words 1 and 2), winds up and triggers it (word 0 := 2);
// the projectile then flies from in front of the thrower along its yaw until it leaves
// the height band around the player or reaches the x limit, and marks itself done (100),
// which hides it again on its next frame. Both mains are called every frame by their
// NPC's AI script with the NPC's AiSettings as argument 1, and never finish.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kX490Section, 490);

int32_t x490_ProjectileAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x490_ThrowerAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// How far above the player a projectile keeps flying, and a thrower keeps throwing.
GUEST_DATA(kX490Section, 0x80244750, x490_projectile_height_limit, guest::Global<double>)
GUEST_DATA(kX490Section, 0x80244758, x490_thrower_height_limit, guest::Global<double>)

}  // namespace game
