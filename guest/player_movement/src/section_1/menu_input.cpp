/*
 * Turns button presses in the field into the item, partner and pause menus, and handles the button
 * that toggles the status bar. The menus are a state machine kept in guest data, with one state
 * run per call of check_input_open_menus: idle, delay, show, choose, close, and a separate wait
 * after the pause mode. Opening a menu locks the input of player and partner, and the states that
 * end it must release both. Switching between items and partners goes from the closing state
 * straight back to opening, with time still frozen and a flag that tells the later steps so.
 */
#include "player_movement/menu_input.h"
#include "data/game_data.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/partners.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/player_data.h"
#include "data/player_movement.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "guest/resident_sections.h"
#include "player_data/abilities.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_frame.h"

namespace game {

namespace {

constexpr uint32_t kStart = 0x1000, kZ = 0x2000, kR = 0x10, kCUp = 0x8, kCLeft = 0x2, kCRight = 0x1;
constexpr uint32_t kMenuFlag = 0x40;          // game flags: a field menu or the pause switch is in progress
constexpr uint32_t kItemUsedFlag = 0x200000;  // game flags: an item was used from the menu
constexpr uint32_t kMenusBlocked = 0x40000;   // game flags
constexpr int32_t kRefusalSound = 0x21D, kPauseSound = 0xC5, kShowSound = 3, kHideSound = 4;
constexpr int32_t kPauseMode = 10;
constexpr int32_t kPartnerAbilityAction = 33;
constexpr int32_t kPartnerNpcId = -4;

int32_t save_byte_0(guest::Rdram rdram) { return call::save_byte_get(rdram, 0); }
bool pickup_busy(guest::Rdram rdram) { return call::item_pickup_busy(rdram) != 0; }
void sound(guest::Rdram rdram, int32_t id) { call::sound_start(rdram, id); }
// The counterpart of the two lock calls in open_menu. It must run once for each menu that was
// opened, or the locks no longer balance.
void unlock_player_and_partner(guest::Rdram rdram) {
  call::player_end_input_lock(rdram);
  call::partner_action_unlock(rdram);
}
bool ability_in_use(guest::Rdram rdram) { return partner_action(rdram).partner_ability_active() != 0; }
bool standing(PlayerRecord player) { return player.action_state() >= 0 && player.action_state() <= 2; }

// The menu closes: the see-through effect is renewed and time runs again.
void close_menu(guest::Rdram rdram) {
  // This does not release the input locks. Each path that reaches it has already called
  // unlock_player_and_partner.
  call::player_refresh_ability_imgfx(rdram);
  player_record(rdram).flags() &= ~PlayerRecord::kMenuOpen;
  data::game_flags(rdram) &= ~kMenuFlag;
  call::set_time_freeze_mode(rdram, 0);
}

// Fills the menu of the current kind and takes the locks; an empty list opens nothing.
void open_menu(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PopupMenuRecord menu = field_menu(rdram);
  const int16_t kind = data::menu_input_kind(rdram);
  if (kind == kMenuPartners) {
    if ((player.flags() & PlayerRecord::kFlag40) != 0) {
      sound(rdram, kRefusalSound);
      // After a switch, time is still frozen and the menu flag still set from the first menu, so a
      // refusal has to close it properly. On a first opening there is nothing to undo.
      if (data::menu_input_switched(rdram) != 0)
        close_menu(rdram);
      return;
    }
    const int32_t n = call::menu_fill_partners(rdram, menu);
    // Returning here is harmless because no lock has been taken yet and the state is still idle.
    if (n == 0)
      return;
    menu.entry_count() = n;
    menu.menu_type() = 1;
    // The index counts from 0, so a menu position of 1 becomes 0.
    menu.initial_index() = partner_menu_position(rdram, player_stats(rdram).current_partner()) - 1;
  } else if (kind == kMenuItems) {
    const int32_t n = call::menu_fill_items(rdram, menu);
    if (n == 0)
      return;
    menu.menu_type() = 0;
    menu.entry_count() = n;
    menu.initial_index() = 0;
  }
  // The pause kind matches neither branch above and arrives here without filling a list; it shares
  // the locks and the delay.
  player.flags() |= PlayerRecord::kMenuOpen;
  call::player_begin_input_lock(rdram);
  call::partner_action_lock(rdram);
  data::menu_input_timer(rdram) = 3;
  data::menu_input_state(rdram) = 1;
  // Recorded after this menu's own lock was added. If the count was then 1 and something else
  // raises it to 2 during the delay, menu_input_delay sees 1 < 2 and gives up.
  data::menu_input_lock_depth(rdram) = player.input_lock_count();
}

// Partner abilities during which the partner's record holds the buttons.
bool ability_takes_buttons(guest::Rdram rdram) {
  const PartnerActionRecord partner = partner_action(rdram);
  const uint8_t id = partner.partner_ability_id();
  return partner.partner_ability_active() != 0 && (id == 7 || id == 8 || id == 9);
}

}  // namespace

namespace {

// What every state of the menu input reads: the player, the field menu and the
// buttons of this frame (the partner's while its ability takes them).
struct MenuInput {
  guest::Rdram rdram;
  PlayerRecord player;
  PopupMenuRecord menu;
  // C-left and C-right may already be masked out of these by check_input_open_menus.
  uint32_t held, pressed;
};

// 0: waiting for a button that opens a menu.
void menu_input_idle(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  if (call::menu_input_may_open(rdram, in.held, in.pressed) == 0)
    return;
  // Items are the default, C-right overrides them and Start overrides both, so Start and C-right
  // pressed together open the pause menu.
  data::menu_input_kind(rdram) = kMenuItems;
  if ((in.pressed & kCRight) != 0)
    data::menu_input_kind(rdram) = kMenuPartners;
  if ((in.pressed & kStart) != 0)
    data::menu_input_kind(rdram) = kMenuPause;
  // Must be cleared before open_menu, as a value left from an earlier switch would make a refusal
  // run close_menu for a menu that never froze time.
  data::menu_input_switched(rdram) = 0;
  open_menu(rdram);
}

// 1: the short delay before the menu shows, given up when the player may not go on.
void menu_input_delay(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  if (call::menu_input_may_continue(rdram) == 0 || pickup_busy(rdram) ||
      data::menu_input_lock_depth(rdram) < in.player.input_lock_count()) {
    // Giving up undoes what open_menu did: the menu flag of the player, both locks and the state.
    in.player.flags() &= ~PlayerRecord::kMenuOpen;
    unlock_player_and_partner(rdram);
    data::menu_input_state(rdram) = 0;
    // Only a menu reached by switching has time frozen and the game flag set at this point, so
    // only that one needs close_menu.
    if (data::menu_input_switched(rdram) != 0)
      close_menu(rdram);
    return;
  }
  data::menu_input_timer(rdram) -= 1;
  // The timer starts at 3, so the third call that passes the checks moves on to showing the menu.
  if (data::menu_input_timer(rdram) == 0) {
    data::menu_input_state(rdram) = 2;
    data::game_flags(rdram) |= kMenuFlag;
  }
}

// 2: the pause menu's mode, or the popup menu opened with time frozen.
void menu_input_show(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  if (data::menu_input_kind(rdram) == kMenuPause) {
    // The pause branch leaves before the popup and the time freeze. The timer is counted down by
    // state 10 instead.
    call::switch_game_mode(rdram, kPauseMode);
    sound(rdram, kPauseSound);
    data::menu_input_timer(rdram) = 10;
    data::menu_input_state(rdram) = 10;
    return;
  }
  call::popup_menu_open(rdram, in.menu);
  call::set_time_freeze_mode(rdram, 3);
  // Setting action 0 during a partner ability would replace the ability's own action state, so it
  // is left alone then.
  if (!ability_in_use(rdram))
    call::player_change_action(rdram, 0);
  data::menu_input_state(rdram) = 3;
}

// 3: waiting for the popup menu's result.
void menu_input_choosing(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  const int16_t result = in.menu.result();
  if (result == PopupMenuRecord::kRefusalShown || result == PopupMenuRecord::kUndecided)
    return;
  // The result is kept in guest data because it is acted on only after the 15 calls of the closing
  // state.
  data::menu_input_result(rdram) = result;
  call::hide_popup_menu(rdram);
  data::menu_input_timer(rdram) = 15;
  data::menu_input_state(rdram) = 4;
}

// 4: once the menu has gone, the switch to the other menu or the choice carried out.
void menu_input_closing(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  data::menu_input_timer(rdram) -= 1;
  if (data::menu_input_timer(rdram) != 0)
    return;
  call::popup_menu_free(rdram);
  data::menu_input_state(rdram) = 0;
  unlock_player_and_partner(rdram);
  int16_t result = data::menu_input_result(rdram);
  if (result == PopupMenuRecord::kSwitched) {
    // The fills serve as tests that both lists have entries, and they overwrite the menu record as
    // they go. open_menu therefore fills it again for the kind that is chosen.
    if (call::menu_fill_partners(rdram, in.menu) != 0 && call::menu_fill_items(rdram, in.menu) != 0) {
      data::menu_input_kind(rdram) = data::menu_input_kind(rdram) == kMenuPartners ? kMenuItems : kMenuPartners;
      data::menu_input_switched(rdram) = 1;
      open_menu(rdram);
      return;
    }
    // With only one list available the switch becomes a cancel, which also keeps the overwritten
    // entries from being read as a choice.
    result = PopupMenuRecord::kCancelled;
    data::menu_input_result(rdram) = result;
  }
  if (result != PopupMenuRecord::kCancelled) {
    // Results count from 1, so 3 reads entry 2. The number found there is a partner number for the
    // partner menu, but for items it is the inventory slot and not the item.
    const int32_t chosen = in.menu.entry_numbers(result - 1);
    if (data::menu_input_kind(rdram) == kMenuPartners) {
      call::partner_request_change(rdram, chosen);
    } else {
      call::field_use_item(rdram, chosen);
      data::game_flags(rdram) |= kItemUsedFlag;
    }
  }
  close_menu(rdram);
}

// 10: back from the pause menu.
void menu_input_after_pause(const MenuInput& in) {
  guest::Rdram rdram = in.rdram;
  data::menu_input_timer(rdram) -= 1;
  if (data::menu_input_timer(rdram) != 0)
    return;
  // Mirrors close_menu except for the time freeze, which the pause branch never set.
  call::player_refresh_ability_imgfx(rdram);
  in.player.flags() &= ~PlayerRecord::kMenuOpen;
  data::menu_input_state(rdram) = 0;
  data::game_flags(rdram) &= ~kMenuFlag;
  unlock_player_and_partner(rdram);
}

struct MenuInputState {
  int32_t state;
  void (*run)(const MenuInput&);
};
// The states are matched by number and not by position, since 10 follows 4. A state without an
// entry here would do nothing when called.
constexpr MenuInputState kMenuInputStates[] = {
    {0, menu_input_idle},     {1, menu_input_delay},   {2, menu_input_show},
    {3, menu_input_choosing}, {4, menu_input_closing}, {10, menu_input_after_pause},
};

}  // namespace

void check_input_open_menus(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  if (status.freeze_state() != 0 || (status.character_flags() & 0x1) != 0 || save_byte_0(rdram) == -128)
    return;
  const PlayerRecord player = player_record(rdram);
  const PartnerActionRecord partner = partner_action(rdram);
  // While abilities 7, 8 or 9 are active the buttons come from the partner's record, so both words
  // have to be chosen the same way.
  uint32_t held = ability_takes_buttons(rdram) ? partner.held_buttons() : player.buttons_held();
  uint32_t pressed = ability_takes_buttons(rdram) ? partner.pressed_buttons() : player.buttons_pressed();
  // From 96 on, the item and partner buttons are removed but Start is not, so the pause menu can
  // still open.
  if (save_byte_0(rdram) >= 96) {
    held &= ~(kCLeft | kCRight);
    pressed &= ~(kCLeft | kCRight);
  }
  const MenuInput in{rdram, player, field_menu(rdram), held, pressed};
  // Read once before the loop: a state that moves on has its successor run at the next call, not
  // in this one.
  const int32_t state = data::menu_input_state(rdram);
  for (const MenuInputState& entry : kMenuInputStates) {
    if (entry.state == state) {
      entry.run(in);
      return;
    }
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E6CE4, check_input_open_menus)

int32_t menu_input_may_open(guest::Rdram rdram, uint32_t held, uint32_t pressed) {
  const PlayerRecord player = player_record(rdram);
  const guest::addr_t blocker = game_status(rdram).shop();
  // These refusals are silent. Holding Z or R blocks all three menu buttons, and a press is
  // required, so holding a button down does not reopen a menu.
  if ((player.flags2() & PlayerRecord::kFlag2_100000) != 0 || (player.flags() & PlayerRecord::kFlag100) != 0 ||
      (held & (kZ | kR)) != 0 || (pressed & (kStart | kCLeft | kCRight)) == 0 ||
      (blocker != 0 && (guest::load<uint16_t>(rdram, blocker) & 0x1) != 0) ||
      (data::game_flags(rdram) & kMenusBlocked) != 0 || pickup_busy(rdram))
    return 0;
  if ((player.flags2() & PlayerRecord::kRestrictedActions) != 0) {
    sound(rdram, kRefusalSound);
    return 0;
  }
  // Without an active ability the player must be in action state 0, 1 or 2 and not action-locked.
  if (!ability_in_use(rdram))
    return (player.flags() & PlayerRecord::kActionLocked) == 0 && standing(player) ? 1 : 0;
  if (call::partner_permits_player(rdram) == 0)
    return 0;
  switch (partner_action(rdram).partner_ability_id()) {
    case 6:
      return standing(player) ? 1 : 0;
    case 9:
      if (player.action_state() != kPartnerAbilityAction)
        return 0;
      // This query has side effects: it clears the applied alpha here and plays the refusal sound
      // in other cases, so it should be called only for a real attempt to open.
      player.applied_alpha() = 0;
      return 1;
    case 8:
      if (player.action_state() != kPartnerAbilityAction)
        return 0;
      if (call::world_steed_can_dismount(rdram) == 0) {
        sound(rdram, kRefusalSound);
        return 0;
      }
      return 1;
    case 7:
      sound(rdram, kRefusalSound);
      return 0;
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E69DC, menu_input_may_open)

int32_t menu_input_may_continue(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & PlayerRecord::kFlag2_100000) != 0)
    return 0;
  if (!ability_in_use(rdram))
    return (player.flags() & PlayerRecord::kActionLocked) == 0 && standing(player) ? 1 : 0;
  if (call::partner_permits_player(rdram) == 0)
    return 0;
  // Looser than menu_input_may_open: ability 6 no longer needs a standing player, and ability 8 is
  // not asked again whether a dismount is possible. Ability 7 ends in the default refusal.
  switch (partner_action(rdram).partner_ability_id()) {
    case 6:
      return 1;
    case 9:
      return player.action_state() == kPartnerAbilityAction ? 1 : 0;
    case 8:
      if (player.action_state() == kPartnerAbilityAction)
        return 1;
      sound(rdram, kRefusalSound);
      return 0;
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E6904, menu_input_may_continue)

int32_t menu_fill_partners(guest::Rdram rdram, PopupMenuRecord menu) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t k = 0;
  for (int32_t i = 0; i < 11; ++i) {
    const int32_t p = partner_menu_order(rdram, i);
    // Partner 5 is left out even when in the party. Skipped partners do not advance k, so the
    // entries stay contiguous.
    if (p == 5 || stats.partner_in_party(p) == 0)
      continue;
    // Each partner has 16 bytes of text data, with the name at 0 and the description at 8; partner
    // 2 starts at byte 32.
    const guest::addr_t texts = data::kPartnerTexts + 16u * static_cast<uint32_t>(p);
    menu.entry_numbers(k) = p;
    menu.enabled(k) = 1;
    menu.icon_scripts(k) = data::partner_icon_scripts(rdram, p);
    menu.name_msgs(k) = guest::load<int32_t>(rdram, texts);
    menu.desc_msgs(k) = guest::load<int32_t>(rdram, texts + 8);
    menu.entry_values(k) = stats.partner_level(p);
    // The current partner is listed and counted, but disabled and with a different icon.
    if (p == stats.current_partner()) {
      menu.enabled(k) = 0;
      menu.icon_scripts(k) = data::partner_current_icon_scripts(rdram, p);
    }
    ++k;
  }
  return k;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6B78, menu_fill_partners)

int32_t menu_fill_items(guest::Rdram rdram, PopupMenuRecord menu) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t k = 0;
  for (int32_t i = 0; i < 10; ++i) {
    const int16_t item = stats.items(i);
    if (item == 0)
      continue;
    // The cast through an unsigned 16-bit value keeps the item number from being sign-extended in
    // the offset.
    const guest::addr_t record =
        data::kItemTable + kItemRecordSize * static_cast<uint32_t>(static_cast<uint16_t>(item));
    const auto icon = static_cast<uint32_t>(static_cast<uint16_t>(guest::load<int16_t>(rdram, record + 0x04)));
    const bool usable = (guest::load<uint16_t>(rdram, record + 0x18) & 0x1) != 0;
    // The slot is stored because empty slots are skipped: with slot 0 empty, entry 0 stands for
    // slot 1.
    menu.entry_numbers(k) = i;
    menu.name_msgs(k) = guest::load<int32_t>(rdram, record + 0x00);
    menu.desc_msgs(k) = guest::load<int32_t>(rdram, record + 0x14);
    menu.enabled(k) = usable ? 1 : 0;
    // Each icon has two script words, the first for a usable item and the second for one that is
    // not. Icon 3 reads offset 24 or 28. Unusable items stay in the list, disabled.
    menu.icon_scripts(k) = guest::load<uint32_t>(rdram, data::kItemIconScripts + 8 * icon + (usable ? 0 : 4));
    ++k;
  }
  return k;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6C44, menu_fill_items)

