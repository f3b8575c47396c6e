#pragma once

// The item overlays' own presentation: effects at points and about the player, the
// stage's blend colour, the camera's roll with a screen copy drawn over it, and the
// signals an item sends its target.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Section 232. Script functions on the entity whose index is in local 10, each returning
// 2: TouchEntity lets the entities feel the player's touch from below for one update
// (while he is of normal size); ScaleEntityToPlayer gives the entity the player's size,
// 10 lower when that is not 1.
int32_t battle_move_s232_TouchEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s232_ScaleEntityToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 236. Script function (x, y, z): two bursts of sparkles of kind 2 at the point.
// Returns 2.
int32_t SpawnSparklesTwice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 238. Script functions: a streak falling at a random place (variant from local
// 0), returning 2; the stage darkened over ten calls (FadeStageBlendIn, from 0 to 144) or
// lightened over ten (FadeBlendAlpha, from 160 to 0), returning 0 until the tenth call.
int32_t battle_move_s238_SpawnRandomStreak(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FadeStageBlendIn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s238_FadeBlendAlpha(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 248. Script function, per frame: camera 1 rolls out and back over 91 calls
// while a front-UI hook draws the previous frame's copy over the screen; 0, then 2. The
// hook's draw function draws that copy.
int32_t battle_move_s248_RollCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void battle_move_s248_draw_screen_rect(guest::Rdram rdram);

// Section 250. Script function (x, y, z): effects 0x17 at the point and 0x19 20 above
// it. Returns 2.
int32_t battle_move_s250_SpawnEffectPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 251. Script functions, each returning 2: local 9 := 1 when the owner's target
// is of actor type 49; a sound at the owner and event 57 to its target; a tinted puff
// (effect 0x6F) near the point (x, y, z).
int32_t battle_move_s251_CheckTargetActorType(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s251_SignalTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s251_SpawnTintedEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
