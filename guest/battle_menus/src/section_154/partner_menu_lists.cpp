// Battle state 14's lists after a wheel choice: the partner's abilities and the special
// move through the moves submenu, the strategies, and the partner and item popups; each
// builds and opens, takes input, conceals while the action is confirmed, shows again when
// the target choice is cancelled and frees its menus when the action goes ahead.

#include <cstdint>

#include "battle_actors/move_lists.h"
#include "battle_core/battle_menu_states.h"
#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/partner_menu_state.h"
#include "battle_menus/player_menu.h"
#include "battle_menus/strategies_submenu.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/battle_menus.h"
#include "data/player_movement.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "guest/data.h"
#include "moves_cost_discount.h"
#include "partner_menu_steps.h"
#include "partner_popup_entries.h"

namespace game::partner_menu {

namespace {

// The battle record's remembered rows of the partner's lists (`slot_bytes_b`).
enum RememberedRow : int32_t {
  kAbilitiesRow = 1,
  kItemsRow = 4,
  kPartnersRow = 5,
  kSpecialRow = 6,
  kStrategiesRow = 7
};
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

void build_abilities(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PartnerMenuIconRow icons = partner_menu_icon_rows(rdram, current_partner(rdram));
  const int32_t count = battle.move_count();
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t id = battle.move_ids(i);
    const MoveRecord move = move_table(rdram, id);
    data::moves_entry_error_flag(rdram, i) = 0;
    const int8_t usability = battle.move_states(i);
    if (usability == -1 || usability == -2) {
      battle.move_states(i) = 0;
      data::moves_entry_error_flag(rdram, i) = kNotNowError;
    }
    data::moves_entry_icon_script(rdram, i) = icons.move_icons(2 * i + (battle.move_states(i) == 0 ? 1 : 0));
    data::moves_entry_move_index(rdram, i) = id;
    data::moves_entry_enabled(rdram, i) = battle.move_states(i);
    data::moves_entry_name_msg(rdram, i) = static_cast<int32_t>(move.name_msg());
    data::moves_entry_desc_msg(rdram, i) = static_cast<int32_t>(move.battle_desc_msg());
    data::moves_entry_cost(rdram, i) = move.fp_cost();
    data::moves_entry_sort_group(rdram, i) = static_cast<int8_t>(i);
    data::moves_entry_sort_key(rdram, i) = move.bp_cost();
    fill_moves_cost_discount(rdram, BattleActor(rdram, battle.player_actor()), i);
  }
  data::moves_menu_style(rdram) = 0;
  data::moves_menu_count(rdram) = count;
  data::moves_menu_initial_row(rdram) = remembered_row(battle, kAbilitiesRow);
  call::btl_submenu_moves_open(rdram);
}

void build_special(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  battle.move_ids(0) = kSpecialMoveId;
  battle.move_count() = 1;
  battle.move_badges(0) = kSpecialMoveBadge;
  battle.move_states(0) = 1;
  const MoveRecord move = move_table(rdram, kSpecialMoveId);
  data::moves_entry_icon_script(rdram, 0) = data::partner_menu_special_icons(rdram, battle.move_states(0) == 0 ? 1 : 0);
  data::moves_entry_cost(rdram, 0) = move.fp_cost();
  data::moves_entry_sort_key(rdram, 0) = move.bp_cost();
  data::moves_entry_move_index(rdram, 0) = 0;
  data::moves_entry_sort_group(rdram, 0) = 0;
  data::moves_entry_enabled(rdram, 0) = battle.move_states(0);
  data::moves_entry_name_msg(rdram, 0) = static_cast<int32_t>(move.name_msg());
  data::moves_entry_desc_msg(rdram, 0) = static_cast<int32_t>(move.battle_desc_msg());
  data::moves_entry_cost_discount(rdram, 0) = 0;
  data::moves_row_cost_kind(rdram, 0) = 0;
  data::moves_menu_style(rdram) = 1;
  data::moves_menu_count(rdram) = 1;
  data::moves_menu_initial_row(rdram) = remembered_row(battle, kSpecialRow);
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
      data::battle_substate(rdram) = list.first + 1;
      break;
    case 1: {
      const int32_t r = call::btl_submenu_moves_update(rdram);
      if (r == kMenuMessageShown && !list.special) {
        data::battle_substate(rdram) = list.first + 6;
      } else if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r != kMenuBusy && r > 0) {
        battle.menu_move_entry() = list.special ? static_cast<uint8_t>(data::moves_entry_move_index(rdram, r - 1))
                                                : static_cast<uint8_t>(r - 1);
        call::btl_submenu_moves_conceal(rdram);
        call::btl_command_wheel_conceal(rdram);
        data::battle_substate(rdram) = list.first + 2;
      }
      break;
    }
    case 2: {
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) == 0)
        break;
      const int32_t e = battle.menu_move_entry();
      const uint8_t row = static_cast<uint8_t>(data::moves_menu_result_row(rdram));
      battle.menu_resume_substate() = static_cast<int16_t>(list.first + 4);
      battle.menu_free_substate() = static_cast<int16_t>(list.first + 5);
      if (list.special) {
        battle.action_kind() = kSpecialAction;
        battle.selected_move() = battle.move_ids(e);
        battle.selected_item() = static_cast<int16_t>(e);
        battle.slot_bytes_b(kSpecialRow) = row;
      } else {
        battle.action_kind() = kAbilitiesAction;
        battle.selected_move() = static_cast<int16_t>(data::moves_entry_move_index(rdram, e));
        battle.slot_bytes_b(kAbilitiesRow) = row;
      }
      battle.targeting_flags() = move_table(rdram, battle.selected_move()).targeting_flags();
      call::btl_enter_state(rdram, kTargetChoiceState);
      break;
    }
    case 3:
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        data::battle_substate(rdram) = list.first + 1;
      break;
    case 4:
      call::btl_submenu_moves_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      data::battle_substate(rdram) = list.first + 3;
      break;
    case 5:
      call::btl_submenu_moves_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 6:
      if (call::btl_submenu_moves_update(rdram) != kMenuMessageShown)
        data::battle_substate(rdram) = list.first + 1;
      break;
    default:
      break;
  }
}

