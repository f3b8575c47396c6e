// The battle popup pool and the message popups: opening, the window set-up on the first UI
// draw, the countdown by states, the plain, number, sub-message and icon kinds' drawing,
// and the script functions that open, time and wait for them.

#include "battle_popup_kinds.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "game_data/battle_record.h"
#include "guest/call.h"
#include "guest/data.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Tested together as one mask, so either button cuts a plain popup's wait short.
constexpr uint32_t kButtonA = 0x8000, kButtonB = 0x4000;
constexpr int16_t kPopupWindowY = 80, kIconWindowHeight = 40;
constexpr int32_t kTextVariable = 0, kFont = 0;
// Start of a run of icon scripts laid out at a fixed stride, so a message index turns into an
// address by arithmetic and not through a table of pointers.
GUEST_DATA(guest::kMainSection, 0x800806A0, kIconScripts, guest::addr_t)
constexpr guest::addr_t kIconScriptStride = 0x30;  // messages 73..79
// Set on the icon's HUD element because btl_message_popup_draw_content places and draws it itself,
// as part of the window's content.
constexpr uint32_t kOwnerDrawn = 0x80;

using PopupCallback = void(BattleMessagePopup);

// The template argument picks which callback field of the popup to run, so one loop serves the
// update, world and UI passes.
template <guest::Field<uint32_t> (BattleMessagePopup::*Callback)() const>
void run_pool(guest::Rdram rdram) {
  // in_use is read as each slot is reached, so a callback may free its own slot. A popup opened
  // during the pass is run in the same pass if it lands in a later slot, otherwise in the next
  // one.
  for (int32_t i = 0; i < kBattlePopups; ++i) {
    const BattleMessagePopup popup = btl_popups(rdram, i);
    if (popup.in_use() == 0)
      continue;
    const uint32_t callback = (popup.*Callback)();
    // Zero means the popup has nothing to do in this pass; open_popup leaves draw_world that way.
    if (callback != 0)
      guest::call_pointer<PopupCallback>(rdram, callback, popup);
  }
}

// The popup tables are indexed from 0 for one line of text, so two lines read entry 1. The message
// must have at least one line.
int16_t line_index(int32_t lines) { return static_cast<int16_t>(lines - 1); }

// Shared by both open functions. It only fills the slot and the shared popup variables; the window
// itself waits for the first UI draw.
void open_popup(guest::Rdram rdram, int32_t message, int32_t time, int32_t value) {
  const BattleMessagePopup popup = call::btl_popup_alloc(rdram);
  // With the pool full the request is dropped before any shared variable changes, so the popup
  // that is current keeps its state.
  if (popup.is_null())
    return;
  // The fields hold guest addresses, not host pointers, because run_pool calls them through guest
  // memory.
  popup.update() = call::btl_update_message_popup.address;
  popup.draw_ui() = call::btl_show_message_popup.address;
  popup.reserved() = 0;
  popup.draw_world() = 0;
  popup.message() = static_cast<int16_t>(message);
  popup.time() = static_cast<int16_t>(time);
  popup.state() = 0;
  // Makes btl_show_message_popup set up the window once, on the first UI draw after opening.
  popup.window_pending() = 1;
  popup.heap_block() = 0;
  data::btl_cur_message_popup(rdram) = popup.address();
  // The hint state is reset for every kind of message, so nothing carries over from an earlier
  // hint. While the active flag is 0, btl_message_popup_set_time does nothing.
  data::btl_hint_popup_active(rdram) = 0;
  data::btl_hint_popup_pinned(rdram) = 0;
  data::btl_hint_popup_y(rdram) = 0;
  data::btl_hint_popup_y_offset(rdram) = 0;
  // The value lives in one shared variable and not in the popup, and both the window set-up and
  // each draw read it from there.
  data::btl_popup_value(rdram) = static_cast<int16_t>(value);
}

// Fills text variable 0 for the kinds that show a value.
void store_popup_value(guest::Rdram rdram, PopupKind kind) {
  // A number popup prints the value itself. For a sub-message the value is an index into a table
  // of message ids, and the chosen text goes into the variable.
  if (kind == PopupKind::Number)
    call::msg_var_store_number(rdram, data::btl_popup_value(rdram), kTextVariable);
  else if (kind == PopupKind::SubMessage)
    call::msg_var_store_text(rdram, data::btl_popup_value_message_ids(rdram, data::btl_popup_value(rdram)),
                             kTextVariable);
}

