#pragma once

// Item overlay 239: ten marchers, virtual entities built from the overlay's models,
// parade across the stage raising dust, and the player's targets are spun round.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Script function, per frame: the marchers made, marched 6 a frame from 200 left of
// their places until 320 right of them, then deleted. 0 until the frame that deletes
// them, then 2.
int32_t battle_move_s239_RunItemParade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function, per frame: every target that can turn turned 33 degrees (wrapped) for
// 91 calls. 0, then 2 on the 91st.
int32_t SpinTargetedEnemies(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function, per frame: every target that can turn turned 33 degrees until it has
// turned to 360. 0 while one turned, 2 on the first call on which none did.
int32_t battle_move_s239_SpinTargets(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