// The strategies (200 to 205): the change of partners when it may happen, and the end
// of the partner's turn.
GUEST_DATA(kBattleMenuSection, 0x802AB4F8, kChangeIcons, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB538, kChangeGreyedIcons, guest::addr_t)  // words by partner
GUEST_DATA(kBattleMenuSection, 0x802AB480, kEndTurnIcon, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB4A4, kChangeName, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB4B4, kEndTurnName, guest::addr_t)
constexpr int16_t kRunMove = 57;
uint32_t word_at(guest::Rdram rdram, guest::addr_t at) { return guest::load<uint32_t>(rdram, at); }

void build_strategies(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  call::btl_compute_partner_swap_state(rdram);
  const guest::addr_t by_partner = 4 * static_cast<guest::addr_t>(current_partner(rdram));
  int32_t n = 0;
  if (battle.change_partner_state() >= 0) {
    data::strats_entry_kind(rdram, 0) = menu_command::kChangeMember;
    data::strats_entry_name_msg(rdram, 0) = word_at(rdram, data::kChangeName);
    data::strats_entry_enabled(rdram, 0) = 1;
    data::strats_entry_desc_msg(rdram, 0) = kStrategyChangeDesc;
    data::strats_entry_icon_script(rdram, 0) = word_at(rdram, data::kChangeIcons + by_partner);
    if (battle.change_partner_state() == 0) {
      data::strats_entry_icon_script(rdram, 0) = word_at(rdram, data::kChangeGreyedIcons + by_partner);
      data::strats_entry_enabled(rdram, 0) = 0;
      data::strats_entry_error_kind(rdram, 0) = 0;
    }
    n = 1;
  }
  data::strats_entry_kind(rdram, n) = menu_command::kEndTurn;
  data::strats_entry_enabled(rdram, n) = 1;
  data::strats_entry_icon_script(rdram, n) = word_at(rdram, data::kEndTurnIcon);
  data::strats_entry_desc_msg(rdram, n) = kStrategyEndTurnDesc;
  data::strats_entry_name_msg(rdram, n) = word_at(rdram, data::kEndTurnName);
  data::strats_menu_count(rdram) = n + 1;
  data::strats_menu_initial_row(rdram) = remembered_row(battle, kStrategiesRow);
  call::btl_submenu_strats_open(rdram);
}

