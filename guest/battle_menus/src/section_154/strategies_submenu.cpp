// The strategies submenu's open, its frame update and its control calls. The list shows
// the entries in index order; holding a direction stops at the ends and a fresh press
// wraps; a confirm is reported from the next update on, every frame, until the caller
// conceals, dims, re-activates or frees the list; a disabled entry shows a short message.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "battle_menus/strategies_submenu.h"
#include "calls/audio_engine.h"
#include "calls/battle_menus.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/player_data.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"

namespace game {

namespace strats_submenu {

// Runs a scrolling list as a state machine whose state, rows and HUD ids live in guest memory. The
// open call resets those fields, and each update picks one handler by the state: the first
// allocates HUD elements and sets up three windows, later ones read buttons, report a choice as
// row + 1 or a cancel as 255, or step a refused entry through its message at -1. The control calls
// set a state for the next update to act on. Open has to precede the first update, and the entry
// count must not change between build and free, since both loop over it.
enum State : int8_t {
  kCancelled = -2,
  kChosen = -1,
  kBuild = 0,
  kInput = 1,
  kConceal = 10,
  kHidden = 11,
  kReshow = 20,
  kDimmed = 30,
  kRefused = 40,
  kMessageOpen = 41,
  kMessageShown = 42,
};
// The first three belong to the list and change together; the message window stands in for them
// while a refusal is shown, so the group transition leaves it out.
constexpr int32_t kListWindow = 6, kTitleWindow = 7, kDescWindow = 8, kMessageWindow = 9;
constexpr int32_t kShow = 1, kHide = 2, kDim = 4, kBrighten = 5;  // window transitions
// The row height is shared by the scroll offset, the cursor offset and the window height, and the
// drawing code has its own copy that must stay equal to it.
constexpr int32_t kRowHeight = 13, kMaxVisibleRows = 6;
constexpr int16_t kListX = 20, kListY = 68;
constexpr uint32_t kButtonUp = 0x10000, kButtonDown = 0x20000, kButtonConfirm = 0x8000, kButtonCancel = 0x4000;
// Confirm and cancel together, 0x8000 | 0x4000, so either one ends the message early.
constexpr uint32_t kMessageEndButtons = 0xC000;
constexpr uint32_t kIconFlags = 0x8080, kPointerFlags = 0x20000080;
constexpr uint32_t kIconZoomBits = 0x3EE66666;  // 0.45
constexpr uint8_t kPaletteNormal = 10, kPaletteDimmed = 13;
constexpr int32_t kSoundMove = 199, kSoundConfirm = 201, kSoundCancel = 202, kSoundRefused = 541;
constexpr uint32_t kMessageDisabled = 0x1D00CB, kMessageOther = 0x1D00CC;
constexpr int16_t kMessageFrames = 60;
constexpr int32_t kResultRefused = -1, kResultCancelled = 255;

// The entries the tables hold: the count, within their capacity.
int32_t entries(guest::Rdram rdram) { return std::clamp<int32_t>(data::strats_menu_count(rdram), 0, kStratsEntries); }
// Keeps the low byte of the count as a signed value, so 10 stays 10 but 200 would come out as -56.
// It is not clamped to the table capacity the way entries() is.
int8_t count_byte(guest::Rdram rdram) { return static_cast<int8_t>(data::strats_menu_count(rdram) & 0xFF); }
// Rows count from 0 but are reported from 1, which leaves 0 free to mean that nothing was chosen:
// row 0 reports 1 and row 5 reports 6.
int32_t report(guest::Rdram rdram) { return data::strats_menu_row(rdram) + 1; }

void transition(guest::Rdram rdram, int32_t window, int32_t kind) { call::window_queue_update_fn(rdram, window, kind); }
void transition_all(guest::Rdram rdram, int32_t kind) {
  for (int32_t window : {kListWindow, kTitleWindow, kDescWindow})
    transition(rdram, window, kind);
}
// The description is shown rather than brightened because chosen() hides that window instead of
// dimming it.
void brighten_windows(guest::Rdram rdram) {
  transition(rdram, kListWindow, kBrighten);
  transition(rdram, kTitleWindow, kBrighten);
  transition(rdram, kDescWindow, kShow);
}

// Gives the icons, the cursor and both arrows one grey level: 160 once an entry is chosen, 255
// when the list is active again. The ids come from build(), so it must have run first.
void tint_all(guest::Rdram rdram, int32_t level) {
  for (int32_t i = 0; i < entries(rdram); ++i)
    call::hud_element_tint(rdram, data::strats_menu_icon_huds(rdram, i), level, level, level);
  for (int32_t hud : {data::strats_menu_cursor_hud(rdram), data::strats_menu_up_arrow_hud(rdram),
                      data::strats_menu_down_arrow_hud(rdram)})
    call::hud_element_tint(rdram, hud, level, level, level);
}

// Puts both offsets at their final values at once, so a list opened partway down does not scroll
// into place. With first row 3 and row 8 the list offset is -39 and the cursor offset 13 * (8 - 3)
// = 65.
void set_offsets(guest::Rdram rdram) {
  data::strats_menu_list_offset(rdram) = static_cast<int16_t>(-kRowHeight * data::strats_menu_first_row(rdram));
  data::strats_menu_cursor_offset(rdram) =
      static_cast<int16_t>(kRowHeight * (data::strats_menu_row(rdram) - data::strats_menu_first_row(rdram)));
}
// The end row is exclusive and stops at the count: first row 3 of 10 entries gives 9, and first
// row 0 of 4 entries gives 4. It must be recomputed after each change of the first row, because
// input() compares the row with it to decide when to scroll.
void set_end_row(guest::Rdram rdram) {
  data::strats_menu_end_row(rdram) = static_cast<int8_t>(
      std::min<int32_t>(data::strats_menu_first_row(rdram) + kMaxVisibleRows, data::strats_menu_count(rdram)));
}

// Shared set-up for the cursor and the two arrows, which differ from the icons in their flags and
// in keeping their default zoom. The caller stores the returned id, which free later destroys.
int32_t make_pointer(guest::Rdram rdram, guest::addr_t script, int32_t x, int32_t y) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_add_flags(rdram, id, kPointerFlags);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  return id;
}

// Runs for one update after open. The state stays kBuild until the end, and the list is not drawn
// in that state, so the content callback cannot use HUD ids before they are stored.
int32_t build(guest::Rdram rdram) {
  const int16_t x = kListX, y = kListY;
  data::strats_menu_pos_x(rdram) = x;
  data::strats_menu_pos_y(rdram) = y;
  set_offsets(rdram);
  // One icon for each entry, not just for the visible rows, because the whole list is drawn and
  // then clipped while it scrolls.
  for (int32_t i = 0; i < entries(rdram); ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::strats_entry_icon_script(rdram, i));
    data::strats_menu_icon_huds(rdram, i) = id;
    call::hud_element_set_zoom(rdram, id, std::bit_cast<float>(kIconZoomBits));
    call::hud_element_add_flags(rdram, id, kIconFlags);
  }
  data::strats_menu_cursor_hud(rdram) = make_pointer(rdram, data::kPopupCursorScript, x, y);
  // These are only starting positions; the content callback places each arrow again whenever it
  // draws it.
  data::strats_menu_up_arrow_hud(rdram) = make_pointer(rdram, data::kPopupArrowUpScript, x + 39, y - 7);
  data::strats_menu_down_arrow_hud(rdram) = make_pointer(rdram, data::kPopupArrowDownScript, x + 39, y + 78);
  data::strats_menu_text_palette(rdram) = kPaletteNormal;
  // Thirteen pixels for each visible row plus 26 for the borders: six rows give 104 and four give
  // 78.
  const int16_t list_height = static_cast<int16_t>(kRowHeight * data::strats_menu_visible_rows(rdram) + 26);
  call::window_setup(rdram, kListWindow, x, y, 144, list_height, 0, call::btl_menu_strats_draw_content.address, 0, -1);
  call::window_setup(rdram, kTitleWindow, static_cast<int16_t>(x + 18), static_cast<int16_t>(y - 6), 108, 16, 1,
                     call::btl_menu_strats_draw_title.address, 0, -1);
  call::window_setup(rdram, kDescWindow, 20, 186, 280, 32, 20, call::btl_menu_strats_show_desc.address, 0, -1);
  transition_all(rdram, kShow);
  // Buttons are first read on the next update, so the press that opened the list is not taken here
  // as a confirm.
  data::strats_menu_state(rdram) = kInput;
  return 0;
}