// State 0 creates the icon and state 1 counts down and ends. A time of 2 takes four updates: one
// to create, two to count and one to end. Buttons are not read here, so a press does not shorten
// it.
void update_icon_popup(guest::Rdram rdram, BattleMessagePopup popup) {
  if (popup.state() == 0) {
    // Message 73 uses the first script; message 75 gives 0x30 * 2, so its script lies 0x60 bytes
    // further on.
    const guest::addr_t script =
        data::kIconScripts + kIconScriptStride * static_cast<guest::addr_t>(popup.message() - 73);
    const int32_t id = call::hud_element_alloc(rdram, script);
    call::hud_element_add_flags(rdram, id, kOwnerDrawn);
    // The window's position is known only when its content is drawn, so the element stays out of
    // sight until then.
    call::hud_element_set_screen_pos(rdram, id, kPopupOffScreen, kPopupOffScreen);
    // The id is kept in the first of the hint's HUD slots, where the draw and the clean-up below
    // look for it.
    data::btl_hint_hud_ids(rdram, 0) = static_cast<int16_t>(id);
    popup.state() = 1;
  } else if (popup.state() == 1) {
    if (popup.time() != 0) {
      popup.time() -= 1;
    } else {
      // The element is separate from the window and the pool slot, so it has to be destroyed here
      // before the popup ends.
      call::hud_element_destroy(rdram, data::btl_hint_hud_ids(rdram, 0));
      btl_end_message_popup(rdram, popup);
    }
  }
}

// Only state 2 counts; the other states last one update each. A time of 3 therefore ends on the
// eighth update: two to open, three to count, one to notice zero and two to close.
void update_plain_popup(guest::Rdram rdram, BattleMessagePopup popup) {
  switch (popup.state()) {
    case 0:
      popup.state() = 1;
      return;
    case 1:
      popup.state() = 2;
      return;
    case 2:
      // A press clears the time before the test below, so the popup moves to state 3 in this same
      // update. Presses during states 0 and 1 are not looked at.
      if ((battle_record(rdram).buttons_pressed() & (kButtonA | kButtonB)) != 0)
        popup.time() = 0;
      if (popup.time() != 0)
        popup.time() -= 1;
      else
        popup.state() = 3;
      return;
    case 3:
      popup.state() = 4;
      return;
    case 4:
      btl_end_message_popup(rdram, popup);
      return;
    default:
      return;
  }
}

}  // namespace

// Common end of the popups. Clearing the current popup is what lets a script blocked in
// WaitForBattleMessagePopup go on, and the slot is given back last.
void btl_end_message_popup(guest::Rdram rdram, BattleMessagePopup popup) {
  call::window_queue_update_fn(rdram, kBattlePopupWindow, kPopupWindowHide);
  data::btl_cur_message_popup(rdram) = 0;
  call::btl_popup_free(rdram, popup);
}

