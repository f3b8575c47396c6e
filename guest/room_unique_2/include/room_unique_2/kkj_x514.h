#pragma once

// Room kkj_x514's own code: script functions that make, move and end rings of effect
// 0x2f from the calling script's local variables, and that drive the front screen
// overlay through a red flash that turns pale and through a fade-out.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKkjX514Section, 514);

// Local variable 0 := a new ring of effect 0x2f (kind 0) at (local variables 0, 1, 2),
// its radius local variable 3, with local variable 4 satellites. Returns 2. The room
// holds the function three times; each copy is its own entry.
int32_t kkj_x514_SpawnEffect2F(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x514_SpawnEffect2F_B(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x514_SpawnEffect2F_C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Clears the active word of the ring in local variable 0. Returns 2. Three copies too.
int32_t kkj_x514_EndEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x514_EndEffect_B(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x514_EndEffect_C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance, x, y, z): moves the ring's centre. Returns 2.
int32_t kkj_x514_MoveEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The front overlay builds up red over 38 frames, then pales to (208, 208, 208) over 20;
// 0 until then, 2 on the last frame.
int32_t kkj_x514_FlashScreenRed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The front overlay from 255 down to 0 by 16 a frame; 2 on the frame that shows 0.
int32_t kkj_x514_FadeScreenOverlayOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
