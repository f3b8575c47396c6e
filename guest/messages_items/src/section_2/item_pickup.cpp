// The pickup sequence of a collected real item (spawn kind 28): the player holds it up,
// its name and description show in windows 12 and 19 and it goes into the inventory; a
// full list opens a menu that picks the item to throw back into the world, told in a
// second window; the first item of some kinds is followed by a one-time message.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "game_data/ui_windows.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

// Bits of item_type_flags. They are tested one by one, so an item may carry several: store_item
// visits a list for each matching bit, while the pickup sound goes by the first match, badge
// before key.
constexpr uint16_t kTypeListItem = 0x4, kTypeKey = 0x8, kTypeGlow = 0x20, kTypeBadge = 0x40;
// kParamNoIcon is a mask of two bits, 0x10 and 0x20, and either one drops the icon. The same bits
// pick replacement texts in got_item_message, so text and layout change together.
// kParamKeepMessage matters only for entities flagged as given.
constexpr uint16_t kParamSilent = 0x1, kParamHeldUp = 0x2, kParamKeepMessage = 0x4, kParamNoIcon = 0x30;
// kPickupButtonsAny covers bits 14 to 19 and so includes kPickupButtonA (bit 15). The normal
// pickup closes on any of the six, the full-list path only on A.
constexpr uint32_t kPickupButtonsAny = 0xFC000, kPickupButtonA = 0x8000;
constexpr uint32_t kPlayerPosed = 0x10000000;  // second flags: the player may be posed now
constexpr uint32_t kAnimHeld = 0x6000C, kAnimHeldEnd = 0x10002;
constexpr int32_t kWindowHeader = 12, kWindowNoRoom = 17, kWindowDescription = 19;
constexpr int32_t kMessageNoRoom = 0x1D0060, kMessageDropped = 0x1D005F;
constexpr int32_t kFirstListItemFlagWord = -129999903, kFirstCounterItemFlagWord = -129999899;
constexpr uint8_t kMaxPickupCounter = 222;
constexpr int32_t kEndGlow = 10;

// The state lives in the entity and drives both the update and the window contents. A stored item
// goes kStart, kWaitPlayer, kShow, kClose, kCheckFirst, then either through the first-time message
// or straight to kFinish. With no room, kWaitPlayer branches to kNoRoom and runs in order up to
// kFinishDrop, never reaching kCheckFirst. The values 7 and 8 have no state and land in the
// switch's default, which does nothing.
enum PickupState : uint8_t {
  kStart = 0,
  kWaitPlayer = 1,
  kShow = 2,
  kClose = 3,
  kCheckFirst = 4,
  kFirstMessage = 5,
  kWaitFirstMessage = 6,
  kFinish = 9,
  kNoRoom = 10,
  kWaitMenu = 11,
  kChoose = 12,
  kShowDropped = 13,
  kWaitDropped = 14,
  kFinishDrop = 15,
};

// Both tables are read as 16-bit values at index lines - 1: a two-line message takes the halfword
// at byte offset 2. The line count must be at least 1, or the read lands before the table.
GUEST_DATA(guest::kSection2, 0x8014C6E0, kPickupWindowHeights, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C6E4, kPickupTextOffsets, guest::addr_t)

uint32_t item_word(guest::Rdram rdram, int32_t item, uint32_t offset) {
  // The offset is in bytes within one record. The item id is not range-checked here, so callers
  // must pass a valid one.
  return guest::load<uint32_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + offset);
}
int32_t item_name(guest::Rdram rdram, int32_t item) { return static_cast<int32_t>(item_word(rdram, item, 0x00)); }
int32_t item_description(guest::Rdram rdram, int32_t item) {
  return static_cast<int32_t>(item_word(rdram, item, 0x14));
}
guest::addr_t item_icon_script(guest::Rdram rdram, int32_t item) {
  const int16_t icon =
      guest::load<int16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + 0x04);
  // Entries are 8 bytes apart and the script address is the first word, so icon 3 is read at byte
  // offset 24.
  return guest::load<uint32_t>(rdram, data::kItemIconScripts + 8u * static_cast<uint32_t>(icon));
}

