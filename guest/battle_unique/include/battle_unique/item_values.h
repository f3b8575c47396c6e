#pragma once

// The item overlays' functions that read an item's record into the script's local words
// or change the player's HP and FP by it.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Script functions, argument the item id: local 11 := the item's HP value, local 12 :=
// its FP value, local 15 := 1 when the item hurts rather than heals (section 229: when
// the HP value is exactly 1; sections 255 and 259: when the HP value is negative, or 0
// with a negative FP value); section 259's local 13 := 1 for an item with type flag
// 0x100, else 0. Each returns 2.
int32_t battle_move_s229_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s255_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s259_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function (section 237): one HP more for the player, not past his maximum.
// Returns 2.
int32_t battle_move_s237_AddOneHp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function (section 257): the FP of item 204 added to the player's, not past his
// maximum; local 3 := that item's second value. Returns 2.
int32_t battle_move_s257_RestoreFpFromItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
