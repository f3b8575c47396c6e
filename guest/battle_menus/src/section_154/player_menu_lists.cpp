// Battle state 13's lists: the jump, hammer and item-command lists and the star powers
// through the moves submenu, the item popups (after the list, without it, and for further
// item uses), the strategies and the partner popup; each builds and opens, takes input,
// conceals while the action is confirmed, shows again when the target choice is
// cancelled and frees its menus when the action goes ahead.

#include "battle_actors/battle_utilities.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_menu_states.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/menu_availability.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/strategies_submenu.h"
#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/battle_menus.h"
#include "data/player_movement.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "guest/data.h"
#include "moves_cost_discount.h"
#include "partner_popup_entries.h"
#include "player_menu_steps.h"

namespace game {

namespace player_menu {

// Runs the menus that open once a command is taken from the wheel, with the battle sub-state
// number saying which step comes next. run_list hands the number to the family that owns it, and a
// family fills and opens its menu, waits for a choice, conceals the menus and then commits the
// action to the battle record. With the choice it stores menu_resume_substate, the number that
// shows the menus again, and menu_free_substate, the number that frees them. The popup, the
// submenu data and the battle record are shared by the families, so each opening refills what it
// uses.
constexpr int32_t kErrorOther = 84;
// Numbers in the move table. 53 and 54 come from the item-command list and set how many uses the
// popup title shows; 52 is written when an item is chosen with no list before it.
constexpr int32_t kDoubleItemMove = 53, kTripleItemMove = 54, kItemMove = 52;
constexpr int32_t kChangeMemberMove = 55, kGuardMove = 49, kRunAwayMove = 57;
// Joined to the item's own targeting flags when the choice is committed; build_item_popup counts
// targets without it.
constexpr uint32_t kItemTargetChosen = 0x8000;
constexpr uint32_t kRunAwayAllowed = 0x20;                                  // flags 2
constexpr uint32_t kPartnerLost = 0x4000000;                                // flags 1, cleared by defending
GUEST_DATA(kBattleMenuSection, 0x802AAFE0, kStarPowerIcons, guest::addr_t)  // two words by move
// The strategies list's running away: its icon, the one it shows while the battle lets
// nobody run, and its name.
GUEST_DATA(kBattleMenuSection, 0x802AB488, kRunAwayIcon, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB48C, kRunAwayGreyedIcon, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB49C, kRunAwayName, guest::addr_t)
constexpr guest::addr_t kPartnerMenuRows = data::kPartnerMenuPositions;  // 16 bytes by partner

// open_moves_list reads the remembered row through this and moves_list writes it, so both must
// pass the same kind. A kind other than jump or hammer shares the item list's row.
Remembered row_of(int8_t kind) {
  return kind == menu_command::kJump ? kJumpRow : kind == menu_command::kHammer ? kHammerRow : kItemListRow;
}

}  // namespace player_menu

// Copies the battle record's move list into the submenu's entries, opens it and leaves sub-state 2
// to read the input. The list arrays and move_count must be filled beforehand, and `kind` here
// picks just the remembered row to start on.
void player_menu::open_moves_list(guest::Rdram rdram, int8_t kind) {
  const BattleRecord battle = battle_record(rdram);
  const int8_t initial = remembered(battle, row_of(kind));
  const BattleActor player = player_actor(rdram);
  const int32_t count = battle.move_count();
  for (int32_t i = 0; i < count; ++i) {
    const MoveRecord move = move_table(rdram, battle.move_ids(i));
    const ItemIconRecord icon = item_icon(rdram, item_record(rdram, battle.move_badges(i)).icon());
    data::moves_entry_error_flag(rdram, i) = 0;
    // Negative usabilities carry a reason: -1 and -2 become the "not now" error, -3 becomes error
    // 84. Each is stored back as 0, because the icon and the enabled field below read move_states
    // and expect plain 0 for unusable.
    const int8_t usability = battle.move_states(i);
    if (usability == -1 || usability == -2) {
      battle.move_states(i) = 0;
      data::moves_entry_error_flag(rdram, i) = kErrorNotNow;
    } else if (usability == -3) {
      battle.move_states(i) = 0;
      data::moves_entry_error_flag(rdram, i) = kErrorOther;
    }
    data::moves_entry_icon_script(rdram, i) = battle.move_states(i) == 0 ? icon.greyed_script() : icon.script();
    data::moves_entry_cost(rdram, i) = move.fp_cost();
    // The sort group is the same for the whole list, which leaves the BP cost as the key that
    // tells entries apart.
    data::moves_entry_sort_group(rdram, i) = 0;
    data::moves_entry_sort_key(rdram, i) = move.bp_cost();
    fill_moves_cost_discount(rdram, player, i);
    // Keeps the entry's place in the battle record's list. moves_list reads it back to find the
    // move, so the choice stays right even when the entries are shown in another order than they
    // were filled.
    data::moves_entry_move_index(rdram, i) = i;
    data::moves_entry_enabled(rdram, i) = battle.move_states(i);
    data::moves_entry_name_msg(rdram, i) = static_cast<int32_t>(move.name_msg());
    data::moves_entry_desc_msg(rdram, i) = static_cast<int32_t>(move.battle_desc_msg());
  }
  // Style, starting row and count have to be in place before the submenu opens. open_star_powers
  // uses the same fields with style 1.
  data::moves_menu_style(rdram) = 0;
  data::moves_menu_initial_row(rdram) = initial;
  data::moves_menu_count(rdram) = count;
  call::btl_submenu_moves_open(rdram);
  go_to(rdram, 2);
}

namespace player_menu {

// The moves list of the jump, hammer and item-command lists (sub-states 2 to 7).
void moves_list(guest::Rdram rdram, int32_t substate) {
  // Path of a choice: 2 reads the list, 3 waits with the menus concealed, and 4 brings them back
  // after a cancel before 2 reads input again. 5 and 6 are the resume and free steps handed to the
  // next battle state, and 7 waits while a message is shown.
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const int8_t kind = battle.celebration_choice();
  switch (substate) {
    case 2: {
      const int32_t r = call::btl_submenu_moves_update(rdram);
      if (r == kMenuMessageShown) {
        go_to(rdram, 7);
      } else if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r != kMenuBusy) {
        // The result counts from 1, so result 3 reads entry 2. That entry's move index then leads
        // to the move in the battle record's list.
        battle.menu_move_index() = static_cast<int8_t>(data::moves_entry_move_index(rdram, r - 1));
        battle.selected_move() = battle.move_ids(battle.menu_move_index());
        remember(battle, row_of(kind), static_cast<uint8_t>(data::moves_menu_result_row(rdram)));
        if (kind == menu_command::kItems) {
          // The item-command list is not concealed here, since the item popup opens with the list
          // still up. selected_move, set above, tells sub-state 20 how many uses to offer.
          go_to_twice(rdram, 20);
        } else {
          call::btl_submenu_moves_conceal(rdram);
          call::btl_command_wheel_conceal(rdram);
          go_to(rdram, 3);
        }
      }
      break;
    }
    case 3: {
      const int32_t r = call::btl_submenu_moves_update(rdram);
      // Cancel counts just while the submenu reports 0. It is tested before the wheel's update, so
      // a cancelled frame skips that update and cannot commit the move.
      if (cancel_pressed(rdram) && r == 0) {
        call::btl_submenu_moves_reshow(rdram);
        call::btl_command_wheel_dim(rdram);
        go_to(rdram, 4);
      } else if (call::btl_command_wheel_update(rdram) != 0) {
        // Set before the battle state changes: 5 shows the menus again and 6 frees them, whichever
        // way the next state ends.
        battle.menu_resume_substate() = 5;
        battle.menu_free_substate() = 6;
        battle.selected_move() = battle.move_ids(battle.menu_move_index());
        battle.targeting_flags() = move_table(rdram, battle.selected_move()).targeting_flags();
        if (kind == menu_command::kHammer || kind == menu_command::kJump) {
          battle.action_kind() = kind;
          // For jumps and hammers selected_item holds the level of the boots or hammer instead of
          // an item.
          battle.selected_item() = kind == menu_command::kJump ? stats.boots_level() : stats.hammer_level();
          enter_state(rdram, 17);
        } else if (kind == 4) {
          // This kind goes to state 25 and not to the target choice in state 17, so the menus are
          // freed here through the free sub-state before the state changes.
          go_to_now(rdram, battle.menu_free_substate());
          battle.action_kind() = 4;
          enter_state(rdram, 25);
        }
      }
      break;
    }
    case 4:
      // The submenu is updated on each frame of the return, while the wheel's nonzero answer
      // decides when the list reads input again.
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        go_to(rdram, 2);
      break;
    case 5:
      // Same steps as a cancel in sub-state 3, reached when the action was already handed on and
      // then taken back.
      call::btl_submenu_moves_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      go_to(rdram, 4);
      break;
    case 6:
      call::btl_submenu_moves_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 7:
      // The submenu keeps being updated while its message is up; as soon as it reports anything
      // else, the list reads input again.
      if (call::btl_submenu_moves_update(rdram) != kMenuMessageShown)
        go_to(rdram, 2);
      break;
    default:
      break;
  }
}

// The popup of the player's items usable in battle; the number of entries.
int32_t build_item_popup(guest::Rdram rdram) {
  // Leaves action_kind, selected_item and targeting_flags set to the last usable item looked at,
  // so a caller can't rely on earlier values in them; commit_item writes them anew.
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const BattleActor player = player_actor(rdram);
  int32_t count = 0;
  for (int32_t i = 0; i < kItemSlots; ++i) {
    const int16_t item = stats.items(i);
    // Empty slots and items without the battle flag are skipped without using up an entry, so an
    // entry's number is not its slot number. With slots holding A, nothing, B, item B becomes
    // entry 1.
    if (item == 0)
      continue;
    const ItemRecord record = item_record(rdram, item);
    if (!(record.type_flags() & kItemTypeBattleUsable))
      continue;
    // The target list is built for the action pending in the battle record, so each item is made
    // the pending action before its targets are counted.
    battle.action_kind() = menu_command::kItems;
    battle.selected_item() = item;
    battle.targeting_flags() = record.targeting_flags();
    call::build_target_list_current(rdram, player);
    const ItemIconRecord icon = item_icon(rdram, record.icon());
    popup.icon_scripts(count) = icon.script();
    popup.enabled(count) = 1;
    popup.entry_numbers(count) = item;
    popup.name_msgs(count) = record.name_msg();
    popup.desc_msgs(count) = record.battle_desc_msg();
    // An item with no target stays in the popup, disabled and with its greyed icon. It still
    // counts, so a nonzero return does not mean that an item can be chosen.
    if (player.target_count() == 0) {
      popup.enabled(count) = 0;
      popup.icon_scripts(count) = icon.greyed_script();
    }
    ++count;
  }
  return count;
}

void open_item_popup(guest::Rdram rdram, int32_t count) {
  // Sets the starting row and the count and then opens the popup. The menu type and the title
  // fields must be set by the caller beforehand, as sub-states 20, 40 and 70 do.
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  popup.initial_index() = remembered(battle_record(rdram), kItemPopupRow);
  popup.entry_count() = count;
  call::popup_menu_open_battle(rdram, popup);
}

// The chosen item as the committed action; the item record's targets chosen one by one.
void commit_item(guest::Rdram rdram) {
  // Needs a result of 1 or more; the callers have already dealt with 0 and with the cancelled
  // value. selected_move is left alone, so it keeps the item command or is set by the caller.
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const int16_t result = popup.result();
  // Entry numbers hold item ids. Result 2 reads entry 1, and 1 is also the row remembered for the
  // next opening.
  const int16_t item = static_cast<int16_t>(popup.entry_numbers(result - 1));
  battle.action_kind() = menu_command::kItems;
  battle.selected_item_id() = item;
  battle.selected_item() = item;
  battle.targeting_flags() = item_record(rdram, item).targeting_flags() | static_cast<int32_t>(kItemTargetChosen);
  battle.attack_flags() = 0;
  remember(battle, kItemPopupRow, static_cast<uint8_t>(result) - 1);
}

void item_uses_variant(guest::Rdram rdram) {
  // refuse_statuses serves here as the number of item uses: sub-state 20 puts 2 or 3 in it, and
  // the title shows that number in mode 1 or 2. Other moves get no title count.
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  popup.title_mode() = 0;
  popup.title_count() = 0;
  if (battle.selected_move() == kDoubleItemMove) {
    popup.title_mode() = 1;
    popup.title_count() = battle.refuse_statuses();
  } else if (battle.selected_move() == kTripleItemMove) {
    popup.title_mode() = 2;
    popup.title_count() = battle.refuse_statuses();
  }
}

// The item popup after the item-command list (20 to 25).
void item_popup_after_list(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  switch (substate) {
    case 20: {
      // Must come before item_uses_variant, which copies this number into the popup title. A move
      // other than 53 or 54 leaves it as it was.
      if (battle.selected_move() == kDoubleItemMove)
        battle.refuse_statuses() = 2;
      if (battle.selected_move() == kTripleItemMove)
        battle.refuse_statuses() = 3;
      const int32_t count = build_item_popup(rdram);
      item_uses_variant(rdram);
      popup.menu_type() = kPopupTypeItems;
      open_item_popup(rdram, count);
      // The popup gets one update in the frame it opens, before sub-state 21 looks at its result.
      call::popup_menu_update(rdram);
      go_to(rdram, 21);
      break;
    }
    case 21: {
      const int16_t r = popup.result();
      if (r == 0)
        break;
      if (r == PopupMenuRecord::kCancelled) {
        // The list is still up behind the popup, so it is reactivated and not opened again. The
        // move and the number of uses are cleared because the list will choose them afresh.
        call::btl_submenu_moves_reactivate(rdram);
        battle.selected_move() = 0;
        battle.refuse_statuses() = 0;
        go_to_twice(rdram, 2);
        break;
      }
      // 24 shows the popup, list and wheel again; 25 frees all three.
      battle.menu_resume_substate() = 24;
      battle.menu_free_substate() = 25;
      // The item is read from the popup's result, so this comes before the popup is hidden.
      commit_item(rdram);
      call::hide_popup_menu(rdram);
      call::btl_submenu_moves_conceal(rdram);
      call::btl_command_wheel_conceal(rdram);
      go_to(rdram, 22);
      break;
    }
    case 22:
      if (cancel_pressed(rdram) && popup.result() == 0) {
        call::show_popup_menu(rdram);
        call::btl_submenu_moves_dim(rdram);
        call::btl_command_wheel_dim(rdram);
        battle.selected_move() = 0;
        go_to(rdram, 23);
        break;
      }
      // Both menus are updated while they are concealed, and the wheel's nonzero answer starts the
      // target choice in state 17.
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        enter_state(rdram, 17);
      break;
    case 23:
      call::btl_submenu_moves_update(rdram);
      // Until the wheel answers, the popup's result is not read; sub-state 21 then takes the
      // choice again.
      if (call::btl_command_wheel_update(rdram) != 0)
        go_to(rdram, 21);
      break;
    case 24:
      // The popup, still filled from before, is shown again with the list and wheel dimmed behind
      // it, and 23 waits for the wheel.
      call::show_popup_menu(rdram);
      call::btl_submenu_moves_dim(rdram);
      call::btl_command_wheel_dim(rdram);
      call::btl_submenu_moves_update(rdram);
      go_to(rdram, 23);
      break;
    case 25:
      // Three menus were opened on this path, so three are freed; moves_list's sub-state 6 frees
      // just the list and the wheel.
      call::popup_menu_free(rdram);
      call::btl_submenu_moves_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    default:
      break;
  }
}

// The item popup without the item-command list (40 to 45).
void item_popup_alone(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  switch (substate) {
    case 40: {
      // Follows the same pattern as 20 to 25, with no submenu behind the popup: showing,
      // concealing and freeing involve the popup and the wheel alone.
      const int32_t count = build_item_popup(rdram);
      popup.title_mode() = 0;
      popup.title_count() = 0;
      popup.menu_type() = kPopupTypeItems;
      open_item_popup(rdram, count);
      go_to(rdram, 41);
      break;
    }
    case 41: {
      const int16_t r = popup.result();
      if (r == 0)
        break;
      if (r == PopupMenuRecord::kCancelled) {
        // There is no list to fall back to, so a cancel leads straight to the wheel.
        back_to_wheel(rdram);
        break;
      }
      battle.menu_resume_substate() = 44;
      battle.menu_free_substate() = 45;
      commit_item(rdram);
      // No list supplied a move on this path, and commit_item does not set one, so the plain item
      // move is written here.
      battle.selected_move() = kItemMove;
      call::hide_popup_menu(rdram);
      call::btl_command_wheel_conceal(rdram);
      go_to(rdram, 42);
      break;
    }
    case 42:
      // On a cancel the wheel is not updated in that frame, so one frame can't both bring the
      // popup back and start the target choice.
      if (cancel_pressed(rdram) && popup.result() == 0) {
        call::show_popup_menu(rdram);
        call::btl_command_wheel_dim(rdram);
        go_to(rdram, 43);
      } else if (call::btl_command_wheel_update(rdram) != 0) {
        enter_state(rdram, 17);
      }
      break;
    case 43:
      if (call::btl_command_wheel_update(rdram) != 0)
        go_to(rdram, 41);
      break;
    case 44:
      call::show_popup_menu(rdram);
      call::btl_command_wheel_dim(rdram);
      go_to(rdram, 43);
      break;
    case 45:
      call::popup_menu_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    default:
      break;
  }
}

// Further item uses after the double or triple item move (70 to 75).
void further_item_uses(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  switch (substate) {
    case 70: {
      // Both early ways out, a player who may not act and no usable item at all, set
      // refuse_statuses to 1 and go to state 22 before a popup is opened.
      if (call::btl_menu_player_may_act(rdram) == 0) {
        battle.refuse_statuses() = 1;
        enter_state(rdram, 22);
        break;
      }
      const int32_t count = build_item_popup(rdram);
      if (count == 0) {
        battle.refuse_statuses() = 1;
        enter_state(rdram, 22);
        break;
      }
      popup.menu_type() = kPopupTypeItems;
      // Cleared first, because the popup record is shared and may still hold the title of an
      // earlier opening.
      popup.title_mode() = 0;
      popup.title_count() = 0;
      if (battle.selected_move() == kDoubleItemMove) {
        // The double move replaces the type with 100, while the triple move adds 200 to the items
        // type. The two tests can't both hold, so the 200 is added to kPopupTypeItems and not to
        // 100.
        popup.menu_type() = 100;
        popup.title_mode() = 1;
        popup.title_count() = battle.refuse_statuses();
      }
      if (battle.selected_move() == kTripleItemMove) {
        popup.title_mode() = 2;
        popup.menu_type() = popup.menu_type() + 200;
        popup.title_count() = battle.refuse_statuses();
      }
      open_item_popup(rdram, count);
      go_to(rdram, 71);
      break;
    }
    case 71: {
      const int16_t r = popup.result();
      if (r == 0)
        break;
      if (r == PopupMenuRecord::kCancelled) {
        // Declining a further use ends in the same way as having nothing to use.
        battle.refuse_statuses() = 1;
        enter_state(rdram, 22);
        break;
      }
      battle.menu_resume_substate() = 74;
      battle.menu_free_substate() = 75;
      commit_item(rdram);
      call::hide_popup_menu(rdram);
      // No wheel is open on this path whose answer could time the change, so a countdown does it.
      data::battle_menu_choice_delay(rdram) = 5;
      go_to(rdram, 72);
      break;
    }
    case 72:
    case 73:
      // With the count at 5, five visits lower it to 0 and the sixth moves on: 72 to the target
      // choice, 73 back to the popup's input.
      if (data::battle_menu_choice_delay(rdram) != 0) {
        data::battle_menu_choice_delay(rdram) -= 1;
        break;
      }
      if (substate == 72)
        enter_state(rdram, 17);
      else
        go_to(rdram, 71);
      break;
    case 74:
      // Taken when the target choice is cancelled. The popup is shown at once, but its result is
      // read again only after the countdown in 73.
      call::show_popup_menu(rdram);
      data::battle_menu_choice_delay(rdram) = 5;
      go_to(rdram, 73);
      break;
    case 75:
      call::popup_menu_free(rdram);
      break;
    default:
      break;
  }
}

// The star powers' list: each with its icon, cost and whether it can be used now.
void open_star_powers(guest::Rdram rdram) {
  // Works like open_moves_list, but the usability is adjusted in a local value, and the battle
  // record's move_states keep what the list builder wrote.
  const BattleRecord battle = battle_record(rdram);
  const int32_t count = battle.move_count();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t m = battle.move_ids(i);
    const MoveRecord move = move_table(rdram, m);
    data::moves_entry_error_flag(rdram, i) = 0;
    int32_t u = battle.move_states(i);
    if (u == -1 || u == -2) {
      u = 0;
      data::moves_entry_error_flag(rdram, i) = kErrorNotNow;
    }
    // Bit i of the control word allows row i of this list, not move i: row 0 needs bit 0 and row 3
    // needs 0x8. A cleared bit overrides a usability of 1.
    if (!(battle.control_word() & (1 << i))) {
      u = 0;
      data::moves_entry_error_flag(rdram, i) = kErrorNotNow;
    }
    // Each move has a pair of words, the normal icon and then the greyed one. Move 120 starts at
    // 960, and its greyed icon is at 964.
    const guest::addr_t icons = data::kStarPowerIcons + 8 * static_cast<guest::addr_t>(m);
    data::moves_entry_icon_script(rdram, i) = word_at(rdram, u == 0 ? icons + 4 : icons);
    data::moves_entry_cost(rdram, i) = move.fp_cost();
    data::moves_entry_sort_group(rdram, i) = 0;
    data::moves_entry_move_index(rdram, i) = i;
    data::moves_entry_sort_key(rdram, i) = move.bp_cost();
    data::moves_entry_enabled(rdram, i) = u;
    data::moves_entry_name_msg(rdram, i) = static_cast<int32_t>(move.name_msg());
    // Star powers get no discount. Both fields are cleared because the entries are shared with the
    // jump, hammer and item-command lists, whose opening fills in discounts.
    data::moves_entry_cost_discount(rdram, i) = 0;
    data::moves_row_cost_kind(rdram, i) = 0;
    data::moves_entry_desc_msg(rdram, i) = static_cast<int32_t>(move.battle_desc_msg());
  }
  data::moves_menu_initial_row(rdram) = remembered(battle, kStarPowerRow);
  data::moves_menu_style(rdram) = 1;
  data::moves_menu_count(rdram) = count;
  call::btl_submenu_moves_open(rdram);
  go_to(rdram, 61);
}