// When this holds, the pickup skips the wait for the player, does not store the item, and neither
// takes nor releases the input, partner and time locks.
bool at_player(ItemEntity e) { return (e.flags() & kItemEntityAtPlayer) != 0; }
// These items are held up by the player and shown without an icon in the header window. Window
// setup and drawing both ask this, so the measured width fits the drawn layout.
bool special(guest::Rdram rdram, ItemEntity e) {
  const uint16_t t = item_type_flags(rdram, e.item_id());
  return (t & (kTypeBadge | kTypeKey | kTypeGlow)) != 0 || e.item_id() == kItemPickupCounter;
}
bool held_up(guest::Rdram rdram, ItemEntity e) {
  return special(rdram, e) || (e.flags() & kItemEntityGiven) != 0 || (e.spawn_param() & kParamHeldUp) != 0;
}
bool pressed(guest::Rdram rdram, uint32_t buttons) { return (game_status(rdram).buttons_pressed(0) & buttons) != 0; }
bool in_transition(guest::Rdram rdram, int32_t window) {
  return (ui_windows(rdram, window).flags() & WINDOW_FLAG_TRANSITION) != 0;
}
void show_window(guest::Rdram rdram, int32_t window) {
  call::window_queue_update_fn(rdram, window, static_cast<int32_t>(call::window_update_show.address));
}
void hide_window(guest::Rdram rdram, int32_t window) {
  call::window_queue_update_fn(rdram, window, static_cast<int32_t>(call::window_update_hide.address));
}

// Picks the header text. The base is 0x1D0058, or 0x1D0059 for a badge; a given item adds 2, so a
// given badge yields 0x1D005B. The spawn parameter bits then replace that outright, and as the
// loop does not stop at a match, 0x40 wins over 0x20, which wins over 0x10.
int32_t got_item_message(guest::Rdram rdram, ItemEntity e) {
  int32_t message = (item_type_flags(rdram, e.item_id()) & kTypeBadge) != 0 ? 0x1D0059 : 0x1D0058;
  if ((e.flags() & kItemEntityGiven) != 0 && (e.spawn_param() & kParamKeepMessage) == 0)
    message += 2;
  for (const auto& [bit, replacement] :
       {std::pair{0x10, 0x1D005D}, std::pair{0x20, 0x1D005E}, std::pair{0x40, 0x1D005C}})
    if ((e.spawn_param() & bit) != 0)
      message = replacement;
  // Side effect: the item's name goes into message variable 0. Callers measure or draw right after
  // this call, before another text can take that variable.
  call::msg_var_store_text(rdram, item_name(rdram, e.item_id()), 0);
  return message;
}

// The first empty slot of a list, or -1.
int32_t store_in(guest::Rdram rdram, guest::addr_t list, int32_t slots, int16_t item) {
  // Zero marks an empty slot, so the item fills the first hole and the list need not be compact.
  for (int32_t i = 0; i < slots; ++i)
    if (guest::load<int16_t>(rdram, list + 2u * static_cast<uint32_t>(i)) == 0) {
      guest::store<int16_t>(rdram, list + 2u * static_cast<uint32_t>(i), item);
      return i;
    }
  return -1;
}

// Stores the item; false when one of its lists is full.
bool store_item(guest::Rdram rdram, ItemEntity e) {
  const uint16_t t = item_type_flags(rdram, e.item_id());
  const PlayerStatsRecord stats = player_stats(rdram);
  const struct {
    uint16_t bit;
    guest::addr_t list;
    int32_t slots;
  } lists[] = {{kTypeListItem, stats.items(0).address(), kItemSlots},
               {kTypeKey, stats.key_items(0).address(), kKeyItemSlots},
               {kTypeBadge, stats.badges(0).address(), kBadgeSlots}};
  // An item with none of the three list bits passes straight through, so it can never report a
  // full list. A failure returns before the counter and ability updates below.
  for (const auto& list : lists)
    if ((t & list.bit) != 0 && store_in(rdram, list.list, list.slots, e.item_id()) < 0)
      return false;
  const int32_t item = e.item_id();
  // At 222 the counter stays put, but the function still returns true, so the pickup goes on as
  // usual instead of opening the full-list menu.
  if (item == kItemPickupCounter && stats.pickup_counter() < kMaxPickupCounter)
    stats.pickup_counter() = static_cast<uint8_t>(stats.pickup_counter() + 1);
  if (item == 7)
    stats.ability_6_granted() = 1;
  // Items 4, 5 and 6 set hammer levels 0, 1 and 2. The level is assigned without comparing it to
  // the current one; the boots below work the same way with items 1 to 3.
  if (item >= 4 && item <= 6)
    stats.hammer_level() = static_cast<int8_t>(item - 4);
  if (item >= 1 && item <= 3)
    stats.boots_level() = static_cast<int8_t>(item - 1);
  return true;
}

