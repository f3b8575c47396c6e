/*
 * Works out what the player and partner can do on their turn and leaves the answers in the battle
 * record. Each list builder fills the record's one shared move list, then tries each move by
 * building a real target list for it and notes a state per move and one for the whole command. The
 * gear and partner builders overwrite each other's list, so its entries belong to whichever ran
 * last. Items, partner swapping, paying for a move and counting bonus badges are handled by
 * separate functions; paying uses the same cost rule as the lists.
 */
#include "battle_actors/move_lists.h"

#include <algorithm>

#include "battle_actors/target_lists.h"
#include "calls/battle_actors.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"

namespace game {

namespace move_lists {

BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

int32_t badge_move(guest::Rdram rdram, int32_t item) { return item_record(rdram, item).move_id(); }

// The cost the player pays: the table's, lowered by the cost badges, at least 1 unless 0.
int32_t fp_cost(guest::Rdram rdram, int32_t move) {
  int32_t cost = move_table(rdram, move).fp_cost();
  // A free move leaves here, otherwise the minimum of 1 below would give it a price.
  if (cost == 0)
    return 0;
  const BattleActor player = player_actor(rdram);
  cost -= call::actor_side_has_ability(rdram, player, kCostDownAbility);
  cost -= 2 * call::actor_side_has_ability(rdram, player, kCostDownDoubleAbility);
  // With a table cost of 3 and both ability calls answering 1, 3 - 1 - 2 gives 0, which is raised
  // to 1.
  return cost < 1 ? 1 : cost;
}

// Puts one action's values into the battle record and builds the acting actor's list for
// it; answers the target count.
int32_t test_action(guest::Rdram rdram, BattleActor acting, int8_t kind, int16_t value, int32_t flags) {
  const BattleRecord battle = battle_record(rdram);
  // The three fields must be set before the target list is built for them. They are not restored,
  // so after a run of tests the record holds the values of the last one tried.
  battle.action_kind() = kind;
  battle.selected_item() = value;
  battle.targeting_flags() = flags;
  call::build_target_list_current(rdram, acting);
  return acting.target_count();
}

bool hidden_by_darkness(guest::Rdram rdram) { return (battle_record(rdram).flags2() & kTargetsHiddenByDarkness) != 0; }

// Only the ids are cleared; badges and states keep old values past move_count, so readers must
// stop at the count.
void clear_move_ids(BattleRecord battle) {
  for (int32_t i = 0; i < BattleRecord::kMoveListEntries; ++i)
    battle.move_ids(i) = 0;
}

struct GearCommand {
  int32_t level_offset;  // in the player's data: +0 first gear, +1 second
  // Added to the gear level to give the id of the gear's own move.
  int32_t move_base;
  // Badge moves of this category are listed under the command.
  int8_t category;
  // The action kind under which the moves are tested for targets.
  int8_t kind;
};

// A gear command's list and the command's state.
int8_t list_gear_moves(guest::Rdram rdram, const GearCommand& gear) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const int8_t level = gear.level_offset == 0 ? stats.boots_level() : stats.hammer_level();
  // Level -1 means the gear is not owned. The shared list and its count are left untouched in that
  // case.
  if (level == -1)
    return kCommandNotOffered;
  clear_move_ids(battle);
  int32_t n = 0;
  // The gear's own move always takes entry 0, so the list has at least one move even with no badge
  // equipped.
  battle.move_ids(n) = static_cast<uint8_t>(level + gear.move_base);
  battle.move_badges(n) = kGearBaseBadge;
  ++n;
  // Badges follow in slot order until the list is full. Two equipped badges with the same move
  // give two entries.
  for (int32_t slot = 0; slot < kEquippedBadgeSlots && n < BattleRecord::kMoveListEntries; ++slot) {
    const int16_t item = stats.equipped_badges(slot);
    if (item == 0)
      continue;
    const int32_t move = badge_move(rdram, item);
    if (move_table(rdram, move).category() != gear.category)
      continue;
    battle.move_ids(n) = static_cast<uint8_t>(move);
    battle.move_badges(n) = static_cast<uint16_t>(item);
    ++n;
  }
  battle.move_count() = static_cast<uint8_t>(n);
  bool any = false;
  const BattleActor player = player_actor(rdram);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t move = battle.move_ids(k);
    const int32_t cost = fp_cost(rdram, move);
    const int32_t count = test_action(rdram, player, gear.kind, level, move_table(rdram, move).targeting_flags());
    int8_t state = move_state::kNoTarget;
    if (count != 0) {
      state = move_state::kUsable;
      // Set by targets alone: the command stays usable even when each move with a target costs too
      // much or is hidden by darkness.
      any = true;
    }
    // FP equal to the cost is enough.
    if (stats.fp() < cost)
      state = move_state::kTooLittleFp;
    // Later checks win. A missing target replaces the FP state here, and darkness then replaces
    // whatever was found.
    if (count == 0)
      state = move_state::kNoTarget;
    if (hidden_by_darkness(rdram))
      state = move_state::kHiddenByDarkness;
    battle.move_states(k) = state;
  }
  return any ? kCommandUsable : kCommandWithoutTargets;
}

}  // namespace move_lists

