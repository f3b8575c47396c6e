#pragma once

// The scripted NPC moves, each over several frames: a walk on the ground to a point, a
// ballistic hop, a glide along eased curves with an arc on the height, and the turns to
// an angle, to the player and to another NPC. One move or turn at a time per NPC: they
// share its target and frame counter.

#include "data/script_api.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "script_interpreter/native.h"

namespace game {

// The hop of HopNpcTo (turn 0: the NPC faces the hop) and HopNpcToKeepFacing (turn 1).
int32_t npc_hop_impl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t turn);

int32_t WalkNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HopNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HopNpcToKeepFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GlideNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

int32_t TurnNpcToAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TurnNpcToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TurnNpcToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The factor that turns the glide's ground progress (0 to 1) into the arc's sine angle in
// degrees (read-only data of the script API).
GUEST_DATA(guest::kSection3, 0x802DA1E0, glide_arc_angle_scale, guest::Global<double>)

}  // namespace game