// Actions 0, 6 and 33 are enough alone, and action 29 only in substate 1. A player in the air, or
// in action 3 or 8, counts as ready only while both the action lock and input lock counts are
// nonzero.
bool player_ready(guest::Rdram rdram) {
  const PlayerRecord p = player_record(rdram);
  const int8_t action = p.action_state();
  return (p.flags2() & kPlayerPosed) != 0 || action == 0 || action == 6 || action == 33 ||
         (action == 29 && p.action_substate() == 1) ||
         ((p.air_frames() != 0 || action == 3 || action == 8) && p.action_lock_count() != 0 &&
          p.input_lock_count() != 0);
}

// Shared by both endings. It removes the entity, so callers do this last and must not touch e
// afterwards.
void common_end(guest::Rdram rdram, ItemEntity e) {
  call::hud_element_destroy(rdram, data::item_pickup_hud_element(rdram));
  call::remove_item_entity_by_reference(rdram, e);
  call::player_item_list_compact(rdram);
  call::status_bar_resume(rdram);
  data::item_pickup_active(rdram) = 0;
}

// Undoes the four steps taken in kStart. It must run only for entities that took them, those not
// at the player, to keep the locks balanced.
void unlock(guest::Rdram rdram) {
  call::set_time_freeze_mode(rdram, 0);
  call::player_end_input_lock(rdram);
  call::partner_action_unlock(rdram);
  data::game_flags(rdram) &= ~kGameFlagItemCollecting;
}

// Repeats on every update until the player is ready, then does all of its work in a single call:
// sound, icon, storing, save flag and the first windows.
void wait_player(guest::Rdram rdram, ItemEntity e) {
  if (!at_player(e) && !player_ready(rdram))
    return;
  const uint16_t t = item_type_flags(rdram, e.item_id());
  if ((e.spawn_param() & kParamSilent) == 0) {
    if ((t & kTypeBadge) != 0)
      call::sound_start(rdram, 0xD3);
    else if ((t & kTypeKey) != 0)
      call::sound_start(rdram, 0xD2);
    else if (e.item_id() == kItemCoin)
      call::sound_play_positional(rdram, 0x211, 0, e.position_x(), e.position_y(), e.position_z());
    else
      call::sound_start(rdram, 0xD1);
  }
  data::item_pickup_hud_element(rdram) = call::hud_element_alloc(rdram, item_icon_script(rdram, e.item_id()));
  call::hud_element_add_flags(rdram, data::item_pickup_hud_element(rdram), 0x80);
  // The icon is parked off screen until draw_icon_at moves it into the header window.
  call::hud_element_set_screen_pos(rdram, data::item_pickup_hud_element(rdram), -100, -100);
  e.pickup_state() = kShow;
  // The at-player test comes first, so store_item is not even called for such an entity. It also
  // means that kNoRoom is only reached with the locks held.
  if (!at_player(e) && !store_item(rdram, e))
    e.pickup_state() = kNoRoom;
  // The flag is set whether or not the item fitted, so throwing it away in the menu later does not
  // leave the pickup unmarked.
  if ((e.flags() & kItemEntitySaveOnPickup) != 0)
    call::save_flag_set(rdram, e.pickup_flag_index());
  if (e.pickup_state() == kNoRoom) {
    // The state must already be kNoRoom here, because the setup reads it to choose the layout and
    // to include window 17. In the normal case the windows wait until the timer in show reaches 6.
    call::item_pickup_setup_windows(rdram, e);
    for (const int32_t window : {kWindowHeader, kWindowNoRoom, kWindowDescription})
      show_window(rdram, window);
  }
  call::status_bar_suspend(rdram);
  // Drives the steps in show: the first call there sees 10, and later ones act on 9, 7 and 6. The
  // no-room path does not use this value and resets the timer to 0 before the menu.
  data::item_pickup_timer(rdram) = 10;
}

