#pragma once

// Rooms omo_13 and omo_x677's NPC positioners, one call a frame from a looping room or
// NPC script: omo_13 keeps NPC 0 on the side of a small circle that faces the player;
// omo_x677 walks the calling NPC to its slot on a ring around the player, counting how
// long the player has stood still with it in place, or steps it toward a point.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"
#include "room_unique_2/omo_sections.h"

namespace game {

// NPC 0 on the circle of radius 30 about (110, -45), facing the player; local variable
// 10 counts the frames toward its moving animation, 11 makes it follow the player's
// height; 2.
int32_t omo_13_PlaceNpcOnCircle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The calling NPC toward its ring slot (36 degrees per id) about the player; local
// variables 11 to 13 the player's last position (floats), 14 the still count; 2.
int32_t omo_x677_KeepNpcBesidePlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, z): one step of the calling NPC toward the point; 2.
int32_t omo_x677_StepNpcToward(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
