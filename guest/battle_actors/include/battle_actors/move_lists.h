#pragma once

// What the battle menus may offer: whether the partner can be changed, how many items
// have a target, and for the two gear commands and the partner's moves the moves each
// lists, with every move's state from its cost and its targets; the charge of the chosen
// move's cost and the count of the badges that add to the player's damage.

#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "recomp/guest_function.h"

namespace game {

// The states of a move-list entry (`BattleRecord` +0x1F6).
namespace move_state {
inline constexpr int8_t kUsable = 1, kTooLittleFp = 0, kNoTarget = -2, kHiddenByDarkness = -1;
}  // namespace move_state
// A command's state (+0x7C..+0x80): some entry has a target, none has, not offered.
inline constexpr int8_t kCommandUsable = 1, kCommandRefused = 0, kCommandWithoutTargets = -1;
inline constexpr int8_t kCommandNotOffered = 0;  // a gear command without the gear
inline constexpr int8_t kPartnerSwapNotOffered = -1;

// `BattleRecord` +0x178: the kind of action being tested.
namespace action_kind {
inline constexpr int8_t kFirstGearMove = 0, kSecondGearMove = 1, kItem = 2, kPartnerMove = 5;
}  // namespace action_kind

// The move categories of the two gear commands, the badge id of every gear list's first
// entry, and the abilities that lower a move's cost (by 1 and by 2 each).
inline constexpr int8_t kFirstGearCategory = 2, kSecondGearCategory = 1;
inline constexpr uint16_t kGearBaseBadge = 0x155;
inline constexpr int32_t kFirstGearMoveBase = 0x1A, kSecondGearMoveBase = 3;
inline constexpr int32_t kCostDownAbility = 0x18, kCostDownDoubleAbility = 0x26;
// The partner moves of partner p at level l: 6p + 0x7D + l, then 6p + 0x7F + k.
inline constexpr int32_t kPartnerMovesPerPartner = 6, kPartnerFirstMoveBase = 0x7D, kPartnerMoveBase = 0x7F;
// The partner's statuses that refuse a change (key 13 in its slot, key 7 in the primary)
// and the partner that is never changed.
inline constexpr int8_t kSwapRefusingKey13 = 13, kSwapRefusingPrimary = 7;
inline constexpr int8_t kUnswappablePartner = 5;
inline constexpr int32_t kPartnerTableEntries = 12;
// The badge move that counts as a damage bonus.
inline constexpr int8_t kBonusBadgeCategory = 7;
inline constexpr int32_t kBonusBadgeMove = 0x3B;
inline constexpr uint32_t kBonusBadgeBattleFlag = 0x10;  // `BattleRecord` flags 1
inline constexpr int32_t kBonusBadgeAttackFlag = 0x80;   // the attack's flags
inline constexpr uint8_t kBonusBadgesOff = 0x1;          // game status +0x7E

void btl_compute_partner_swap_state(guest::Rdram rdram);
void btl_count_usable_items(guest::Rdram rdram);
void btl_list_gear1_moves(guest::Rdram rdram);
void btl_list_gear2_moves(guest::Rdram rdram);
void btl_list_partner_moves(guest::Rdram rdram);
void deduct_move_fp_cost(guest::Rdram rdram);
int32_t btl_count_bonus_badges(guest::Rdram rdram, int32_t attack_flags);

}  // namespace game
