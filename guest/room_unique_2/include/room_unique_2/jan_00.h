#pragma once

// Room jan_00's scene around its NPC 0: points beside NPC 0 for the room's scripts, the
// player or another NPC kept beside it every frame, NPC 0's two walks, and an effect
// emitted while NPC 2 is below the ground plane.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kJan00Section, 521);

// (mode, x, y, z variables): the point beside NPC 0 at the mode's radius (0.0 each for
// modes 4 and up). Returns 2.
int32_t jan_00_GetPointBesideNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (mode): every frame the player (0), the partner (1) or NPC 1 (2) beside NPC 0. Returns
// 0; 2 only when mode 1 finds no partner.
int32_t jan_00_KeepActorBesideNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (path): NPC 0 walked 300 frames toward -x turning about (path 0), or 200 frames toward
// +x (path 1). 0 while walking, 2 at the end.
int32_t jan_00_WalkNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Effect 0x23 below NPC 2 while it is under the ground plane. Returns 0.
int32_t jan_00_EmitEffectBelowNpc2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