// A star power chosen: back to the list on cancel, on to its targets from the wheel.
void take_star_power(guest::Rdram rdram) {
  // The move is looked up from menu_move_index here and not when the row was picked, so a cancel
  // leaves selected_move untouched.
  const BattleRecord battle = battle_record(rdram);
  const int32_t r = call::btl_submenu_moves_update(rdram);
  if (cancel_pressed(rdram) && r == 0) {
    call::btl_submenu_moves_reshow(rdram);
    call::btl_command_wheel_dim(rdram);
    go_to(rdram, 63);
  } else if (call::btl_command_wheel_update(rdram) != 0) {
    battle.menu_resume_substate() = 64;
    battle.menu_free_substate() = 65;
    battle.action_kind() = menu_command::kStarPowers;
    battle.selected_move() = battle.move_ids(battle.menu_move_index());
    battle.selected_item() = battle.menu_move_index();
    battle.targeting_flags() = move_table(rdram, battle.selected_move()).targeting_flags();
    // selected_item is the row in the list. With seven bars, rows 1 to 7 are the ordinary powers
    // and row 8 is the special one; when cleared_292 is 2 that row is passed on as 9, which keeps
    // the second special power apart from the first.
    if (player_stats(rdram).cleared_292() == 2 && battle.selected_item() == 8)
      battle.selected_item() = 9;
    enter_state(rdram, 17);
  }
}