void btl_compute_partner_swap_state(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  battle.change_partner_state() = kCommandRefused;
  const BattleActor partner(rdram, battle.partner_actor());
  if (partner.is_null()) {
    battle.change_partner_state() = kPartnerSwapNotOffered;
    return;
  }
  battle.change_partner_state() = kCommandUsable;
  int32_t available = 0;
  for (int32_t i = 0; i < kPartnerTableEntries; ++i)
    available += stats.partner_in_party(i) != 0 ? 1 : 0;
  // Swapping needs somebody to swap to, so the partner already out does not suffice alone.
  if (available <= 1) {
    battle.change_partner_state() = kPartnerSwapNotOffered;
    return;
  }
  // Tested before the unswappable partner below, so a status that forbids swapping gives a refusal
  // even for that partner.
  if (partner.status_key_13() == kSwapRefusingKey13 || partner.status_key() == kSwapRefusingPrimary) {
    battle.change_partner_state() = kCommandRefused;
    return;
  }
  if (stats.current_partner() == kUnswappablePartner)
    battle.change_partner_state() = kPartnerSwapNotOffered;
}
GUEST_FUNCTION(kBattleSection, 0x80263268, btl_compute_partner_swap_state)

void btl_count_usable_items(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const BattleActor player = move_lists::player_actor(rdram);
  battle.usable_items() = 0;
  for (int32_t slot = 0; slot < kItemSlots; ++slot) {
    const int16_t item = stats.items(slot);
    if (item == 0)
      continue;
    const ItemRecord record = item_record(rdram, item);
    // An item counts when it is of a type usable in battle and has at least one target at this
    // moment.
    if ((record.type_flags() & kItemTypeBattleUsable) == 0)
      continue;
    if (move_lists::test_action(rdram, player, action_kind::kItem, item, record.targeting_flags()) != 0)
      battle.usable_items() = static_cast<int8_t>(battle.usable_items() + 1);
  }
}
GUEST_FUNCTION(kBattleSection, 0x80263300, btl_count_usable_items)

void btl_list_gear1_moves(guest::Rdram rdram) {
  // The state is kept per gear command while the moves go to the shared list, so this must run
  // again before that list is read for the first gear if another builder has run since.
  battle_record(rdram).first_gear_state() =
      move_lists::list_gear_moves(rdram, {0, kFirstGearMoveBase, kFirstGearCategory, action_kind::kFirstGearMove});
}
GUEST_FUNCTION(kBattleSection, 0x802634B8, btl_list_gear1_moves)