// Works out the new row first, then the scroll, then confirm or cancel, so a confirm in the same
// frame as a direction applies to the row just reached. It returns 0 even on a confirm or cancel;
// the state it leaves makes the next update report them.
int32_t input(guest::Rdram rdram) {
  if (data::strats_menu_input_disabled(rdram) != 0)
    return 0;
  const BattleRecord battle = battle_record(rdram);
  const uint32_t pressed = battle.buttons_pressed(), repeated = battle.buttons_repeated();
  const int32_t count = data::strats_menu_count(rdram);
  const int8_t previous = data::strats_menu_row(rdram);
  data::strats_menu_prev_row(rdram) = previous;
  int32_t row = previous;
  // A repeat moves only while there is a row above, and a fresh press may also step past the top
  // to -1, which the wrap below turns into the last row. With up and down both pressed, the two
  // steps cancel out.
  if ((repeated & kButtonUp) && (row > 0 || (pressed & kButtonUp)))
    row -= 1;
  if ((repeated & kButtonDown) && (row < count - 1 || (pressed & kButtonDown)))
    row += 1;
  if (row < 0)
    row = count_byte(rdram) - 1;
  // Stepping past the last row returns to the first: with 10 entries, row 10 becomes 0. In a list
  // of one entry this gives back the old row, so no sound plays.
  if (row > count - 1)
    row = 0;
  data::strats_menu_row(rdram) = static_cast<int8_t>(row);
  if (row != previous) {
    // The icon of the row being left gets the zoom that build() gave it. The range check is needed
    // because the old row may come straight from the initial row, which open does not check
    // against the tables.
    if (previous >= 0 && previous < entries(rdram))
      call::hud_element_set_zoom(rdram, data::strats_menu_icon_huds(rdram, previous),
                                 std::bit_cast<float>(kIconZoomBits));
    call::sound_start(rdram, kSoundMove);
  }
  if (row < data::strats_menu_first_row(rdram))
    data::strats_menu_first_row(rdram) = static_cast<int8_t>(row);
  // Scrolls just far enough to make the row the last visible one. Wrapping up from row 0 to row 9
  // of 10 with six visible gives first row 9 - 6 + 1 = 4, and the end row then becomes 10.
  if (row >= data::strats_menu_end_row(rdram))
    data::strats_menu_first_row(rdram) = static_cast<int8_t>(row - data::strats_menu_visible_rows(rdram) + 1);
  set_end_row(rdram);
  if (pressed & kButtonConfirm) {
    const bool known = row >= 0 && row < entries(rdram);
    // Only the value 1 counts as enabled. A row outside the tables is refused before its entry is
    // read and takes error kind 0.
    if (known && data::strats_entry_enabled(rdram, row) == 1) {
      call::sound_start(rdram, kSoundConfirm);
      data::strats_menu_state(rdram) = kChosen;
    } else {
      call::sound_start(rdram, kSoundRefused);
      data::strats_menu_error_kind(rdram) =
          known ? static_cast<int16_t>(data::strats_entry_error_kind(rdram, row) & 0xFFFF) : int16_t{0};
      data::strats_menu_state(rdram) = kRefused;
    }
  } else if (pressed & kButtonCancel) {
    call::sound_start(rdram, kSoundCancel);
    // The HUD elements are destroyed right here, so a caller that later reads 255 has none left to
    // free.
    call::btl_submenu_strats_free(rdram);
    data::strats_menu_state(rdram) = kCancelled;
  }
  return 0;
}