// The star powers (60 to 66).
void star_powers(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  switch (substate) {
    case 60:
      open_star_powers(rdram);
      break;
    case 61: {
      const int32_t r = call::btl_submenu_moves_update(rdram);
      if (r == kMenuMessageShown) {
        go_to(rdram, 66);
      } else if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r != kMenuBusy) {
        // Stores the place in the list for take_star_power, which turns it into a move once the
        // wheel has answered.
        battle.menu_move_index() = static_cast<int8_t>(data::moves_entry_move_index(rdram, r - 1));
        remember(battle, kStarPowerRow, static_cast<uint8_t>(data::moves_menu_result_row(rdram)));
        call::btl_submenu_moves_conceal(rdram);
        call::btl_command_wheel_conceal(rdram);
        go_to(rdram, 62);
      }
      break;
    }
    case 62:
      take_star_power(rdram);
      break;
    case 63:
      call::btl_submenu_moves_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        go_to(rdram, 61);
      break;
    case 64:
      // Resume step for a cancelled target choice; 63 waits for the wheel and 61 then reads the
      // list again.
      call::btl_submenu_moves_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      go_to(rdram, 63);
      break;
    case 65:
      call::btl_submenu_moves_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 66:
      if (call::btl_submenu_moves_update(rdram) != kMenuMessageShown)
        go_to(rdram, 61);
      break;
    default:
      break;
  }
}