// Resets the pool without releasing heap blocks: the pointers are simply dropped. Use
// btl_popups_free_all when the slots may still own memory.
void btl_popups_clear(guest::Rdram rdram) {
  for (int32_t i = 0; i < kBattlePopups; ++i) {
    btl_popups(rdram, i).in_use() = 0;
    btl_popups(rdram, i).heap_block() = 0;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024EDC0, btl_popups_clear)

void btl_popups_free_all(guest::Rdram rdram) {
  for (int32_t i = 0; i < kBattlePopups; ++i) {
    const BattleMessagePopup popup = btl_popups(rdram, i);
    // The block is tested without looking at in_use, so a block is released whatever the slot's
    // state.
    if (popup.heap_block() != 0) {
      call::game_free(rdram, popup.heap_block());
      popup.heap_block() = 0;
    }
    popup.in_use() = 0;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024EDEC, btl_popups_free_all)

void btl_popups_update(guest::Rdram rdram) { run_pool<&BattleMessagePopup::update>(rdram); }
GUEST_FUNCTION(kBattleSection, 0x8024EE48, btl_popups_update)

void btl_popups_draw_world(guest::Rdram rdram) { run_pool<&BattleMessagePopup::draw_world>(rdram); }
GUEST_FUNCTION(kBattleSection, 0x8024EEA8, btl_popups_draw_world)

void btl_popups_draw_ui(guest::Rdram rdram) { run_pool<&BattleMessagePopup::draw_ui>(rdram); }
GUEST_FUNCTION(kBattleSection, 0x8024EF08, btl_popups_draw_ui)

BattleMessagePopup btl_popup_alloc(guest::Rdram rdram) {
  // Takes the lowest free slot and sets only in_use. The other fields keep what the last user
  // left, so the opener must fill in each one it relies on.
  for (int32_t i = 0; i < kBattlePopups; ++i) {
    const BattleMessagePopup popup = btl_popups(rdram, i);
    if (popup.in_use() == 0) {
      popup.in_use() = BattleMessagePopup::kInUse;
      return popup;
    }
  }
  // A full pool gives a popup at address 0, which callers test with is_null.
  return BattleMessagePopup(rdram, 0);
}
GUEST_FUNCTION(kBattleSection, 0x8024EF68, btl_popup_alloc)

void btl_popup_free(guest::Rdram rdram, BattleMessagePopup popup) {
  // The pointer is cleared along with the block, otherwise btl_popups_free_all, which ignores
  // in_use, would free it a second time.
  if (popup.heap_block() != 0) {
    call::game_free(rdram, popup.heap_block());
    popup.heap_block() = 0;
  }
  popup.in_use() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8024EFA4, btl_popup_free)

void btl_open_message_popup(guest::Rdram rdram, int32_t message, int32_t time) {
  // Arguments are cut to their low 16 bits with sign, so 0x10005 is taken as message 5.
  open_popup(rdram, static_cast<int16_t>(message), static_cast<int16_t>(time), 0);
}
GUEST_FUNCTION(kBattleSection, 0x8024F960, btl_open_message_popup)

void btl_open_message_popup_with_value(guest::Rdram rdram, int32_t message, int32_t time, int32_t value) {
  open_popup(rdram, static_cast<int16_t>(message), static_cast<int16_t>(time), static_cast<int16_t>(value));
}
GUEST_FUNCTION(kBattleSection, 0x8024FA04, btl_open_message_popup_with_value)

int32_t btl_message_popup_is_shown(guest::Rdram rdram) { return data::btl_cur_message_popup(rdram) != 0 ? 1 : 0; }
GUEST_FUNCTION(kBattleSection, 0x8024FAB4, btl_message_popup_is_shown)

void btl_message_popup_set_time(guest::Rdram rdram, int32_t time) {
  // Changes the time of action hints only, through the active flag. The second test keeps the
  // write from going through address 0 when no popup is current.
  if (data::btl_hint_popup_active(rdram) != 0 && data::btl_cur_message_popup(rdram) != 0)
    BattleMessagePopup(rdram, data::btl_cur_message_popup(rdram)).time() = static_cast<int16_t>(time);
}
GUEST_FUNCTION(kBattleSection, 0x8024FAC4, btl_message_popup_set_time)

void btl_update_message_popup(guest::Rdram rdram, BattleMessagePopup popup) {
  switch (popup_kind(popup.message())) {
    case PopupKind::Invalid:
      return;
    case PopupKind::Hint:
      btl_hint_popup_update(rdram, popup);
      return;
    case PopupKind::Icon:
      update_icon_popup(rdram, popup);
      return;
    // Plain, number and sub-message popups share one countdown; they differ only in how their text
    // is filled and measured.
    default:
      update_plain_popup(rdram, popup);
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8024FB3C, btl_update_message_popup)

void btl_show_message_popup(guest::Rdram rdram, BattleMessagePopup popup) {
  const PopupKind kind = popup_kind(popup.message());
  // The UI callback runs on every pass, but past this test only once per popup.
  if (popup.window_pending() == 0 || kind == PopupKind::Invalid)
    return;
  popup.window_pending() = 0;
  const int32_t message = data::btl_popup_message_ids(rdram, popup.message());
  // Must come before the measuring below, since the width of the text depends on what variable 0
  // holds.
  store_popup_value(rdram, kind);
  // Room around the text: 15 on each side for a plain message, and more on the left for an icon,
  // whose text starts 44 in.
  const int32_t addition = kind == PopupKind::Plain ? 30 : kind == PopupKind::Icon ? 55 : 31;
  const int32_t width = call::msg_measure_width(rdram, message, kFont) + addition;
  const int32_t lines = call::msg_count_lines(rdram, message);
  // Hints get the measured size but set up their window themselves.
  if (kind == PopupKind::Hint) {
    btl_hint_popup_setup(rdram, popup, width, lines);
    return;
  }
  const int16_t height =
      kind == PopupKind::Icon ? kIconWindowHeight : data::btl_popup_window_heights(rdram, line_index(lines)).get();
  // Centred on x 160: a plain text 100 wide gives a width of 130 and a left edge of 160 - 65 = 95.
  // The popup's address is handed over for the content callback to receive.
  call::window_setup(rdram, kBattlePopupWindow, static_cast<int16_t>(160 - width / 2), kPopupWindowY,
                     static_cast<int16_t>(width), height, 0, call::btl_message_popup_draw_content.address,
                     popup.address(), -1);
  call::window_queue_update_fn(rdram, kBattlePopupWindow, kPopupWindowShow);
}
GUEST_FUNCTION(kBattleSection, 0x80250EA4, btl_show_message_popup)

void btl_message_popup_draw_content(guest::Rdram rdram, BattleMessagePopup popup, int32_t x, int32_t y) {
  const PopupKind kind = popup_kind(popup.message());
  if (kind == PopupKind::Invalid)
    return;
  const int32_t message = data::btl_popup_message_ids(rdram, popup.message());
  const int32_t lines = call::msg_count_lines(rdram, message);
  if (kind == PopupKind::Hint) {
    btl_hint_popup_draw(rdram, popup, x, y, lines);
    return;
  }
  if (kind == PopupKind::Icon) {
    call::msg_draw_immediate(rdram, message, x + 44, y + 12, kPopupOpaque, kPopupTextPalette, kPopupTextFlags);
    const int32_t icon = data::btl_hint_hud_ids(rdram, 0);
    // Placed from the window's x and y on each draw, which also brings the element in from its
    // off-screen start.
    call::hud_element_set_screen_pos(rdram, icon, x + 28, y + 20);
    call::hud_element_draw(rdram, icon);
    return;
  }
  // Filled again for each draw, so the text does not depend on what variable 0 has been used for
  // since the set-up.
  store_popup_value(rdram, kind);
  // The vertical offset comes from a table by line count, as the window height does.
  call::msg_draw_immediate(rdram, message, x + 15, y + 6 + data::btl_popup_text_y_offsets(rdram, line_index(lines)),
                           kPopupOpaque, kPopupTextPalette, kPopupTextFlags);
}
GUEST_FUNCTION(kBattleSection, 0x80250818, btl_message_popup_draw_content)

int32_t ShowBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Each argument is read in its own statement because next_int advances through the script's
  // arguments, and C++ does not fix the order in which a call's arguments are evaluated.
  const int32_t message = args.next_int();
  const int32_t time = args.next_int();
  call::btl_open_message_popup(rdram, message, time);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802512B4, ShowBattleMessagePopup)

int32_t ShowBattleMessagePopupWithValue(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t message = args.next_int();
  const int32_t time = args.next_int();
  const int32_t value = args.next_int();
  call::btl_open_message_popup_with_value(rdram, message, time, value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025130C, ShowBattleMessagePopupWithValue)

int32_t IsBattleMessagePopupShown(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Writes 1 or 0 to the script variable named by the first argument.
  args.next_var().set_int(call::btl_message_popup_is_shown(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80251384, IsBattleMessagePopupShown)

int32_t WaitForBattleMessagePopup(guest::Rdram rdram, ScriptInstance, bool) {
  // Blocks while any popup is current, not just one that this script opened.
  return call::btl_message_popup_is_shown(rdram) != 0 ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802513CC, WaitForBattleMessagePopup)

int32_t EndBattleMessagePopup(guest::Rdram rdram, ScriptInstance, bool) {
  // Only zeroes the time, for any kind of message. The popup's own update then goes through its
  // closing states, so it is still current when this returns.
  if (const uint32_t current = data::btl_cur_message_popup(rdram); current != 0)
    BattleMessagePopup(rdram, current).time() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802513F0, EndBattleMessagePopup)

int32_t SetBattleMessagePopupTime(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::btl_message_popup_set_time(rdram, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80251408, SetBattleMessagePopupTime)

int32_t PinActionHintPopup(guest::Rdram rdram, ScriptInstance, bool) {
  call::btl_pin_action_hint_popup(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80251434, PinActionHintPopup)

int32_t UnpinActionHintPopup(guest::Rdram rdram, ScriptInstance, bool) {
  call::btl_unpin_action_hint_popup(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80251454, UnpinActionHintPopup)

}  // namespace game
