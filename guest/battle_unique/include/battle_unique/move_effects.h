#pragma once

// The player's move overlays' own functions: effects about the player and at points, a
// flash of the back screen overlay, the move's level, a use counter and a local word.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Section 261. Script functions: effect 0x2D (SpawnEffect2DNearPlayer) or 0x2E
// (SpawnEffectNearPlayer) 20 right of, 15 above and 5 in front of the player. Each
// returns 2.
int32_t SpawnEffect2DNearPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s261_SpawnEffectNearPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 263. Script function: local 15 := 1, 2 or 3 by the player's boots level 0 (or
// any other), 1 or 2. Returns 2.
int32_t battle_move_s263_GetPlayerDataLevel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 265. Script functions: the move's use counter one up, and the player's best
// count raised to it. Each returns 2.
int32_t IncrementMoveCounter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RecordMoveCounterBest(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 268. Script function (x, y, z): effect 0x32 (variant 1 when local 10 is 0)
// at 30 right of and 25 above the point, of size 45. Returns 2.
int32_t battle_move_s268_SpawnOffsetEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 272. Script function, per frame: the back screen overlay over the whole screen
// at 160 for 31 calls, cleared on the last. 0, then 2.
int32_t battle_move_s272_FlashBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 289. Script function: twenty sparkles (effect 0x69) about the player. Returns 2.
int32_t battle_move_s289_SpawnSparklesAroundPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 290. Script function (x, y, z): effect 0x32 at the point (variant as section
// 268's), of size 0. Returns 2.
int32_t battle_move_s290_SpawnEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 292. Script function: local 0 := 3. Returns 2.
int32_t battle_move_s292_SetLocalThree(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