// The strategies' list: a change of members, the end of the turn and running away.
void open_strategies(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t partner = player_stats(rdram).current_partner();
  // Runs before change_partner_state is read below, which decides whether and how the change of
  // members is listed.
  call::btl_compute_partner_swap_state(rdram);
  int32_t n = 0;
  // Writes entry n and marks it enabled without moving n on, so the caller can still grey the same
  // entry before it steps to the next.
  const auto entry = [&](int32_t kind, uint32_t icon, uint32_t name, uint32_t desc) {
    data::strats_entry_kind(rdram, n) = kind;
    data::strats_entry_icon_script(rdram, n) = icon;
    data::strats_entry_name_msg(rdram, n) = static_cast<int32_t>(name);
    data::strats_entry_desc_msg(rdram, n) = desc;
    data::strats_entry_enabled(rdram, n) = 1;
  };
  const guest::addr_t by_partner = 4 * static_cast<guest::addr_t>(partner);
  // A negative state leaves the entry out, 0 lists it greyed with error kind 0, and a positive one
  // lists it enabled. The list therefore has two or three entries, and the end of the turn is row
  // 0 or row 1.
  if (battle.change_partner_state() >= 0) {
    entry(menu_command::kChangeMember, word_at(rdram, data::kPartnerIcons + by_partner),
          word_at(rdram, data::kChangeName), kStrategyChangeDesc);
    if (battle.change_partner_state() <= 0) {
      data::strats_entry_icon_script(rdram, n) = word_at(rdram, data::kPartnerGreyedIcons + by_partner);
      data::strats_entry_enabled(rdram, n) = 0;
      data::strats_entry_error_kind(rdram, n) = 0;
    }
    ++n;
  }
  entry(menu_command::kEndTurn, word_at(rdram, data::kEndTurnIcon), word_at(rdram, data::kEndTurnName),
        kStrategyEndTurnDesc);
  ++n;
  entry(menu_command::kRunAway, word_at(rdram, data::kRunAwayIcon), word_at(rdram, data::kRunAwayName),
        kStrategyRunAwayDesc);
  // Running away stays in the list when the flag is clear, but greyed and with error kind 1, so
  // the player can still select it and be told why.
  if (!(battle.flags2() & kRunAwayAllowed)) {
    data::strats_entry_icon_script(rdram, n) = word_at(rdram, data::kRunAwayGreyedIcon);
    data::strats_entry_enabled(rdram, n) = 0;
    data::strats_entry_error_kind(rdram, n) = 1;
  }
  ++n;
  data::strats_menu_initial_row(rdram) = remembered(battle, kStrategiesRow);
  data::strats_menu_count(rdram) = n;
  call::btl_submenu_strats_open(rdram);
  go_to(rdram, 201);
}