void player_refresh_ability_imgfx(guest::Rdram rdram) {
  const PartnerActionRecord partner = partner_action(rdram);
  if (partner.partner_ability_active() == 0 || partner.partner_ability_id() != 9)
    return;
  const PlayerRecord player = player_record(rdram);
  const NpcRecord npc = call::find_npc_by_id(rdram, kPartnerNpcId);
  // One alpha value goes to both the player's sprite and the partner, so the two match.
  const auto alpha = static_cast<int32_t>(player.alpha().get());
  call::player_sprite_apply_imgfx(rdram, 0, -1, 7, 0, 0, 0, alpha, 0);
  call::npc_set_imgfx_params(rdram, npc, 7, alpha, 0, 0, 0, 0);
  player.applied_alpha() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6860, player_refresh_ability_imgfx)

void check_input_status_bar(guest::Rdram rdram) {
  if (save_byte_0(rdram) >= 96)
    return;
  const PlayerRecord player = player_record(rdram);
  // In the partner ability state the press is read from the game status, while the Z and R check
  // below still uses the player's record.
  const uint32_t pressed =
      player.action_state() == kPartnerAbilityAction ? game_status(rdram).buttons_pressed(0) : player.buttons_pressed();
  if ((player.buttons_held() & (kZ | kR)) != 0 || (pressed & kCUp) == 0 || call::status_bar_can_toggle(rdram) == 0)
    return;
  // Read before the toggle, because the sound is chosen by what the bar was doing before. A busy
  // pickup mutes the sound but does not stop the toggle.
  const bool shown = call::status_bar_is_shown(rdram) != 0;
  if (shown)
    call::status_bar_hide(rdram);
  else
    call::status_bar_show_timed(rdram);
  if (!pickup_busy(rdram))
    sound(rdram, shown ? kHideSound : kShowSound);
}
GUEST_FUNCTION(guest::kSection1, 0x800E728C, check_input_status_bar)

void menu_input_reset(guest::Rdram rdram) { data::menu_input_state(rdram) = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E6B68, menu_input_reset)

}  // namespace game
