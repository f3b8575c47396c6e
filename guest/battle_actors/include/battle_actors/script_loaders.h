#pragma once

// The battle script functions that bring in the code and the main script of the chosen
// item's or move's use: each copies the right overlay from the cartridge to its place,
// leaves the main script's address in the calling script's local word 0 and does the
// bookkeeping of the use (the item leaves the inventory, the move's FP are paid, an item
// aimed at an enemy records its target).

#include "battle_actors/star_power_loader.h"
#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

// The item and move overlay tables have the star-power table's rows: cartridge start and
// end, load address, main script.
using ScriptOverlayEntry = StarPowerOverlayEntry;
// Items with an overlay of their own: the item at position i uses item overlay row i; the
// list ends with 0. Other items use row 0 (item flag 0x80 set) or row 1.
GUEST_DATA(kBattleSection, 0x80293B80, kOwnOverlayItems, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80293C04, kItemOverlayTable, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80293E80, kMoveOverlayTable, guest::addr_t)
inline constexpr uint16_t kItemUsesFirstOverlay = 0x80;   // item flags
inline constexpr uint32_t kItemTargetingChosen = 0x8000;  // added to the item's targeting flags
// Moves whose item use also pays the move's FP in a battle with that refusal byte.
inline constexpr int16_t kItemMoveA = 0x35, kItemMoveB = 0x36;
inline constexpr int8_t kItemMoveARefusal = 2, kItemMoveBRefusal = 3;

int32_t ReadyItemScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadyItemScriptOnTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadyMoveScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
