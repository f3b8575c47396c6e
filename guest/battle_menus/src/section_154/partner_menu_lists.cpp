// Battle state 14's lists after a wheel choice: the partner's abilities and the special
// move through the moves submenu; each builds and opens, takes input, conceals while the
// action is confirmed, shows again when the target choice is cancelled and frees its menus
// when the action goes ahead.

#include <cstdint>

#include "battle_actors/move_lists.h"
#include "battle_core/battle_actor.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/partner_menu_state.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "partner_menu_steps.h"
#include "player_data/move_table.h"

namespace game::partner_menu {

namespace {

// The battle record's remembered rows of the partner's lists (`slot_bytes_b`).
enum RememberedRow : int32_t { kAbilitiesRow = 1, kSpecialRow = 6 };
int8_t remembered_row(BattleRecord battle, RememberedRow which) {
  const guest::Field<uint8_t> field = battle.slot_bytes_b(which);
  if (static_cast<int8_t>(field.get()) < 0)
    field = 0;
  return static_cast<int8_t>(field.get());
}

constexpr int32_t kNotNowError = 72;
constexpr int8_t kAbilitiesAction = 6, kSpecialAction = 8;
constexpr uint8_t kSpecialMoveId = 119;
constexpr uint16_t kSpecialMoveBadge = 341;
constexpr int32_t kTargetChoiceState = 17;

void fill_cost_discount(guest::Rdram rdram, int32_t i) {
  const BattleActor player(rdram, battle_record(rdram).player_actor());
  moves_entry_cost_discount(rdram, i) = 0;
  moves_row_cost_kind(rdram, i) = 0;
  const int32_t down = call::actor_side_has_ability(rdram, player, kCostDownAbility);
  if (down != 0) {
    moves_entry_cost_discount(rdram, i) += down;
    moves_row_cost_kind(rdram, i) = 1;
  }
  const int32_t double_down = call::actor_side_has_ability(rdram, player, kCostDownDoubleAbility);
  if (double_down != 0) {
    moves_entry_cost_discount(rdram, i) += 2 * double_down;
    moves_row_cost_kind(rdram, i) = 2;
  }
}

void build_abilities(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PartnerMenuIconRow icons = partner_menu_icon_rows(rdram, current_partner(rdram));
  const int32_t count = battle.move_count();
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t id = battle.move_ids(i);
    const MoveRecord move = move_table(rdram, id);
    moves_entry_error_flag(rdram, i) = 0;
    const int8_t usability = battle.move_states(i);
    if (usability == -1 || usability == -2) {
      battle.move_states(i) = 0;
      moves_entry_error_flag(rdram, i) = kNotNowError;
    }
    moves_entry_icon_script(rdram, i) = icons.move_icons(2 * i + (battle.move_states(i) == 0 ? 1 : 0));
    moves_entry_move_index(rdram, i) = id;
    moves_entry_enabled(rdram, i) = battle.move_states(i);
    moves_entry_name_msg(rdram, i) = static_cast<int32_t>(move.name_msg());
    moves_entry_desc_msg(rdram, i) = static_cast<int32_t>(move.battle_desc_msg());
    moves_entry_cost(rdram, i) = move.fp_cost();
    moves_entry_sort_group(rdram, i) = static_cast<int8_t>(i);
    moves_entry_sort_key(rdram, i) = move.bp_cost();
    fill_cost_discount(rdram, i);
  }
  moves_menu_style(rdram) = 0;
  moves_menu_count(rdram) = count;
  moves_menu_initial_row(rdram) = remembered_row(battle, kAbilitiesRow);
  call::btl_submenu_moves_open(rdram);
}

void build_special(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  battle.move_ids(0) = kSpecialMoveId;
  battle.move_count() = 1;
  battle.move_badges(0) = kSpecialMoveBadge;
  battle.move_states(0) = 1;
  const MoveRecord move = move_table(rdram, kSpecialMoveId);
  moves_entry_icon_script(rdram, 0) = partner_menu_special_icons(rdram, battle.move_states(0) == 0 ? 1 : 0);
  moves_entry_cost(rdram, 0) = move.fp_cost();
  moves_entry_sort_key(rdram, 0) = move.bp_cost();
  moves_entry_move_index(rdram, 0) = 0;
  moves_entry_sort_group(rdram, 0) = 0;
  moves_entry_enabled(rdram, 0) = battle.move_states(0);
  moves_entry_name_msg(rdram, 0) = static_cast<int32_t>(move.name_msg());
  moves_entry_desc_msg(rdram, 0) = static_cast<int32_t>(move.battle_desc_msg());
  moves_entry_cost_discount(rdram, 0) = 0;
  moves_row_cost_kind(rdram, 0) = 0;
  moves_menu_style(rdram) = 1;
  moves_menu_count(rdram) = 1;
  moves_menu_initial_row(rdram) = remembered_row(battle, kSpecialRow);
  call::btl_submenu_moves_open(rdram);
}

// One moves-submenu list: its first sub-state builds, +1 takes input, +2 waits for the
// wheel to hide, +3 waits for it after the list shows again, +4 shows again, +5 frees,
// +6 waits out the disabled entry's message.
// The special move's one entry is always enabled, so its list has no message step.
struct MovesList {
  int32_t first, last;
  bool special;
};
constexpr MovesList kMovesLists[] = {{10, 16, false}, {60, 65, true}};

void moves_list(guest::Rdram rdram, const MovesList& list, int32_t step) {
  BattleRecord battle = battle_record(rdram);
  switch (step) {
    case 0:
      if (list.special)
        build_special(rdram);
      else
        build_abilities(rdram);
      battle_substate(rdram) = list.first + 1;
      break;
    case 1: {
      const int32_t r = call::btl_submenu_moves_update(rdram);
      if (r == kMenuMessageShown && !list.special) {
        battle_substate(rdram) = list.first + 6;
      } else if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r != kMenuBusy && r > 0) {
        battle.menu_move_entry() =
            list.special ? static_cast<uint8_t>(moves_entry_move_index(rdram, r - 1)) : static_cast<uint8_t>(r - 1);
        call::btl_submenu_moves_conceal(rdram);
        call::btl_command_wheel_conceal(rdram);
        battle_substate(rdram) = list.first + 2;
      }
      break;
    }
    case 2: {
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) == 0)
        break;
      const int32_t e = battle.menu_move_entry();
      const uint8_t row = static_cast<uint8_t>(moves_menu_result_row(rdram));
      battle.menu_resume_substate() = static_cast<int16_t>(list.first + 4);
      battle.menu_free_substate() = static_cast<int16_t>(list.first + 5);
      if (list.special) {
        battle.action_kind() = kSpecialAction;
        battle.selected_move() = battle.move_ids(e);
        battle.selected_item() = static_cast<int16_t>(e);
        battle.slot_bytes_b(kSpecialRow) = row;
      } else {
        battle.action_kind() = kAbilitiesAction;
        battle.selected_move() = static_cast<int16_t>(moves_entry_move_index(rdram, e));
        battle.slot_bytes_b(kAbilitiesRow) = row;
      }
      battle.targeting_flags() = move_table(rdram, battle.selected_move()).targeting_flags();
      call::btl_enter_state(rdram, kTargetChoiceState);
      break;
    }
    case 3:
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        battle_substate(rdram) = list.first + 1;
      break;
    case 4:
      call::btl_submenu_moves_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      battle_substate(rdram) = list.first + 3;
      break;
    case 5:
      call::btl_submenu_moves_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 6:
      if (call::btl_submenu_moves_update(rdram) != kMenuMessageShown)
        battle_substate(rdram) = list.first + 1;
      break;
    default:
      break;
  }
}

}  // namespace

void back_to_wheel(guest::Rdram rdram) {
  call::btl_command_wheel_reopen(rdram);
  battle_menu_choice_delay(rdram) = 8;
  battle_menu_switch_delay(rdram) = 4;
  switch_now(rdram, 2);
}

bool run_list(guest::Rdram rdram, int32_t substate) {
  for (const MovesList& list : kMovesLists)
    if (substate >= list.first && substate <= list.last) {
      moves_list(rdram, list, substate - list.first);
      return true;
    }
  return false;
}

}  // namespace game::partner_menu