void strategies(guest::Rdram rdram, int32_t substate) {
  BattleRecord battle = battle_record(rdram);
  switch (substate) {
    case 200:
      build_strategies(rdram);
      data::battle_substate(rdram) = 201;
      break;
    case 201: {
      const int32_t r = call::btl_submenu_strats_update(rdram);
      if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r > 0 && r <= data::strats_menu_count(rdram)) {
        battle.slot_bytes_b(kStrategiesRow) = static_cast<uint8_t>(r - 1);
        battle.menu_strategy() = static_cast<uint8_t>(data::strats_entry_kind(rdram, r - 1));
        if (battle.menu_strategy() == menu_command::kChangeMember) {
          switch_now(rdram, 30);
        } else {
          call::btl_submenu_strats_conceal(rdram);
          call::btl_command_wheel_conceal(rdram);
          data::battle_substate(rdram) = 202;
        }
      }
      break;
    }
    case 202: {
      call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) == 0)
        break;
      battle.menu_resume_substate() = 204;
      battle.menu_free_substate() = 205;
      struct Next {
        int32_t kind, state;
      };
      constexpr Next kNext[] = {{menu_command::kEndTurn, 23}, {menu_command::kSwitchTurn, 10}, {menu_command::kRunAway, 24}};
      for (const Next& next : kNext)
        if (next.kind == battle.menu_strategy()) {
          data::battle_substate(rdram) = 205;
          call::btl_state_update_partner_menu(rdram);
          if (next.kind == menu_command::kRunAway) {
            battle.action_kind() = menu_command::kRunAway;
            battle.selected_move() = kRunMove;
          }
          call::btl_enter_state(rdram, next.state);
        }
      break;
    }
    case 203:
      // Shown again after a cancelled choice: input resumes in the list, as in every other list.
      call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        data::battle_substate(rdram) = 201;
      break;
    case 204:
      call::btl_submenu_strats_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      data::battle_substate(rdram) = 203;
      break;
    case 205:
      call::btl_submenu_strats_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    default:
      break;
  }
}

// The partner popup, from the strategies (30 to 36) or from the wheel (50 to 56): the
// same steps, the first over the strategies list that stays open under it.
constexpr int8_t kChangeAction = 5;
constexpr int16_t kChangeMove = 55;
constexpr int32_t kChangeTargeting = 2, kChangeState = 29;
constexpr int32_t kStratsWindows[] = {6, 7};  // the strategies list and its title

// The popup of the partners, on the current one.
void open_partner_popup(guest::Rdram rdram, int32_t first) {
  BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const int32_t n = partner_popup::fill_entries(rdram, popup);
  remembered_row(battle, kPartnersRow);
  popup.menu_type() = kPopupTypePartners;
  popup.entry_count() = n;
  popup.title_mode() = 0;
  popup.title_count() = 0;
  popup.initial_index() =
      static_cast<int32_t>(
          word_at(rdram, data::kPartnerMenuPositions + 4 * static_cast<guest::addr_t>(current_partner(rdram)))) -
      1;
  call::popup_menu_open_battle(rdram, popup);
  call::popup_menu_update(rdram);
  data::battle_substate(rdram) = first + 1;
}

// A partner chosen (the change then waits for the wheel), a refusal shown, or the popup
// cancelled back to the strategies or the wheel.
void take_partner(guest::Rdram rdram, int32_t first, bool over_strategies) {
  BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const int16_t r = popup.result();
  if (r == PopupMenuRecord::kRefusalShown) {
    data::battle_substate(rdram) = first + 6;
  } else if (r == PopupMenuRecord::kCancelled) {
    if (over_strategies) {
      call::btl_submenu_strats_reactivate(rdram);
      switch_now(rdram, 201);
    } else {
      back_to_wheel(rdram);
    }
  } else if (r > 0 && r <= popup.entry_count()) {
    battle.menu_resume_substate() = static_cast<int16_t>(first + 4);
    battle.menu_free_substate() = static_cast<int16_t>(first + 5);
    battle.action_kind() = kChangeAction;
    battle.selected_move() = kChangeMove;
    battle.targeting_flags() = kChangeTargeting;
    const uint8_t p = static_cast<uint8_t>(popup.entry_numbers(r - 1));
    battle.new_partner() = p;
    battle.selected_item() = p;
    battle.slot_bytes_b(kPartnersRow) = static_cast<uint8_t>(r - 1);
    call::hide_popup_menu(rdram);
    if (over_strategies)
      call::btl_submenu_strats_conceal(rdram);
    call::btl_command_wheel_conceal(rdram);
    data::battle_substate(rdram) = first + 2;
  }
}