// Runs on each update while the state is kChosen, repeating the dimming and the report. The state
// changes only when another call sets it.
int32_t chosen(guest::Rdram rdram) {
  tint_all(rdram, 160);
  call::hud_element_change_script(rdram, data::strats_menu_cursor_hud(rdram), data::kPopupCursorDimScript);
  data::strats_menu_text_palette(rdram) = kPaletteDimmed;
  transition(rdram, kListWindow, kDim);
  transition(rdram, kTitleWindow, kDim);
  transition(rdram, kDescWindow, kHide);
  return report(rdram);
}

// Replaces the three list windows with a message window sized to its text. The message is picked
// by the same test on the error kind as in the window's draw callback; the two must agree or the
// width will not fit the text.
int32_t open_message(guest::Rdram rdram) {
  transition_all(rdram, kHide);
  const uint32_t message = data::strats_menu_error_kind(rdram) == 0 ? kMessageDisabled : kMessageOther;
  const int32_t width = call::msg_measure_width(rdram, message, 0) + 23;
  // Centred on x = 160: a text 97 wide gives a window 120 wide that starts at 100.
  call::window_setup(rdram, kMessageWindow, static_cast<int16_t>(160 - width / 2), 80, static_cast<int16_t>(width), 28,
                     20, call::btl_menu_strats_draw_error.address, 0, -1);
  transition(rdram, kMessageWindow, kShow);
  data::strats_menu_error_timer(rdram) = kMessageFrames;
  data::strats_menu_state(rdram) = kMessageShown;
  return kResultRefused;
}

