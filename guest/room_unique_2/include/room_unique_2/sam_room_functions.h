#pragma once

// The sam rooms' own script functions: an NPC's sprite swept through a moving rainbow and
// a wait on the A button (sam_05), and one-call functions that hand the scripts an angle,
// points beside the player, an item entity's value, three room variables kept in save
// bytes and a list of numbers, place a looping sound or start the controller's vibration
// (sam_x621 to sam_10).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kSamX621Section, 621);
GUEST_SECTION(kSam03Section, 622);
GUEST_SECTION(kSam05Section, 624);
GUEST_SECTION(kSam06Section, 625);
GUEST_SECTION(kSam08Section, 627);
GUEST_SECTION(kSamX628Section, 628);
GUEST_SECTION(kSam10Section, 629);

// Room data: the image-effect data sam_05's NPC is drawn with.
GUEST_DATA(kSam05Section, 0x80242F90, kSam05NpcImgfxData, guest::addr_t)

// For the owner NPC's script, every frame: the rainbow while its opacity word is not 0;
// 0 always.
int32_t sam_05_CycleNpcColors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 2 on a frame on which A goes down, else 0.
int32_t sam_05_AwaitButtonPressed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

int32_t sam_x621_NoOp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t sam_06_NoOp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := the yaw from NPC 0 to the player.
int32_t sam_03_GetNpc0AngleToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): the looping sound 0x8000006C placed there.
int32_t sam_08_PlaceLoopSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (strength, duration): the controller's vibration.
int32_t sam_08_StartVibration(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (item entity): local variable 0 := its halfword +0x18.
int32_t sam_x628_ReadItemEntityValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Room variables 0 to 2 into save bytes 264 to 269 (low, high; -1 as 255, 0) and back.
int32_t sam_x628_SaveRoomVarsToBytes(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t sam_x628_LoadRoomVarsFromBytes(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := a new list of the words 128 to 218 ended by 0.
int32_t sam_x628_MakeNumberList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variables 0 to 3 := the points 100 from the player at yaws 310 and 130.
int32_t sam_10_GetPointsBesidePlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