void partners(guest::Rdram rdram, int32_t first, int32_t step) {
  BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const bool over_strategies = first == 30;
  switch (step) {
    case 0:
      open_partner_popup(rdram, first);
      break;
    case 1:
      take_partner(rdram, first, over_strategies);
      break;
    case 2:
      if (over_strategies)
        call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0) {
        data::battle_substate(rdram) = battle.menu_free_substate();
        call::btl_state_update_partner_menu(rdram);
        call::btl_enter_state(rdram, kChangeState);
      }
      break;
    case 3:
      if (over_strategies)
        call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        data::battle_substate(rdram) = first + 1;
      break;
    case 4:
      call::show_popup_menu(rdram);
      if (over_strategies)
        call::btl_submenu_strats_dim(rdram);
      call::btl_command_wheel_dim(rdram);
      data::battle_substate(rdram) = first + 3;
      break;
    case 5:
      call::popup_menu_free(rdram);
      if (over_strategies)
        call::btl_submenu_strats_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 6:
      if (over_strategies)
        for (const int32_t window : kStratsWindows)
          call::window_queue_update_fn(rdram, window, 2);
      if (popup.result() == PopupMenuRecord::kRefusalShown)
        break;
      if (over_strategies)
        for (const int32_t window : kStratsWindows)
          call::window_queue_update_fn(rdram, window, 9);
      data::battle_substate(rdram) = first + 1;
      break;
    default:
      break;
  }
}

// The items usable in battle (40 to 45), every one enabled.
constexpr int8_t kItemAction = 2;
constexpr int32_t kItemTargetChosen = 0x8000;

void build_items(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  int32_t n = 0;
  for (int32_t k = 0; k < kItemSlots; ++k) {
    const int16_t item = stats.items(k);
    if (item == 0)
      continue;
    const ItemRecord record = item_record(rdram, item);
    if (!(record.type_flags() & kItemTypeBattleUsable))
      continue;
    popup.icon_scripts(n) = item_icon(rdram, record.icon()).script();
    popup.entry_numbers(n) = item;
    popup.enabled(n) = 1;
    popup.name_msgs(n) = record.name_msg();
    popup.desc_msgs(n) = record.battle_desc_msg();
    ++n;
  }
  popup.initial_index() = remembered_row(battle, kItemsRow);
  popup.menu_type() = kPopupTypeItems;
  popup.entry_count() = n;
  popup.title_mode() = 0;
  popup.title_count() = 0;
  call::popup_menu_open_battle(rdram, popup);
  call::popup_menu_update(rdram);
}

void items(guest::Rdram rdram, int32_t substate) {
  BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  switch (substate) {
    case 40:
      build_items(rdram);
      data::battle_substate(rdram) = 41;
      break;
    case 41: {
      const int16_t r = popup.result();
      if (r == PopupMenuRecord::kCancelled) {
        back_to_wheel(rdram);
      } else if (r > 0 && r <= popup.entry_count()) {
        battle.menu_resume_substate() = 44;
        battle.menu_free_substate() = 45;
        battle.action_kind() = kItemAction;
        const int16_t item = static_cast<int16_t>(popup.entry_numbers(r - 1));
        battle.selected_item_id() = item;
        battle.selected_item() = item;
        battle.targeting_flags() = item_record(rdram, item).targeting_flags() | kItemTargetChosen;
        battle.attack_flags() = 0;
        battle.slot_bytes_b(kItemsRow) = static_cast<uint8_t>(r - 1);
        call::hide_popup_menu(rdram);
        call::btl_command_wheel_conceal(rdram);
        data::battle_substate(rdram) = 42;
      }
      break;
    }
    case 42:
      if (call::btl_command_wheel_update(rdram) != 0)
        call::btl_enter_state(rdram, kTargetChoiceState);
      break;
    case 43:
      if (call::btl_command_wheel_update(rdram) != 0)
        data::battle_substate(rdram) = 41;
      break;
    case 44:
      call::show_popup_menu(rdram);
      call::btl_command_wheel_dim(rdram);
      data::battle_substate(rdram) = 43;
      break;
    case 45:
      call::popup_menu_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    default:
      break;
  }
}

}  // namespace

void back_to_wheel(guest::Rdram rdram) {
  call::btl_command_wheel_reopen(rdram);
  data::battle_menu_choice_delay(rdram) = 8;
  data::battle_menu_switch_delay(rdram) = 4;
  switch_now(rdram, 2);
}

bool run_list(guest::Rdram rdram, int32_t substate) {
  for (const MovesList& list : kMovesLists)
    if (substate >= list.first && substate <= list.last) {
      moves_list(rdram, list, substate - list.first);
      return true;
    }
  if (substate >= 200 && substate <= 205)
    strategies(rdram, substate);
  else if (substate >= 30 && substate <= 36)
    partners(rdram, 30, substate - 30);
  else if (substate >= 50 && substate <= 56)
    partners(rdram, 50, substate - 50);
  else if (substate >= 40 && substate <= 45)
    items(rdram, substate);
  else
    return false;
  return true;
}

}  // namespace game::partner_menu