// The timer starts at 60, so without a press 60 updates return -1 and the next one closes the
// message. A press zeroes the timer and closes it in the same update; the list reads buttons again
// only on the following one, so that press does not also act on an entry.
int32_t count_message_down(guest::Rdram rdram) {
  if (game_status(rdram).buttons_pressed(0) & kMessageEndButtons)
    data::strats_menu_error_timer(rdram) = 0;
  if (data::strats_menu_error_timer(rdram) != 0) {
    data::strats_menu_error_timer(rdram) -= 1;
    return kResultRefused;
  }
  transition(rdram, kMessageWindow, kHide);
  transition_all(rdram, kShow);
  data::strats_menu_state(rdram) = kInput;
  return 0;
}

}  // namespace strats_submenu

// Only resets fields; HUD elements and windows wait for the first update. The initial row may lie
// below the first page, so the scroll is worked out here too.
void btl_submenu_strats_open(guest::Rdram rdram) {
  using namespace strats_submenu;
  data::strats_menu_state(rdram) = kBuild;
  data::strats_menu_first_row(rdram) = 0;
  const int8_t row = static_cast<int8_t>(data::strats_menu_initial_row(rdram) & 0xFF);
  data::strats_menu_row(rdram) = row;
  data::strats_menu_prev_row(rdram) = row;
  const int8_t count = count_byte(rdram);
  // At most six rows are visible: 7 or more entries give 6, and fewer give the count itself.
  data::strats_menu_visible_rows(rdram) = count >= 7 ? int8_t{kMaxVisibleRows} : count;
  data::strats_menu_end_row(rdram) = data::strats_menu_count(rdram) < kMaxVisibleRows ? count : int8_t{kMaxVisibleRows};
  data::strats_menu_opacity(rdram) = 255;
  data::strats_menu_desc_shown(rdram) = 1;
  if (row < 0)
    data::strats_menu_first_row(rdram) = row;
  // Brings a starting row beyond the first page into view as the bottom row: row 8 of 10 gives
  // first row 3 and, after the recomputation below, end row 9.
  if (row >= data::strats_menu_end_row(rdram))
    data::strats_menu_first_row(rdram) = static_cast<int8_t>(row - data::strats_menu_visible_rows(rdram) + 1);
  set_end_row(rdram);
  set_offsets(rdram);
  data::strats_menu_input_disabled(rdram) = 0;
  data::strats_menu_result(rdram) = 0;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A45D8, btl_submenu_strats_open)