void btl_list_gear2_moves(guest::Rdram rdram) {
  battle_record(rdram).second_gear_state() =
      move_lists::list_gear_moves(rdram, {1, kSecondGearMoveBase, kSecondGearCategory, action_kind::kSecondGearMove});
}
GUEST_FUNCTION(kBattleSection, 0x802636E4, btl_list_gear2_moves)

// Without a partner there is nothing to list: the command has no move with a target.
void btl_list_partner_moves(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  move_lists::clear_move_ids(battle);
  const BattleActor partner(rdram, battle.partner_actor());
  if (partner.is_null()) {
    battle.move_count() = 0;
    battle.partner_move_state() = kCommandWithoutTargets;
    return;
  }
  // The partner's level comes from its blueprint, its place in the move table from the current
  // partner's number.
  const int32_t level = partner.blueprint().level();
  const int32_t p = stats.current_partner();
  // A partner of level 0 has two moves and one of level 2 has four, unless the list is too short
  // for them.
  const int32_t n = std::min(level + 2, BattleRecord::kMoveListEntries);
  battle.move_count() = static_cast<uint8_t>(n);
  // Entry 0 is the move that changes with the level; the following entries have fixed ids, and a
  // higher level only adds more of them.
  battle.move_ids(0) = static_cast<uint8_t>(kPartnerMovesPerPartner * p + kPartnerFirstMoveBase + level);
  for (int32_t k = 1; k < n; ++k)
    battle.move_ids(k) = static_cast<uint8_t>(kPartnerMovesPerPartner * p + kPartnerMoveBase + k);
  bool any = false;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t move = battle.move_ids(k);
    const int32_t cost = move_lists::fp_cost(rdram, move);
    const int32_t count =
        move_lists::test_action(rdram, partner, action_kind::kPartnerMove, static_cast<int16_t>(level),
                                move_table(rdram, move).targeting_flags());
    int8_t state = move_state::kNoTarget;
    if (count != 0) {
      state = move_state::kUsable;
      any = true;
    }
    // Unlike in the gear lists, too little FP stays in force here when the move has no target
    // either.
    if (stats.fp() < cost)
      state = move_state::kTooLittleFp;
    if (move_lists::hidden_by_darkness(rdram))
      state = move_state::kHiddenByDarkness;
    battle.move_states(k) = state;
  }
  battle.partner_move_state() = any ? kCommandUsable : kCommandWithoutTargets;
}
GUEST_FUNCTION(kBattleSection, 0x80263914, btl_list_partner_moves)

void deduct_move_fp_cost(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Takes the badge-lowered cost, so the player pays what the lists compared with the FP. The
  // subtraction is not held at 0; the FP must already cover the cost.
  const int32_t cost = move_lists::fp_cost(rdram, battle_record(rdram).selected_move());
  stats.fp() = static_cast<int8_t>(stats.fp() - cost);
}
GUEST_FUNCTION(kBattleSection, 0x80263BC8, deduct_move_fp_cost)

int32_t btl_count_bonus_badges(guest::Rdram rdram, int32_t attack_flags) {
  if ((game_status(rdram).character_flags() & kBonusBadgesOff) != 0)
    return 0;
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  // Either source is enough: the flag on the whole battle or the one on this attack.
  const bool counts = (battle.flags1() & kBonusBadgeBattleFlag) != 0 || (attack_flags & kBonusBadgeAttackFlag) != 0;
  int32_t n = 0;
  for (int32_t slot = 0; slot < kEquippedBadgeSlots; ++slot) {
    // Empty slots are looked up like the others, as item 0. Each matching badge adds one, so
    // duplicates stack.
    const int32_t move = move_lists::badge_move(rdram, stats.equipped_badges(slot));
    if (move_table(rdram, move).category() == kBonusBadgeCategory && move == kBonusBadgeMove && counts)
      ++n;
  }
  return n;
}
GUEST_FUNCTION(kBattleSection, 0x80263B10, btl_count_bonus_badges)

}  // namespace game
