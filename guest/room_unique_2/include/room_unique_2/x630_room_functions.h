#pragma once

// Room x630's own script functions: the surroundings faded to or from black (the models
// outside one group tinted, camera 0's background with them), the player slid along yaw
// 270 over the floor and dropped onto it, NPC 1 placed and shadowing the player in z, a
// grid of 24 effects raised, and small state functions.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kX630Section, 630);

// Room data: the room's background colour and the effect grid's two factors.
GUEST_DATA(kX630Section, 0x80243CC0, x630_background_color, guest::GlobalArray<int32_t, 3>)
GUEST_DATA(kX630Section, 0x80251430, x630_grid_k1, guest::Global<double>)
GUEST_DATA(kX630Section, 0x80251438, x630_grid_k2, guest::Global<double>)

// The data record of the effects of the grid (effect 0x7A), the words set here.
struct X630GridEffectData : guest::Record<X630GridEffectData, 0x5C> {
  using Record::Record;
  GUEST_FIELD(float, word_3c, 0x3C);
  GUEST_FIELD(float, word_40, 0x40);
  GUEST_FIELD(float, word_44, 0x44);
  GUEST_FIELD(float, word_48, 0x48);
  GUEST_FIELD(float, word_4c, 0x4C);
  GUEST_FIELD(float, word_50, 0x50);
  GUEST_FIELD(float, word_54, 0x54);
  GUEST_FIELD(float, word_58, 0x58);
};

// Locals 0 (direction), 1 (group) and 2 (step): 0 while fading, 2 when done.
int32_t x630_FadeSurroundings(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x630_SetEntityDrawMode2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the player slides on, 2 once the floor ahead is lost.
int32_t x630_SlidePlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := 1 while the player's actions or input are locked.
int32_t x630_GetPlayerLocked(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Room variable 7 from the player's height halfword, every frame; 0 always.
int32_t x630_UpdateRoomVar7FromPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x630_PlaceNpc1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// NPC 1 toward the player's z, 4 a frame, within its band; its animation by whether it
// moved since the last call (local variable 10).
int32_t x630_Npc1FollowPlayerZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x630_SpawnEffectGrid(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x630_SnapPlayerToFloor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
