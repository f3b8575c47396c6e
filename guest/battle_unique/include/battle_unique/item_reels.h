#pragma once

// The two item overlays whose item spins a reel: the mystery item (section 253), whose
// reel of seven item icons picks the item used, and the strange cake (section 258), whose
// reel of five symbols picks the cake's effect. The item's script calls the reel's
// function every frame until it returns 2, then finds the pick in the battle record's
// selected item and in its own local word 0.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Script function, per frame: 0 until the reel has settled and held, 2 on the frame the
// picked item is stored.
int32_t battle_item_mystery_func_802A13E4_72C994(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function, per frame: the same with the cake's five symbols; the pick is the
// symbol kind of the cell the reel stops on.
int32_t battle_item_strange_cake_func_802A13E4_7316E4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