// A strategy chosen: back to the list on cancel, carried out from the wheel.
void take_strategy(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t r = call::btl_submenu_strats_update(rdram);
  if (cancel_pressed(rdram) && r == 0) {
    call::btl_submenu_strats_reshow(rdram);
    call::btl_command_wheel_dim(rdram);
    go_to(rdram, 203);
    return;
  }
  // Nothing is committed until the wheel answers, so a cancel remains possible on each frame
  // before that.
  if (call::btl_command_wheel_update(rdram) == 0)
    return;
  battle.menu_resume_substate() = 204;
  battle.menu_free_substate() = 205;
  switch (battle.celebration_choice()) {
    case menu_command::kGuard:
      // These strategies skip the target choice, so the free sub-state is entered first and the
      // battle state is changed after it.
      go_to_now(rdram, 205);
      battle.selected_move() = kGuardMove;
      battle.action_kind() = menu_command::kGuard;
      enter_state(rdram, 25);
      break;
    case menu_command::kEndTurn:
      // Ending the turn also resets room_set_byte, which the wheel reads for the player's pose and
      // for whether the switch button works.
      battle.room_set_byte() = 0;
      battle.flags1() &= ~kPartnerLost;
      go_to_now(rdram, battle.menu_free_substate());
      enter_state(rdram, 22);
      break;
    case menu_command::kSwitchTurn:
      go_to_now(rdram, 205);
      enter_state(rdram, 11);
      break;
    case menu_command::kRunAway:
      go_to_now(rdram, 205);
      battle.action_kind() = menu_command::kRunAway;
      battle.selected_move() = kRunAwayMove;
      enter_state(rdram, 24);
      break;
    default:
      break;
  }
}

