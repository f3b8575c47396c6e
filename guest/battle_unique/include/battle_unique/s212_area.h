#pragma once

// Battle area s212's own functions: a part's opacity, three colourings of an effect
// instance, the angle between two points, a motion record with random values and an
// effect instance kept on the script actor every frame.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS212AreaSection, 212);

// Script functions; all return 2 but the last, which never finishes (0).
// (actor id, -127 the script's own; part index; variable): the part's opacity.
int32_t GetPartOpacity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance): data words +0x18.. := 248, 248, 255 and +0x28.. := 128, 224, 255.
int32_t SetEffectColours(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance): data words +0x30.. := 255, 255, 255 and +0x40.. := 200, 240, 255.
int32_t b_area_s212_SetEffectColors_802182E4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance): data words +0x18.. := 255, 255, 255 and +0x28.. := 200, 240, 255.
int32_t b_area_s212_SetEffectColors_80218344(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable, x1, z1, x2, z2 integers): the angle from the first point to the second,
// truncated.
int32_t b_area_s212_GetAngleToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (record address, x, y, z, three values): the motion record from (x, y, z), with a fall
// of up to 20 and a rise of 40 to 80 drawn at random, ending at the three values.
int32_t InitRandomMotionRecord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance): every frame the instance at the actor's position (y -1000 while part 1 is
// hidden), sized 24 times part 1's scale.
int32_t AttachEffectToOwnActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