// Runs once per update and counts the timer down. At 9 the item moves above the player, at 7 it
// becomes visible, at 6 the windows open, and at 0 it waits for a button. Presses made before 0
// are ignored.
void show(guest::Rdram rdram, ItemEntity e) {
  const uint16_t t = item_type_flags(rdram, e.item_id());
  const int32_t timer = data::item_pickup_timer(rdram);
  const PlayerRecord player = player_record(rdram);
  if (timer == 9 && held_up(rdram, e)) {
    e.position_x() = player.pos_x();
    e.position_y() = player.pos_y() + static_cast<float>(player.collision_height());
    e.position_z() = player.pos_z();
    call::player_set_anim_held(rdram, kAnimHeld);
  }
  if (timer == 9 && (t & kTypeGlow) != 0)
    effects::spawn_effect_1b(rdram, 1, e.position_x(), e.position_y() + 8.0f, e.position_z(), 1.0f,
                             data::item_pickup_effect.address);
  // The pose is set again on every call, including the wait at 0, so it holds until the player
  // closes the message.
  if (timer < 9 && held_up(rdram, e))
    call::player_set_anim_held(rdram, kAnimHeld);
  // Shown only after the move at 9, so the item is not seen at its old position.
  if (timer == 7 && held_up(rdram, e))
    e.flags() &= ~kItemEntityHidden;
  if (timer == 6) {
    call::item_pickup_setup_windows(rdram, e);
    show_window(rdram, kWindowHeader);
    // The counter item and the coin get no description. The setup has the same test, so a window
    // that was not set up is not shown.
    if (e.item_id() != kItemPickupCounter && e.item_id() != kItemCoin)
      show_window(rdram, kWindowDescription);
  }
  if (timer != 0) {
    data::item_pickup_timer(rdram) = timer - 1;
    return;
  }
  if (!pressed(rdram, kPickupButtonsAny))
    return;
  call::item_entity_hide(rdram, e);
  // The player returns to action 0 only if the partner allows it and the player is neither in
  // action 29 nor flagged as posed.
  if (call::partner_allows_player_anim(rdram) != 0 && player.action_state() != 29 &&
      (player.flags2() & kPlayerPosed) == 0)
    call::player_change_action(rdram, 0);
  // The same bit guarded the spawn at timer 9, so the effect pointer has been filled by now.
  // Storing kEndGlow in the effect's data ends the glow.
  if ((t & kTypeGlow) != 0) {
    const guest::addr_t data = guest::load<uint32_t>(rdram, data::item_pickup_effect(rdram) + 0x0C);
    guest::store<int32_t>(rdram, data + 0x14, kEndGlow);
  }
  hide_window(rdram, kWindowHeader);
  hide_window(rdram, kWindowDescription);
  e.pickup_state() = kClose;
}

// Each of the two kinds has its own script flag. With the flag at 0 it is set to 1 at once and the
// message follows; the next item of that kind finds 1 and goes straight to kFinish.
void check_first(guest::Rdram rdram, ItemEntity e) {
  const uint16_t t = item_type_flags(rdram, e.item_id());
  for (const auto& [due, word] : {std::pair{(t & kTypeListItem) != 0, kFirstListItemFlagWord},
                                  std::pair{e.item_id() == kItemPickupCounter, kFirstCounterItemFlagWord}})
    if (due && call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word) == 0) {
      call::evt_store_int(rdram, ScriptInstance(rdram, 0), word, 1);
      e.pickup_state() = kFirstMessage;
      return;
    }
  e.pickup_state() = kFinish;
}

void first_message(guest::Rdram rdram, ItemEntity e) {
  // The 0 is only a placeholder: check_first lets through only list items and the counter item, so
  // one of the two real messages is always chosen.
  int32_t message = (item_type_flags(rdram, e.item_id()) & kTypeListItem) != 0 ? 0x1D0002 : 0;
  if (e.item_id() == kItemPickupCounter)
    message = 0x1D0003;
  data::item_pickup_printer(rdram) = call::msg_open_printer(rdram, message, data::item_pickup_printer_done.address);
  call::msg_printer_set_origin(rdram, MessagePrinter(rdram, data::item_pickup_printer(rdram)), 0, 0);
  e.pickup_state() = kWaitFirstMessage;
}