// The strategies (200 to 207).
void strategies(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  switch (substate) {
    case 200:
      open_strategies(rdram);
      break;
    case 201: {
      const int32_t r = call::btl_submenu_strats_update(rdram);
      if (r == kMenuMessageShown) {
        go_to(rdram, 207);
      } else if (r == kMenuCancelled) {
        back_to_wheel(rdram);
      } else if (r != kMenuBusy) {
        remember(battle, kStrategiesRow, r - 1);
        // Replaces the wheel's choice with the strategy's kind, which take_strategy switches on
        // later. The kind is cut to its low byte and then read as signed, the form the menu
        // command constants are compared in.
        battle.celebration_choice() = static_cast<int8_t>(static_cast<uint8_t>(data::strats_entry_kind(rdram, r - 1)));
        if (battle.celebration_choice() == menu_command::kChangeMember) {
          // The strategies list stays up behind the partner popup, so a cancel there can
          // reactivate it without a rebuild.
          go_to_twice(rdram, 30);
        } else {
          call::btl_submenu_strats_conceal(rdram);
          call::btl_command_wheel_conceal(rdram);
          go_to(rdram, 202);
        }
      }
      break;
    }
    case 202:
      take_strategy(rdram);
      break;
    case 203:
      // The wheel takes input again while the list stays up.
      call::btl_submenu_strats_update(rdram);
      wheel_takes_input_again(rdram);
      break;
    case 204:
      call::btl_submenu_strats_reshow(rdram);
      call::btl_command_wheel_dim(rdram);
      go_to(rdram, 203);
      break;
    case 205:
      call::btl_submenu_strats_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 207:
      // While a refusal message is shown the list is just updated; 201 reads choices again once it
      // has gone.
      if (call::btl_submenu_strats_update(rdram) != kMenuMessageShown)
        go_to(rdram, 201);
      break;
    default:
      break;
  }
}

