#pragma once

// The script functions that change the player's HP and FP in battle: single points, the
// revival item's heal and the return to the battle state the player-down state
// interrupted, paying a move's FP with the player's second animation table, and the
// coin bonus an ability adds to an item with the icon that shows it.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int16_t kReviveItem = 0x95;
// The player's animation table while a move's FP are paid.
GUEST_DATA(kBattleSection, 0x802832D4, kPlayerPaidMoveAnims, guest::addr_t)
inline constexpr int32_t kPlayerPaidMoveAnim = 0x10014;
// The bonus icon: its HUD element and script.
GUEST_DATA(guest::kNoSection, 0x8029FBA0, btl_coin_bonus_icon, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x80108A64, kCoinBonusIconScript, guest::addr_t)
inline constexpr int32_t kAbilityItemCoinBonus = 0x1D;
// The low-HP abilities whose danger marks the revival sets again.
inline constexpr int32_t kAbilityDangerMark1 = 20, kAbilityDangerMark2 = 30;
inline constexpr uint32_t kBattleFlags1PaidMove = 0x400000;

// The coin bonus of the selected item: its coin value when the player's side has the
// bonus ability and the value is above 0, otherwise 0. The battle code and the battle
// item overlays both give it.
int32_t item_coin_bonus_value(guest::Rdram rdram);
// Gives that bonus: three quarters of the value (rounded up) in coins dropped from above
// the player and added to the player's purse, and the bonus icon over the player, whose
// HUD element goes into the word at `icon_word`. Answers the frames the calling script
// waits for the coins (0 when no bonus applies).
int32_t give_item_coin_bonus(guest::Rdram rdram, guest::addr_t icon_word);

}  // namespace game
