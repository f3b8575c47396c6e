#pragma once

// Room s338's scene of NPCs that appear with a sound and sparkles, circle a centre on a
// tilted orbit while they sink and slow down, and vanish again; with a tint switch, an
// energy-orb wave, a camera value and an NPC's bobbing.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kRoomS338Section, 338);

// The bobbing's start delays, by NPC id - 1.
GUEST_DATA(kRoomS338Section, 0x80242D60, room_s338_bob_delays, guest::GlobalArray<int16_t, 16>)

// Script functions: 2 when done; the orbit 0 while it runs, the vanish 0 for three calls,
// the bobbing always 0.
int32_t room_s338_EnableModelTintMode3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_SpawnEnergyOrbWave(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_SetCameraParamFromLocal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_SparkleAtNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_OrbitNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_VanishNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s338_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