// A partner chosen from the popup (the change then waits for the wheel), a refusal
// shown, or the popup cancelled back to the strategies.
void take_popup_partner(guest::Rdram rdram) {
  // The two special results are tested before the general nonzero case, since there the result is
  // used as a row number.
  const BattleRecord battle = battle_record(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  const int16_t r = popup.result();
  if (r == PopupMenuRecord::kRefusalShown) {
    go_to(rdram, 36);
  } else if (r == PopupMenuRecord::kCancelled) {
    call::btl_submenu_strats_reactivate(rdram);
    go_to_twice(rdram, 201);
  } else if (r != 0) {
    battle.menu_resume_substate() = 34;
    battle.menu_free_substate() = 35;
    // Entry numbers hold partner ids, because fill_entries skips partners who are not in the party
    // and rows don't match ids.
    const uint8_t p = static_cast<uint8_t>(popup.entry_numbers(r - 1));
    battle.action_kind() = menu_command::kChangeMember;
    battle.selected_move() = kChangeMemberMove;
    battle.targeting_flags() = 2;
    // The partner goes into both fields. The popup row, result minus one, is remembered
    // separately.
    battle.new_partner() = p;
    battle.selected_item() = p;
    remember(battle, kPartnerPopupRow, r - 1);
    call::hide_popup_menu(rdram);
    call::btl_submenu_strats_conceal(rdram);
    call::btl_command_wheel_conceal(rdram);
    go_to(rdram, 32);
  }
}

// The partner popup of the change of members (30 to 36).
void partner_popup(guest::Rdram rdram, int32_t substate) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const PopupMenuRecord popup = btl_menu_popup(rdram);
  switch (substate) {
    case 30: {
      const int32_t n = partner_popup::fill_entries(rdram, popup);
      const int32_t current = stats.current_partner();
      remembered(battle, kPartnerPopupRow);
      popup.menu_type() = kPopupTypePartners;
      popup.entry_count() = n;
      // The starting row comes from the table's row for the current partner, 16 bytes each,
      // counted from 1. Partner 3 reads at offset 48, and a value of 4 there opens the popup on
      // index 3.
      popup.initial_index() =
          static_cast<int32_t>(word_at(rdram, kPartnerMenuRows + 16 * static_cast<guest::addr_t>(current))) - 1;
      popup.title_mode() = 0;
      popup.title_count() = 0;
      call::popup_menu_open_battle(rdram, popup);
      go_to(rdram, 31);
      break;
    }
    case 31:
      take_popup_partner(rdram);
      break;
    case 32:
      if (cancel_pressed(rdram) && popup.result() == 0) {
        call::show_popup_menu(rdram);
        call::btl_submenu_strats_dim(rdram);
        call::btl_command_wheel_dim(rdram);
        go_to(rdram, 33);
        break;
      }
      call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0) {
        // The change of partner needs no target choice, so popup, list and wheel are freed through
        // sub-state 35 before state 29 begins.
        go_to_now(rdram, battle.menu_free_substate());
        enter_state(rdram, 29);
      }
      break;
    case 33:
      call::btl_submenu_strats_update(rdram);
      if (call::btl_command_wheel_update(rdram) != 0)
        go_to(rdram, 31);
      break;
    case 34:
      // Mirrors a cancel in sub-state 32, with the popup in front and the list and wheel dimmed
      // behind it.
      call::show_popup_menu(rdram);
      call::btl_submenu_strats_dim(rdram);
      call::btl_command_wheel_dim(rdram);
      go_to(rdram, 33);
      break;
    case 35:
      call::popup_menu_free(rdram);
      call::btl_submenu_strats_free(rdram);
      call::btl_command_wheel_free(rdram);
      break;
    case 36:
      // Windows 6 and 7 are set with 2 on each frame of the refusal. In the frame its result
      // changes they are then set with 9, and the popup's input is read again from 31.
      call::window_queue_update_fn(rdram, 6, 2);
      call::window_queue_update_fn(rdram, 7, 2);
      if (popup.result() == PopupMenuRecord::kRefusalShown)
        break;
      call::window_queue_update_fn(rdram, 6, 9);
      call::window_queue_update_fn(rdram, 7, 9);
      go_to(rdram, 31);
      break;
    default:
      break;
  }
}

// The ranges don't overlap, so the order of the tests does not matter. A number inside a range
// that its family has no step for, such as 206, still returns true and does nothing.
bool run_list(guest::Rdram rdram, int32_t substate) {
  if (substate >= 2 && substate <= 7)
    moves_list(rdram, substate);
  else if (substate >= 20 && substate <= 25)
    item_popup_after_list(rdram, substate);
  else if (substate >= 40 && substate <= 45)
    item_popup_alone(rdram, substate);
  else if (substate >= 30 && substate <= 36)
    partner_popup(rdram, substate);
  else if (substate >= 60 && substate <= 66)
    star_powers(rdram, substate);
  else if (substate >= 70 && substate <= 75)
    further_item_uses(rdram, substate);
  else if (substate >= 200 && substate <= 207)
    strategies(rdram, substate);
  else
    return false;
  return true;
}

}  // namespace player_menu

}  // namespace game