void finish(guest::Rdram rdram, ItemEntity e) {
  if (!at_player(e))
    unlock(rdram);
  common_end(rdram, e);
}

// Waits for A, then builds the menu that offers the new item together with the items already
// carried.
void no_room(guest::Rdram rdram, ItemEntity e) {
  if (!pressed(rdram, kPickupButtonA))
    return;
  const PopupMenuRecord menu(rdram, data::item_pickup_menu.address);
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t count = 0;
  const auto add = [&](int32_t item) {
    menu.icon_scripts(count) = item_icon_script(rdram, item);
    menu.enabled(count) = 1;
    menu.entry_values(count) = item;
    menu.name_msgs(count) = item_name(rdram, item);
    menu.desc_msgs(count) = item_description(rdram, item);
    ++count;
  };
  // The new item comes first, so result 1 means the new item and result n means slot n - 2. That
  // mapping relies on the item list having no holes, which holds when a list item failed to fit.
  // choose depends on this order.
  add(e.item_id());
  for (int32_t i = 0; i < kItemSlots; ++i)
    if (stats.items(i) != 0)
      add(stats.items(i));
  menu.menu_type() = 2;
  menu.entry_count() = count;
  menu.initial_index() = 0;
  call::popup_menu_open(rdram, menu);
  hide_window(rdram, kWindowHeader);
  hide_window(rdram, kWindowNoRoom);
  // Tells choose that no result has been taken yet; it treats 0 as still polling the menu.
  data::item_pickup_timer(rdram) = 0;
  e.pickup_state() = kWaitMenu;
}

bool windows_settled(guest::Rdram rdram) {
  return !in_transition(rdram, kWindowHeader) && !in_transition(rdram, kWindowNoRoom) &&
         !in_transition(rdram, kWindowDescription);
}

// Works in two phases on the shared timer. At 0 it polls the menu, where a result of 0 means
// nothing is chosen yet. Once it has a result it hides the menu, sets the timer to 1 and counts;
// on the call that reaches 15 it frees the menu and acts on the choice.
void choose(guest::Rdram rdram, ItemEntity e) {
  const PopupMenuRecord menu(rdram, data::item_pickup_menu.address);
  if (data::item_pickup_timer(rdram) == 0) {
    data::item_pickup_choice(rdram) = menu.result();
    if (data::item_pickup_choice(rdram) == 0)
      return;
    call::hide_popup_menu(rdram);
    data::item_pickup_timer(rdram) = 1;
    return;
  }
  data::item_pickup_timer(rdram) += 1;
  if (data::item_pickup_timer(rdram) < 15)
    return;
  call::popup_menu_free(rdram);
  int32_t choice = data::item_pickup_choice(rdram);
  if (choice == PopupMenuRecord::kCancelled)
    choice = 1;
  // A result past the entries (no menu gives one) counts as throwing the new item away.
  if (choice < 1 || choice > menu.entry_count())
    choice = 1;
  data::item_pickup_choice(rdram) = choice;
  // The icon script and item are still read from the menu record after popup_menu_free, so its
  // entries have to outlive that call.
  call::hud_element_change_script(rdram, data::item_pickup_hud_element(rdram), menu.icon_scripts(choice - 1));
  data::item_pickup_dropped_item(rdram) = menu.entry_values(choice - 1);
  const PlayerRecord player = player_record(rdram);
  const int32_t slot = call::item_entity_spawn_ex(rdram, data::item_pickup_dropped_item(rdram), player.pos_x(),
                                                  player.pos_y() + static_cast<float>(player.collision_height()),
                                                  player.pos_z(), 3, 0, 0);
  // The lookup can yield a null entity, which is skipped; the rest of the sequence needs only the
  // item id.
  if (const ItemEntity dropped = call::item_entity_lookup(rdram, slot); dropped.address() != 0)
    dropped.render_group() = -1;
  if (choice >= 2) {
    // Choice 4 is menu entry 3, which came from slot 2. The slot is cleared first, then the list
    // is compacted, and only then is the new item added, so there is room for it. For choice 1
    // nothing changes, as the new item was never stored.
    player_stats(rdram).items(choice - 2) = 0;
    call::player_item_list_compact(rdram);
    call::player_item_list_add(rdram, e.item_id());
  }
  call::player_set_anim_held(rdram, kAnimHeld);
  // Must run before the state changes: the setup recognises the thrown-item layout by kChoose,
  // while drawing it starts with kShowDropped.
  call::item_pickup_setup_windows(rdram, e);
  show_window(rdram, kWindowHeader);
  e.pickup_state() = kShowDropped;
}

