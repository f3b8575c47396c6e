// The popup menu's once-a-frame state machine: the first frame's windows and HUD
// elements, the input (cursor, paging, choose, cancel, switch), the refusal notice, the
// cancel confirmation, hiding and re-showing, and the result word the owner polls.

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "game_data/message_printer.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "player_data/popup_menu.h"
#include "popup_menu_parts.h"
#include "window_codes.h"

namespace game {

namespace {

constexpr uint32_t kButtonConfirm = 0x8000, kButtonCancel = 0x4000, kButtonSideA = 0x0001, kButtonSideB = 0x0002;
// Two bits stand for each direction, and either one is enough, so these masks are tested against
// non-zero rather than for equality.
constexpr uint32_t kButtonsUp = 0x10000 | 0x2000, kButtonsDown = 0x20000 | 0x0010;
// Halfwords indexed by menu type, added to the list's x of 20 in field mode only.
GUEST_DATA(guest::kSection1, 0x801098A0, kPopupListXOffsets, guest::addr_t)
constexpr int32_t kNoticeMessage = 0x1D006B, kConfirmMessageVariant1 = 0x1D0068, kConfirmMessage = 0x1D0069;
constexpr int32_t kConfirmChoiceMessage = 0x1E001D;
// Counted down once per step by wait_refusal; a button press cuts it short.
constexpr int32_t kNoticeFrames = 60;
constexpr uint8_t kDimmed = 160;

// A type's windows: the list's width, the title window with its x and width (the wide
// title where `title_by_mode` is set and `title_mode` is non-zero), the prompt's size.
struct PopupLayout {
  int16_t list_width;
  int32_t title_window;
  int16_t title_x, title_width;
  bool title_by_mode;
  int16_t prompt_width, prompt_height;
};
// The row's position is the menu type, so rows must not be reordered, and a type must pass
// popup_has_windows before it indexes here.
constexpr PopupLayout kLayouts[kPopupTypeTypes] = {
    {145, kPopupTitleWindow, 25, 95, true, 144, 32},       // 0
    {139, kPopupTitleWindowAlt, 13, 114, false, 144, 40},  // 1
    {145, kPopupTitleWindow, 25, 95, true, 144, 40},       // 2
    {162, kPopupTitleWindow, 17, 96, false, 128, 40},      // 3
    {146, kPopupTitleWindowAlt, 12, 114, false, 136, 40},  // 4
    {167, kPopupTitleWindow, 22, 95, false, 120, 32},      // 5
    {145, kPopupTitleWindow, 25, 95, true, 144, 32},       // 6
    {145, kPopupTitleWindow, 25, 95, true, 144, 32},       // 7
    {170, kPopupTitleWindow, 32, 104, false, 112, 40},     // 8
    {145, kPopupTitleWindow, 12, 121, false, 144, 32},     // 9
    {128, kPopupTitleWindow, 12, 104, false, 128, 40},     // 10
    {149, kPopupTitleWindow, 6, 139, false, 128, 40},      // 11
    {145, kPopupTitleWindow, 25, 95, true, 144, 32},       // 12
    {131, kPopupTitleWindowAlt, 10, 114, false, 144, 40},  // 13
};

// This one flag selects the opening animation and delay, the side-key shortcuts, and which state a
// choice or a cancel leads to.
bool field_mode(guest::Rdram rdram) { return data::popup_animated(rdram) != 0; }

// The list window and, where the type has one, the description window.
void queue_list_windows(guest::Rdram rdram, int32_t type, int32_t update) {
  queue(rdram, kPopupListWindow, update);
  if (popup_has_description(type))
    queue(rdram, kPopupDescWindow, update);
}

int32_t make_element(guest::Rdram rdram, guest::addr_t script, uint32_t flags, bool white) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_add_flags(rdram, id, flags);
  if (white)
    call::hud_element_tint(rdram, id, 255, 255, 255);
  return id;
}

// The side and pip elements exist only for certain types, and their ids are stored only then. The
// code that tints or draws them must test the same types, or it would use an id this menu never
// set.
void create_elements(guest::Rdram rdram, PopupMenuRecord menu, int32_t type) {
  const int32_t mark = make_element(rdram, data::kPopupListMarkScript, HudElement::kManual, false);
  if (type != 2)
    call::hud_element_add_flags(rdram, mark, HudElement::kFrozen);
  call::hud_element_tint(rdram, mark, 255, 255, 255);
  data::popup_hud_list_mark(rdram) = mark;
  // The first entry's script only gives the element something to start with; the list draw changes
  // it for each row.
  const int32_t icon =
      make_element(rdram, menu.icon_scripts(0), HudElement::kManual | HudElement::kFilterAverage, false);
  call::hud_element_set_zoom(rdram, icon, 0.45f);
  data::popup_hud_entry_icon(rdram) = icon;
  constexpr uint32_t kOnTop = 0x20000000 | HudElement::kManual;
  data::popup_hud_cursor(rdram) = make_element(rdram, data::kPopupCursorScript, kOnTop, false);
  data::popup_hud_arrow_up(rdram) = make_element(rdram, data::kPopupArrowUpScript, kOnTop, false);
  data::popup_hud_arrow_down(rdram) = make_element(rdram, data::kPopupArrowDownScript, kOnTop, false);
  if (type == 3 || type == 4 || type == 5) {
    const guest::addr_t script = type == 5 ? data::kCoinCounterScriptB : data::kPopupSideScript;
    const uint32_t flags = type == 4 ? HudElement::kManual | HudElement::kFilterAverage : HudElement::kManual;
    data::popup_hud_side_a(rdram) = make_element(rdram, script, flags, true);
  }
  if (type == 3 || type == 4)
    data::popup_hud_side_b(rdram) = make_element(rdram, data::kCoinCounterScriptA, HudElement::kManual, true);
  if (popup_has_pips(type))
    data::popup_hud_pip(rdram) =
        make_element(rdram, guest::load<uint32_t>(rdram, data::kPopupPipScripts), HudElement::kManual, true);
}

void set_up_windows(guest::Rdram rdram, PopupMenuRecord menu, int32_t type) {
  const PopupLayout& layout = kLayouts[type];
  // The 26 covers the space around the rows, which the draw starts 15 pixels below the window's
  // top. Six visible rows give 78 + 26 = 104.
  const int16_t height = static_cast<int16_t>(kPopupRowPitch * data::popup_visible_rows(rdram) + 26);
  call::window_setup(rdram, kPopupListWindow, data::popup_list_pos(rdram, 0), data::popup_list_pos(rdram, 1),
                     layout.list_width, height, 20, call::popup_draw_menu_content.address, 0, -1);
  // The wide title needs both the layout's permission and a non-zero mode in the menu; it then
  // replaces the layout's x and width with 12 and 121.
  const bool wide = layout.title_by_mode && menu.title_mode() != 0;
  call::window_setup(rdram, layout.title_window, wide ? 12 : layout.title_x, -6, wide ? 121 : layout.title_width, 16,
                     21, call::popup_draw_title_content.address, 0, kPopupListWindow);
  const bool alt_title = layout.title_window == kPopupTitleWindowAlt;
  // One title window is shown and the other hidden, so a title left up by a menu of another type
  // does not stay beside this one.
  queue(rdram, kPopupTitleWindow, alt_title ? kWindowHideAtOnce : kWindowShowAtOnce);
  queue(rdram, kPopupTitleWindowAlt, alt_title ? kWindowShowAtOnce : kWindowHideAtOnce);
  if (type == 3 || type == 5)
    call::window_setup(rdram, kPopupSideWindow, type == 3 ? 126 : 131, -14, 32, 32, 21,
                       call::popup_draw_side_icon_content.address, 0, kPopupListWindow);
  if (type == 3)
    call::window_setup(rdram, kPopupCounterWindow, data::popup_counter_pos(rdram, 0), data::popup_counter_pos(rdram, 1),
                       64, 20, 21, call::popup_draw_counter_content.address, 0, -1);
}

// The first row moves down from 0 until the cursor lies above the page's last row or the
// page reaches the list's end.
void page_to_cursor(guest::Rdram rdram, int32_t count) {
  const int32_t max_rows = data::popup_max_rows(rdram);
  const int32_t last_top = count - max_rows < 0 ? 0 : count - max_rows;
  for (;;) {
    // popup_end_row is not rewritten until the loop has ended, so here it acts as the page's row
    // count and must hold that on entry. With 10 entries, pages of 6 and the cursor at 7, the top
    // row goes 1, 2, 3 and stops, as 7 < 3 + 6 - 1.
    if (data::popup_cursor(rdram) < data::popup_top_row(rdram) + data::popup_end_row(rdram) - 1)
      break;
    data::popup_top_row(rdram) += 1;
    // Passing the last possible top row ends the loop even if the cursor test never succeeds. A
    // list shorter than a page is held at row 0.
    if (count - max_rows < data::popup_top_row(rdram)) {
      data::popup_top_row(rdram) = static_cast<int8_t>(last_top);
      break;
    }
  }
  data::popup_end_row(rdram) = static_cast<int8_t>(data::popup_top_row(rdram) + max_rows);
  // The scroll is set straight to its target, so the list opens in place instead of easing down
  // from the top.
  data::popup_scroll_y(rdram) = static_cast<int16_t>(-kPopupRowPitch * data::popup_top_row(rdram));
}

void set_up(guest::Rdram rdram, PopupMenuRecord menu) {
  // Runs once, in state 0. The order matters: positions come before the windows that read them,
  // and elements and page come before the state change that lets the list be drawn.
  const int32_t type = menu.menu_type();
  const bool field = field_mode(rdram);
  data::popup_list_pos(rdram, 0) = 20;
  data::popup_list_pos(rdram, 1) = 72;
  data::popup_desc_pos(rdram, 0) = 20;
  data::popup_desc_pos(rdram, 1) = 186;
  data::popup_prompt_pos(rdram, 0) = 16;
  data::popup_prompt_pos(rdram, 1) = 88;
  data::popup_counter_pos(rdram, 0) = 32;
  data::popup_counter_pos(rdram, 1) = 164;
  // The field offset and the taller-page position below replace the defaults above, so both must
  // follow them and precede set_up_windows.
  if (field)
    data::popup_list_pos(rdram, 0) = static_cast<int16_t>(
        20 + guest::load<int16_t>(rdram, data::kPopupListXOffsets + 2 * static_cast<guest::addr_t>(type)));
  if (data::popup_max_rows(rdram) > 6)
    data::popup_list_pos(rdram, 1) = 62;
  data::popup_cleared_68c(rdram) = 0;
  create_elements(rdram, menu, type);
  data::popup_start_offset(rdram) = -200;
  // Input is ignored until this reaches 0. With 1, the next step only counts down and the one
  // after it reads the buttons, so a press that opened the menu does not also choose an entry.
  data::popup_timer(rdram) = field ? data::popup_open_delay(rdram).get() : 1;
  data::popup_text_palette(rdram) = kPopupPaletteNormal;
  if (popup_has_windows(type))
    set_up_windows(rdram, menu, type);
  // The page must be settled before the windows open, because the list draw takes its scroll and
  // arrows from it.
  page_to_cursor(rdram, menu.entry_count());
  if (popup_has_windows(type)) {
    if (popup_has_description(type))
      call::window_setup(rdram, kPopupDescWindow, data::popup_desc_pos(rdram, 0), data::popup_desc_pos(rdram, 1), 280,
                         32, 20, call::popup_draw_description_content.address, 0, -1);
    const PopupLayout& layout = kLayouts[type];
    // The prompt window is prepared in both modes but shown here only in the field.
    // ask_confirmation later sets up the same window number for its question.
    call::window_setup(rdram, kPopupPromptWindow, data::popup_prompt_pos(rdram, 0), data::popup_prompt_pos(rdram, 1),
                       layout.prompt_width, layout.prompt_height, 20, call::popup_draw_prompt_content.address, 0, -1);
    // In the field the windows open with an animation and a sound; otherwise they appear at once,
    // and no sound is started here.
    if (field) {
      queue(rdram, kPopupListWindow, window_anim_open());
      if (!popup_has_description(type)) {
        call::sound_start(rdram, kSoundPopupOpen);
      } else {
        call::sound_start(rdram, popup_has_pips(type) ? kSoundPopupOpenPips : kSoundPopupOpen);
        queue(rdram, kPopupDescWindow, window_anim_open());
      }
      queue(rdram, kPopupPromptWindow, kWindowShowAtOnce);
    } else {
      queue_list_windows(rdram, type, kWindowShowAtOnce);
    }
  } else if (field) {
    // A type outside the layout table gets no list or description window, only the request to show
    // the prompt.
    queue(rdram, kPopupPromptWindow, kWindowShowAtOnce);
  }
  // These extra windows are animated open in both modes, unlike the list and description.
  if (type == 3) {
    queue(rdram, kPopupSideWindow, window_anim_open());
    queue(rdram, kPopupCounterWindow, window_anim_open());
  } else if (type == 4) {
    queue(rdram, kPopupExtraWindow, window_anim_open());
  } else if (type == 5) {
    queue(rdram, kPopupSideWindow, window_anim_open());
  }
  // Set last, so the next step goes to take_input and the elements are not allocated a second
  // time.
  data::popup_state(rdram) = kPopupInput;
}

// The type icons keep their dimmed tint until the menu is shown again.
void dim_type_icons(guest::Rdram rdram, int32_t type) {
  // The type tests match those in create_elements, so only ids that were stored for this menu are
  // tinted.
  if (type == 3 || type == 4) {
    call::hud_element_tint(rdram, data::popup_hud_side_a(rdram), kDimmed, kDimmed, kDimmed);
    call::hud_element_tint(rdram, data::popup_hud_side_b(rdram), kDimmed, kDimmed, kDimmed);
  }
  if (popup_has_pips(type))
    call::hud_element_tint(rdram, data::popup_hud_pip(rdram), kDimmed, kDimmed, kDimmed);
  if (type == 5)
    call::hud_element_tint(rdram, data::popup_hud_side_a(rdram), kDimmed, kDimmed, kDimmed);
}

void tint_main_elements(guest::Rdram rdram, uint8_t level) {
  // The list holds the accessors, not the ids, so each id is read from guest memory as its turn
  // comes.
  for (const auto& element : {data::popup_hud_list_mark, data::popup_hud_entry_icon, data::popup_hud_cursor,
                              data::popup_hud_arrow_up, data::popup_hud_arrow_down})
    call::hud_element_tint(rdram, element(rdram), level, level, level);
  call::hud_element_change_script(rdram, data::popup_hud_cursor(rdram), data::kPopupCursorDimScript);
}

void dim(guest::Rdram rdram, int32_t type) {
  tint_main_elements(rdram, kDimmed);
  dim_type_icons(rdram, type);
}

// A centred message window (the refusal notice and the cancel question).
void set_up_message_window(guest::Rdram rdram, int32_t window, int32_t message, int16_t y, int16_t height,
                           uint8_t priority, guest::addr_t draw) {
  // The 23 is margin around the measured text. The window is centred on x 160: a message 100 wide
  // gives a width of 123 and an x of 160 - 61 = 99.
  const int32_t width = call::msg_measure_width(rdram, message, 0) + 23;
  call::window_setup(rdram, window, static_cast<int16_t>(160 - width / 2), y, static_cast<int16_t>(width), height,
                     priority, draw, 0, -1);
  queue(rdram, window, kWindowShowAtOnce);
}

bool entry_enabled(PopupMenuRecord menu, int32_t index) {
  // A cursor outside the list (an empty list) chooses nothing.
  if (index < 0 || index >= menu.entry_count() || index >= PopupMenuRecord::kEntries)
    return false;
  // Any non-zero value counts as enabled. With an empty list move_cursor leaves the cursor at 0 or
  // -1, and both are turned away by the bounds test above.
  return menu.enabled(index) != 0;
}

// The buttons that cancel the menu: B everywhere, and a side key in the field for the
// types whose shortcut it is not.
uint32_t cancel_buttons(int32_t type, bool field) {
  // With no cancel buttons, a type outside the table cannot be cancelled from take_input.
  if (!popup_has_windows(type))
    return 0;
  uint32_t buttons = kButtonCancel;
  // take_input tests for cancel before it tests for a switch, so a side key added here would hide
  // a switch shortcut of the same type on that key.
  if (field && popup_has_pips(type))
    buttons |= kButtonSideA;
  if (field && (type == 0 || type == 2 || type == 3 || type == 5 || type == 6 || type == 7 || type == 12))
    buttons |= kButtonSideB;
  return buttons;
}

void move_cursor(guest::Rdram rdram, int32_t count, uint32_t pressed, uint32_t repeat) {
  const guest::Global<int32_t> cursor = data::popup_cursor;
  if ((repeat & kButtonsUp) != 0) {
    // A held button stops at the end of the list, and only a fresh press goes past it and wraps.
    // With five entries and the cursor at 0, a new press gives -1, which becomes 4 below.
    if (cursor(rdram) > 0 || (pressed & kButtonsUp) != 0)
      cursor(rdram) -= 1;
  }
  if ((repeat & kButtonsDown) != 0) {
    if (cursor(rdram) < count - 1 || (pressed & kButtonsDown) != 0)
      cursor(rdram) += 1;
  }
  if (cursor(rdram) < 0)
    cursor(rdram) = count - 1;
  if (cursor(rdram) > count - 1)
    cursor(rdram) = 0;
  // The comparison is with the value take_input stored before the move, so a list of one entry,
  // which wraps onto itself, makes no sound.
  if (cursor(rdram) != data::popup_prev_cursor(rdram))
    call::sound_start(rdram, kSoundPopupMove);
}

// The page keeps a row above and below the cursor where the list allows, moving at most
// four rows a frame each way.
void follow_cursor(guest::Rdram rdram, int32_t count) {
  const int32_t cursor = data::popup_cursor(rdram);
  const int32_t max_rows = data::popup_max_rows(rdram);
  // A cursor that wraps to the far end can be many rows from the page, so the page catches up over
  // several frames. With 20 entries, pages of 6 and a jump from 0 to 19, the top row is 4, 8, 12
  // and then 14 on successive frames.
  for (int32_t i = 0; i < 4; ++i) {
    if (cursor < data::popup_top_row(rdram) + 1) {
      data::popup_top_row(rdram) -= 1;
      // At cursor 0 the test above stays true even at the top, so this clamp undoes the extra
      // steps.
      if (data::popup_top_row(rdram) < 0)
        data::popup_top_row(rdram) = 0;
    }
  }
  for (int32_t i = 0; i < 4; ++i) {
    // The end row is recomputed in each pass because the next pass tests it; a stale value would
    // move the page too far.
    if (cursor >= data::popup_end_row(rdram) - 1) {
      data::popup_top_row(rdram) += 1;
      if (count - max_rows < data::popup_top_row(rdram))
        data::popup_top_row(rdram) = static_cast<int8_t>(count - max_rows < 0 ? 0 : count - max_rows);
    }
    data::popup_end_row(rdram) = static_cast<int8_t>(data::popup_top_row(rdram) + max_rows);
  }
}

void take_input(guest::Rdram rdram, PopupMenuRecord menu) {
  // The opening delay set by set_up runs down here, with the cursor and buttons left alone.
  if (data::popup_timer(rdram) != 0) {
    data::popup_timer(rdram) -= 1;
    return;
  }
  const GameStatusRecord gs = game_status(rdram);
  const uint32_t pressed = gs.buttons_pressed(0), repeat = gs.buttons_repeat(0);
  const int32_t type = menu.menu_type(), count = menu.entry_count();
  const bool field = field_mode(rdram);
  // Saved before the move, as move_cursor compares against it to decide on the sound.
  // follow_cursor must come after, since it pages to the new position.
  data::popup_prev_cursor(rdram) = data::popup_cursor(rdram).get();
  move_cursor(rdram, count, pressed, repeat);
  follow_cursor(rdram, count);

  // One action is taken per frame, in the order choose, cancel, switch, so confirm wins when it is
  // pressed together with another button.
  if ((pressed & kButtonConfirm) != 0) {
    // Types 8 and 13 accept any entry, enabled or not. Elsewhere a disabled entry brings up the
    // notice for one type, only a sound for types 0 and 3 in the field, and nothing for the rest.
    if (type == 8 || type == 13 || entry_enabled(menu, data::popup_cursor(rdram))) {
      call::sound_start(rdram, kSoundPopupChoose);
      data::popup_state(rdram) = field ? kPopupChosenField : kPopupChosenBattle;
    } else if (type == kPopupTypePartners) {
      call::sound_start(rdram, kSoundPopupRefuse);
      data::popup_state(rdram) = kPopupRefusal;
    } else if (field && (type == 0 || type == 3)) {
      call::sound_start(rdram, kSoundPopupRefuse);
    }
  } else if ((pressed & cancel_buttons(type, field)) != 0) {
    call::sound_start(rdram, kSoundPopupCancel);
    // Only a menu with this word set cancels directly. Otherwise a non-zero variant asks for
    // confirmation first, and a zero variant shows the refusal notice.
    if (data::popup_plain_type(rdram) != 0)
      data::popup_state(rdram) = field ? kPopupCancelledField : kPopupClose;
    else
      data::popup_state(rdram) = data::popup_variant(rdram) != 0 ? kPopupConfirm : kPopupRefusal;
  } else if (field && ((type == kPopupTypeItems && (pressed & kButtonSideA) != 0) ||
                       (type == kPopupTypePartners && (pressed & kButtonSideB) != 0))) {
    call::sound_start(rdram, kSoundPopupCancel);
    data::popup_state(rdram) = kPopupSwitch;
  }
}

// Runs a step after the refusal was reported. The windows hidden here are the ones wait_refusal
// brings back, so the two must stay matched.
void show_refusal(guest::Rdram rdram) {
  queue(rdram, kPopupListWindow, kWindowHideAtOnce);
  queue(rdram, kPopupDescWindow, kWindowHideAtOnce);
  if (field_mode(rdram))
    queue(rdram, kPopupPromptWindow, kWindowHideAtOnce);
  set_up_message_window(rdram, kPopupNoticeWindow, kNoticeMessage, 80, 40, 20, call::popup_draw_notice_content.address);
  data::popup_timer(rdram) = kNoticeFrames;
  data::popup_state(rdram) = kPopupRefusalWait;
}

// True while the notice stays up (the result is left as it is then).
bool wait_refusal(guest::Rdram rdram) {
  // A press clears the timer before it is tested, so the notice goes in the same frame. Without a
  // press, 60 steps keep it up and the next one restores the windows.
  if ((game_status(rdram).buttons_pressed(0) & (kButtonConfirm | kButtonCancel | kButtonSideA)) != 0)
    data::popup_timer(rdram) = 0;
  if (data::popup_timer(rdram) != 0) {
    data::popup_timer(rdram) -= 1;
    return true;
  }
  queue(rdram, kPopupNoticeWindow, kWindowHideAtOnce);
  queue(rdram, kPopupListWindow, kWindowShowAtOnce);
  queue(rdram, kPopupDescWindow, kWindowShowAtOnce);
  if (field_mode(rdram))
    queue(rdram, kPopupPromptWindow, kWindowShowAtOnce);
  data::popup_state(rdram) = kPopupInput;
  return false;
}

void ask_confirmation(guest::Rdram rdram, int32_t type) {
  dim(rdram, type);
  queue_list_windows(rdram, type, kWindowHideAtOnce);
  data::popup_text_palette(rdram) = kPopupPaletteDimmed;
  // This step is reached from a cancel only when the variant is non-zero, so the second message
  // covers every value but 1.
  const int32_t message = data::popup_variant(rdram) == 1 ? kConfirmMessageVariant1 : kConfirmMessage;
  set_up_message_window(rdram, kPopupPromptWindow, message, 76, 32, 19, call::popup_draw_confirm_content.address);
  // A done word left at 1 by an earlier question would end this one before it is asked.
  data::popup_confirm_done(rdram) = 0;
  // The printer is given the address of the done word, and wait_confirmation polls that word for
  // 1.
  const guest::addr_t printer = call::msg_open_printer(rdram, kConfirmChoiceMessage, data::popup_confirm_done.address);
  call::msg_printer_set_origin(rdram, MessagePrinter(rdram, printer), 160, 144);
  // Kept because wait_confirmation reads the selected option from this printer once the word is
  // set.
  data::popup_confirm_printer(rdram) = printer;
  data::popup_state(rdram) = kPopupConfirmWait;
}

void wait_confirmation(guest::Rdram rdram) {
  // Any value other than 1 counts as still asking, and the state stays where it is.
  if (data::popup_confirm_done(rdram) != 1)
    return;
  queue(rdram, kPopupPromptWindow, kWindowHideAtOnce);
  const uint8_t option = MessagePrinter(rdram, data::popup_confirm_printer(rdram)).selected_option();
  // Option 0 leads to closing and option 1 back to the list. Any other option leaves the state
  // unchanged, so the same test runs again on the next step.
  if (option == 0)
    data::popup_state(rdram) = kPopupConfirmed;
  else if (option == 1)
    data::popup_state(rdram) = kPopupDeclined;
}

void decline(guest::Rdram rdram, int32_t type) {
  tint_main_elements(rdram, 255);
  dim_type_icons(rdram, type);
  queue_list_windows(rdram, type, kWindowShowAtOnce);
  // Undoes the dimmed text palette that ask_confirmation set, before input is taken again.
  data::popup_text_palette(rdram) = kPopupPaletteNormal;
  data::popup_state(rdram) = kPopupInput;
}

void remove_hook(guest::Rdram rdram) {
  // Moving to the done state in the same step means the hook is removed once; later steps only
  // report the cancel.
  call::render_hook_remove(rdram, data::popup_render_hook(rdram));
  data::popup_state(rdram) = kPopupDone;
}

// One frame's step; the result it reports.
int16_t step(guest::Rdram rdram, PopupMenuRecord menu) {
  const int32_t type = menu.menu_type();
  // Entries are reported from 1, so 0 can mean that nothing has been chosen yet: cursor 0 reports
  // 1. It is read before the state runs, and a choice made in take_input is therefore reported on
  // the next step.
  const int16_t chosen = static_cast<int16_t>(data::popup_cursor(rdram) + 1);
  // One case runs per frame. A case that changes the state takes effect on the next call, so a
  // confirmed cancel passes through the confirmed state before closing.
  switch (data::popup_state(rdram)) {
    case kPopupSetUp:
      set_up(rdram, menu);
      return 0;
    case kPopupInput:
      take_input(rdram, menu);
      return 0;
    case kPopupHiding: {
      const int32_t left = data::popup_timer(rdram);
      data::popup_timer(rdram) = left - 1;
      // A delay of 0 or less ends at once rather than counting down for ever.
      if (left <= 1) {
        data::popup_state(rdram) = kPopupHidden;
        return chosen;
      }
      return 0;
    }
    case kPopupReshowing:
      // Here the same timer counts up, from whatever value it holds, until it reaches the hide
      // delay. Input resumes on the next step.
      data::popup_timer(rdram) += 1;
      if (data::popup_timer(rdram) >= data::popup_hide_delay(rdram)) {
        data::popup_state(rdram) = kPopupInput;
        return chosen;
      }
      return 0;
    case kPopupRefusal:
      // The refusal is reported a frame before the windows change; the two states after it keep
      // that result standing.
      data::popup_state(rdram) = kPopupRefusalShow;
      return PopupMenuRecord::kRefusalShown;
    case kPopupRefusalShow:
      show_refusal(rdram);
      // popup_menu_update stores whatever is returned, so the old result has to be handed back to
      // survive the frame.
      return menu.result();
    case kPopupRefusalWait:
      // The refusal result lasts as long as the notice and becomes 0 in the frame that restores
      // the list.
      return wait_refusal(rdram) ? menu.result().get() : int16_t{0};
    case kPopupConfirm:
      ask_confirmation(rdram, type);
      return 0;
    case kPopupConfirmWait:
      wait_confirmation(rdram);
      return 0;
    case kPopupConfirmed:
      data::popup_state(rdram) = kPopupClose;
      return 0;
    case kPopupDeclined:
      decline(rdram, type);
      return 0;
    case kPopupChosenBattle:
      // The state does not move on by itself, so the dimming is repeated and the choice reported
      // on each step until something else changes the state.
      dim(rdram, type);
      data::popup_text_palette(rdram) = kPopupPaletteDimmed;
      return chosen;
    case kPopupChosenField:
      return chosen;
    case kPopupClose:
      // Windows are hidden first, then the menu is freed, then the hook removed. The cancel result
      // is returned now and again by the done state.
      if (popup_has_windows(type))
        queue_list_windows(rdram, type, kWindowHideAtOnce);
      call::popup_menu_free(rdram);
      remove_hook(rdram);
      return PopupMenuRecord::kCancelled;
    case kPopupClosed:
      // This state removes the hook without hiding windows or freeing the menu, which the close
      // state does itself.
      remove_hook(rdram);
      return PopupMenuRecord::kCancelled;
    case kPopupDone:
    case kPopupCancelledField:
      // Neither state leads anywhere from here, so the cancel result stays readable on later
      // frames.
      return PopupMenuRecord::kCancelled;
    case kPopupSwitch:
      return PopupMenuRecord::kSwitched;
    default:
      // The hidden state lands here, as does any number without a case, and reports that nothing
      // is pending.
      return 0;
  }
}

}  // namespace

void popup_menu_update(guest::Rdram rdram) {
  const PopupMenuRecord menu = current_popup_menu(rdram);
  // The result is overwritten on each call, so a value returned for one frame has to be read
  // before the next. step still sees the previous result, which the refusal states depend on.
  menu.result() = step(rdram, menu);
}
GUEST_FUNCTION(guest::kSection1, 0x800F1A10, popup_menu_update)

}  // namespace game
