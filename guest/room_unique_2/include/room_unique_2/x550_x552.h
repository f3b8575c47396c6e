#pragma once

// Rooms x550, x551 and x552: script functions that set the room's fog, background and
// sprite shading, ramp them over frames, and move the camera's framing and control point
// or an NPC about a centre.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kX550Section, 550);
GUEST_SECTION(kX551Section, 551);
GUEST_SECTION(kX552Section, 552);

// One-shot setters of fog, background colour and background fog amount. Return 2.
int32_t x550_SetFogColours(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x550_SetFullFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x551_SetFogAndModelFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x552_SetFogClearBackground(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x552_SetFogDimBackground(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The far fog from 1059 in to 1000, and the background fog amount from 4 up to 240, by
// one and by four a frame; 2 on the last frame.
int32_t x550_CloseInFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x550_FadeInBackgroundFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The current camera's two framing settings from a value that climbs, then slows; 2 once
// it reaches 18000.
int32_t x551_AnimateCameraFraming(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Camera 0's control point around (89, 84) at radius 100, over 41 frames.
int32_t x551_PanCameraAroundPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (start, end, far, step) and (start, end, step): the near fog or the background fog
// amount stepped to its end; 2 on the frame it is reached.
int32_t x552_StepFogNear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x552_StepBackgroundFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (red, green, blue): the sprite shading's ambient colour blended to them in 20 calls.
int32_t x552_BlendSpriteAmbient(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The NPC of local variable 0 moved about the centre (local variables 1, 2) from angle
// local 4 toward local 3 over local 5 frames.
int32_t x552_OrbitNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