void draw_icon_at(guest::Rdram rdram, int32_t x, int32_t y) {
  call::hud_element_set_screen_pos(rdram, data::item_pickup_hud_element(rdram), x, y);
  call::hud_element_draw_batched(rdram, data::item_pickup_hud_element(rdram));
}

}  // namespace

// Runs one state per call, except that kStart falls through to kWaitPlayer in the same call. A
// state moves on by writing pickup_state, and the new state takes effect at the next call.
void update_item_entity_pickup(guest::Rdram rdram, ItemEntity e) {
  if (e.pickup_state() == kStart) {
    data::item_pickup_active(rdram) = 1;
    // Locks are taken only for an item collected in the world; finish makes the same test before
    // releasing them.
    if (!at_player(e)) {
      call::player_begin_input_lock(rdram);
      call::partner_action_lock(rdram);
      data::game_flags(rdram) |= kGameFlagItemCollecting;
      call::set_time_freeze_mode(rdram, 2);
    }
    call::item_entity_hide(rdram, e);
    e.pickup_state() = kWaitPlayer;
  }
  switch (e.pickup_state()) {
    case kWaitPlayer:
      wait_player(rdram, e);
      break;
    case kShow:
      show(rdram, e);
      break;
    case kClose:
      if (!in_transition(rdram, kWindowHeader) && !in_transition(rdram, kWindowDescription))
        e.pickup_state() = kCheckFirst;
      break;
    case kCheckFirst:
      check_first(rdram, e);
      break;
    case kFirstMessage:
      first_message(rdram, e);
      break;
    case kWaitFirstMessage:
      // The printer was given the address of this word in first_message; the value 1 marks the
      // message as finished.
      if (data::item_pickup_printer_done(rdram) == 1) {
        data::item_pickup_active(rdram) = 0;
        finish(rdram, e);
      }
      break;
    case kFinish:
      finish(rdram, e);
      break;
    case kNoRoom:
      no_room(rdram, e);
      break;
    case kWaitMenu:
      if (windows_settled(rdram))
        e.pickup_state() = kChoose;
      break;
    case kChoose:
      choose(rdram, e);
      break;
    case kShowDropped:
      if (pressed(rdram, kPickupButtonA)) {
        hide_window(rdram, kWindowHeader);
        e.pickup_state() = kWaitDropped;
      }
      break;
    case kWaitDropped:
      if (windows_settled(rdram))
        e.pickup_state() = kFinishDrop;
      break;
    case kFinishDrop:
      call::player_set_anim_held(rdram, kAnimHeldEnd);
      // No at-player test is needed, since this path starts at kNoRoom, which only entities
      // holding the locks can reach.
      unlock(rdram);
      common_end(rdram, e);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801356DC, update_item_entity_pickup)

void item_pickup_setup_windows(guest::Rdram rdram, ItemEntity e) {
  // The state picks the layout, so callers must order their state change around this call. Any
  // state other than kShow, kNoRoom and kChoose sets up nothing.
  const uint8_t state = e.pickup_state();
  if (state == kShow || state == kNoRoom) {
    const int32_t message = got_item_message(rdram, e);
    const bool no_icon = special(rdram, e) || (e.spawn_param() & kParamNoIcon) != 0;
    // The extra width matches the text offsets used in drawing: 54 leaves 40 on the left for the
    // icon and 14 on the right, 30 leaves 15 on each side.
    const int32_t width = call::msg_measure_width(rdram, message, 0) + (no_icon ? 30 : 54);
    const int32_t lines = call::msg_count_lines(rdram, message);
    const int16_t height =
        guest::load<int16_t>(rdram, data::kPickupWindowHeights + 2u * static_cast<uint32_t>(lines - 1));
    // Centred on x 160: a text 100 wide with an icon gives width 154 and x 83. With no room the
    // header moves down to 80, because window 17 takes up 36 to 76.
    call::window_setup(rdram, kWindowHeader, static_cast<int16_t>(160 - width / 2), state == kShow ? 52 : 80,
                       static_cast<int16_t>(width), height, 0, call::draw_content_pickup_item_header.address,
                       e.address(), -1);
    if (e.item_id() != kItemPickupCounter && e.item_id() != kItemCoin)
      call::window_setup(rdram, kWindowDescription, 20, 186, 280, 32, 0, call::draw_content_pickup_item_desc.address,
                         e.address(), -1);
    if (state == kNoRoom) {
      const int32_t w = call::msg_measure_width(rdram, kMessageNoRoom, 0) + 24;
      call::window_setup(rdram, kWindowNoRoom, static_cast<int16_t>(160 - w / 2), 36, static_cast<int16_t>(w), 40, 0,
                         call::draw_content_pickup_no_room.address, e.address(), -1);
    }
  } else if (state == kChoose) {
    // The name must be in variable 0 before measuring, as the width depends on the item thrown
    // away rather than the one picked up.
    call::msg_var_store_text(rdram, item_name(rdram, data::item_pickup_dropped_item(rdram)), 0);
    const int32_t width = call::msg_measure_width(rdram, kMessageDropped, 0) + 54;
    call::window_setup(rdram, kWindowHeader, static_cast<int16_t>(160 - width / 2), 76, static_cast<int16_t>(width), 40,
                       0, call::draw_content_pickup_item_header.address, e.address(), -1);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801363A0, item_pickup_setup_windows)

void draw_content_pickup_item_header(guest::Rdram rdram, ItemEntity e, int32_t x, int32_t y) {
  const uint8_t state = e.pickup_state();
  // kClose and kWaitMenu are included so that the text stays in place while the window is closing.
  // In kChoose nothing is drawn, as the window is about to be reused.
  if (state == kShow || state == kClose || state == kNoRoom || state == kWaitMenu) {
    // Called again on each draw, which also puts the item's name back into message variable 0.
    const int32_t message = got_item_message(rdram, e);
    const int32_t lines = call::msg_count_lines(rdram, message);
    const int16_t offset =
        guest::load<int16_t>(rdram, data::kPickupTextOffsets + 2u * static_cast<uint32_t>(lines - 1));
    // Must stay the same test as no_icon in the setup, or the text would not fit the window's
    // width.
    if (!special(rdram, e) && (e.spawn_param() & kParamNoIcon) == 0) {
      call::msg_draw_immediate(rdram, message, x + 40, y + offset, 255, 47, 0);
      draw_icon_at(rdram, x + 20, y + 20);
    } else {
      call::msg_draw_immediate(rdram, message, x + 15, y + offset, 255, 47, 0);
    }
  } else if (state == kShowDropped || state == kWaitDropped) {
    // Stored on each draw for the same reason as above, but with the thrown item; by now choose
    // has also switched the icon to match it.
    call::msg_var_store_text(rdram, item_name(rdram, data::item_pickup_dropped_item(rdram)), 0);
    call::msg_draw_immediate(rdram, kMessageDropped, x + 40, y + 4, 255, 47, 0);
    draw_icon_at(rdram, x + 20, y + 20);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013673C, draw_content_pickup_item_header)

void draw_content_pickup_no_room(guest::Rdram rdram, ItemEntity, int32_t x, int32_t y) {
  // The offset of 12 is half of the 24 added to the measured width, which centres the text in the
  // window.
  call::msg_draw_immediate(rdram, kMessageNoRoom, x + 12, y + 4, 255, 52, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x801369D0, draw_content_pickup_no_room)

void draw_content_pickup_item_desc(guest::Rdram rdram, ItemEntity e, int32_t x, int32_t y) {
  const uint8_t state = e.pickup_state();
  // The same four states as in the header, so both texts vanish together once the menu's choice is
  // being handled.
  if (state == kShow || state == kClose || state == kNoRoom || state == kWaitMenu)
    call::msg_draw_immediate(rdram, item_description(rdram, e.item_id()), x + 8, y, 255, 10, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80136A08, draw_content_pickup_item_desc)

}  // namespace game
