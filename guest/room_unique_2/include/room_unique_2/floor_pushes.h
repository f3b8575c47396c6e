#pragma once

// Room omo_09's pushing floors and its game of three wheels: four floor colliders move
// whoever stands on them by a fixed step each time the room's script asks, and three
// wheel positions are scored as three, two or no matching symbols.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "room_unique_2/omo_sections.h"

namespace game {

inline constexpr int32_t kOmo09PushFloors = 4;

// Room data: the pushing floors' colliders and their steps (dx, dz each), the symbols
// at each 45-degree position of the three wheels.
GUEST_DATA(kOmo09Section, 0x80243A80, omo_09_push_colliders, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(kOmo09Section, 0x80243A90, omo_09_push_steps, guest::GlobalArray<float, 8>)
GUEST_DATA(kOmo09Section, 0x802451AC, omo_09_wheel_symbols_0, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kOmo09Section, 0x802451CC, omo_09_wheel_symbols_1, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kOmo09Section, 0x802451EC, omo_09_wheel_symbols_2, guest::GlobalArray<int32_t, 8>)

// 1 while the player may not be pushed (the player's flag 0x20, or an ability in use
// with partner 1 or 7 out), else 0.
int32_t omo_09_check_player_state(guest::Rdram rdram);
// The floors' step for the player and the partner on them; local variable 0 := 1 when the
// ability of kind 9 pushed the player along its probe, else 0; 2.
int32_t omo_09_ApplyFloorPush(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (angle 0, angle 1, angle 2), each -1 or 0..359: local variable 10 := 3, 2 or 0 matching
// symbols, local variable 11 := the middle symbol; 2.
int32_t omo_09_ScoreThreeWheels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
