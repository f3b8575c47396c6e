#pragma once

// Battle area s207's own functions: effect 0x5C started at a target and turned toward it
// from a source point (three copies), a sine scaler (two copies, one per enemy file), and
// an effect instance's position and one parameter.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS207AreaSection, 207);

// All script functions, returning 2.
// (sx, sy, a third integer read and dropped, tx, ty, tz): effect 0x5C variant 0 at
// (tx - 10, ty + 60, tz + 20), scale 2.5, 40 frames, headed at the angle from (sx, sy) to
// (tx, ty + 40), its two colours 2, 2, 2 and 80, 80, 80.
int32_t SpawnEffect5CAimed_80218058(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect5CAimed_80218884(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s207_SpawnAimedEffect5C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (v, a float variable holding degrees, read and written; amplitude float):
// v := sin(v in radians) * amplitude.
int32_t b_area_s207_ScaleBySine_80218258(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s207_ScaleBySine_802186D8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance, x, y, z integers, value float): the instance's data position := (x, y, z),
// its float +0x38 := value.
int32_t b_area_s207_SetEffectPosAndData38(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