int32_t btl_submenu_strats_update(guest::Rdram rdram) {
  using namespace strats_submenu;
  switch (data::strats_menu_state(rdram)) {
    case kCancelled:
      return kResultCancelled;
    case kChosen:
      return chosen(rdram);
    case kBuild:
      return build(rdram);
    case kInput:
      return input(rdram);
    // Conceal hides the windows once and then rests in kHidden, reporting the row on both. The HUD
    // elements stay allocated, so the list can be shown again without a new build.
    case kConceal:
      transition_all(rdram, kHide);
      data::strats_menu_state(rdram) = kHidden;
      return report(rdram);
    case kHidden:
      return report(rdram);
    // Reports the row for this one update and then returns to input, where the result is 0 again.
    case kReshow:
      transition_all(rdram, kShow);
      data::strats_menu_state(rdram) = kInput;
      return report(rdram);
    // Shows the windows and returns 0 for one update; the next runs chosen(), which dims them and
    // reports the row.
    case kDimmed:
      transition_all(rdram, kShow);
      data::strats_menu_state(rdram) = kChosen;
      return 0;
    case kRefused:
      data::strats_menu_result(rdram) = kResultRefused;
      data::strats_menu_state(rdram) = kMessageOpen;
      return kResultRefused;
    case kMessageOpen:
      return open_message(rdram);
    case kMessageShown:
      return count_message_down(rdram);
    default:
      return 0;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A4A54, btl_submenu_strats_update)

void btl_submenu_strats_conceal(guest::Rdram rdram) { data::strats_menu_state(rdram) = strats_submenu::kConceal; }
GUEST_FUNCTION(kBattleMenuSection, 0x802A4718, btl_submenu_strats_conceal)

void btl_submenu_strats_free(guest::Rdram rdram) {
  using namespace strats_submenu;
  transition_all(rdram, kHide);
  for (int32_t i = 0; i < entries(rdram); ++i)
    call::hud_element_destroy(rdram, data::strats_menu_icon_huds(rdram, i));
  call::hud_element_destroy(rdram, data::strats_menu_cursor_hud(rdram));
  call::hud_element_destroy(rdram, data::strats_menu_up_arrow_hud(rdram));
  call::hud_element_destroy(rdram, data::strats_menu_down_arrow_hud(rdram));
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A472C, btl_submenu_strats_free)

void btl_submenu_strats_reactivate(guest::Rdram rdram) {
  using namespace strats_submenu;
  tint_all(rdram, 255);
  call::hud_element_change_script(rdram, data::strats_menu_cursor_hud(rdram), data::kPopupCursorScript);
  brighten_windows(rdram);
  data::strats_menu_text_palette(rdram) = kPaletteNormal;
  data::strats_menu_desc_shown(rdram) = 1;
  data::strats_menu_opacity(rdram) = 255;
  data::strats_menu_state(rdram) = kInput;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A47E0, btl_submenu_strats_reactivate)

void btl_submenu_strats_reshow(guest::Rdram rdram) {
  using namespace strats_submenu;
  brighten_windows(rdram);
  tint_all(rdram, 255);
  call::hud_element_change_script(rdram, data::strats_menu_cursor_hud(rdram), data::kPopupCursorScript);
  data::strats_menu_text_palette(rdram) = kPaletteNormal;
  data::strats_menu_desc_shown(rdram) = 1;
  data::strats_menu_state(rdram) = kReshow;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A48FC, btl_submenu_strats_reshow)

void btl_submenu_strats_dim(guest::Rdram rdram) {
  using namespace strats_submenu;
  brighten_windows(rdram);
  data::strats_menu_state(rdram) = kDimmed;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A4A10, btl_submenu_strats_dim)

}  // namespace game
