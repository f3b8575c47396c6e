// The pause menu's frame: opening (images, shared HUD elements, the frame's windows, every
// page's init, the tabs laid out from the right, the tutorial's characters), the
// per-frame step (the tutorial filter, the close buttons, the help box's scrolling and
// the page calls), the close, the tutorial's input filter and the easing steps.

#include "pause_file_menus/pause_menu.h"

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "pause_detail.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_tabs.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// Opens, steps and closes the pause menu around its pages, which it reaches through their page
// records. Opening binds and initialises the pages before it lays out the tabs, because a page's
// init can decide whether that page is enabled. Each step stores the buttons in shared cells, lets
// the tutorial change them there, and has the rest of the menu read the result. Pages ask for help
// text by writing the wanted message, which the next step picks up. Closing releases the elements
// and sprites that opening created.
inline constexpr uint32_t kPauseImagesStart = 0x131340;
inline constexpr uint32_t kPauseImagesEnd = 0x135EE0;
GUEST_DATA(guest::kNoSection, 0x8023E000, kPauseImages, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80241ECC, kPauseCursorScript,
           guest::addr_t)  // the shared element that draws above the frame
inline constexpr uint32_t kHudFlagsAboveFrame = 0x20000080;
inline constexpr uint32_t kHudFlagsPlain = 0x80;
inline constexpr int32_t kTutorialFlag = 94;
inline constexpr int16_t kGameModeLeavePause = 11;
inline constexpr int32_t kTabsRightEdge = 225;
inline constexpr int32_t kTabSpacing = 45;
inline constexpr int32_t kTopPriority = 64;
inline constexpr int32_t kHelpLinePixels = 16;

// The help box's maximum scroll for a message: two lines shown, in steps of two.
int32_t help_max_scroll(guest::Rdram rdram, uint32_t message) {
  // Message 0 stands for no help text, so there is nothing to measure or scroll.
  if (message == 0)
    return 0;
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4);
  guest::store<int32_t>(rdram, out, 0);
  call::get_msg_properties(rdram, static_cast<int32_t>(message), 0, 0, 0, out, 0, 0, 0);
  int32_t lines = guest::load<int32_t>(rdram, out);
  // An odd count is rounded up so that scrolling by two can reach the last line: 5 lines become 6
  // and give a maximum of 4, while 1 or 2 lines give 0.
  if ((lines & 1) != 0)
    lines += 1;
  return std::max(lines - 2, 0);
}

}  // namespace

bool pause_tutorial_active(guest::Rdram rdram) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                               ScriptArgWord::variable(VarSpace::SaveFlags, kTutorialFlag).word) != 0;
}

uint32_t pause_get_menu_msg(guest::Rdram rdram, int32_t n) {
  return guest::load<uint32_t>(rdram, data::pause_menu_messages.address + 4 * static_cast<uint32_t>(n));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024EE80, pause_get_menu_msg)

int32_t pause_interp_step(guest::Rdram rdram, int32_t distance) {
  // Distances under 16 take their step from the table and longer ones move a flat 8, with the sign
  // put back at the end: -40 gives -8.
  const int32_t sign = distance > 0 ? 1 : distance < 0 ? -1 : 0;
  const int32_t m = distance < 0 ? -distance : distance;
  return sign * (m < 16 ? data::pause_interp_steps(rdram, m) : 8);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243418, pause_interp_step)

int32_t pause_ease_step_20(guest::Rdram rdram, int32_t distance) {
  const int32_t sign = call::int_sign(rdram, distance);
  // From 16 up the step is half the distance, capped at 20: 30 gives 15 and 100 gives 20. Shorter
  // distances use the table.
  const int32_t m = distance < 0 ? -distance : distance;
  return sign * (m > 15 ? std::min(m / 2, 20) : static_cast<int32_t>(data::pause_ease_steps_20(rdram, m)));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024346C, pause_ease_step_20)

void pause_tutorial_input(guest::Rdram rdram, guest::addr_t pressed_at, guest::addr_t repeat_at) {
  const uint32_t pressed = guest::load<uint32_t>(rdram, pressed_at);
  uint32_t out = 0;
  // One state is handled per call. After a right button in state 0, states 1 to 3 take a call each
  // and state 4 takes 16, so 19 calls pass with all input blanked before the next button is
  // awaited.
  switch (data::pause_tutorial_state(rdram)) {
    case 0: {
      const int32_t step = data::pause_tutorial_step(rdram);
      // Only the buttons the current step asks for get through. A press that mixes right and wrong
      // ones passes the right ones and makes no refusal sound.
      out = pressed & data::pause_tutorial_masks(rdram, step);
      if (out != 0)
        data::pause_tutorial_state(rdram) = 1;
      if (pressed != 0 && out == 0)
        call::sound_start(rdram, kPauseSoundRefused);
      // The first step only waits for its button; the menu does not see it.
      if (step == 0)
        out = 0;
      break;
    }
    case 1:
      // With the timer at 0, state 2 ends on its first call.
      data::pause_tutorial_timer(rdram) = 0;
      data::pause_tutorial_state(rdram) = 2;
      break;
    case 2:
      data::pause_tutorial_timer(rdram) -= 1;
      if (data::pause_tutorial_timer(rdram) <= 0)
        data::pause_tutorial_state(rdram) = 3;
      break;
    case 3:
      data::pause_tutorial_timer(rdram) = 16;
      data::pause_tutorial_state(rdram) = 4;
      // The step advances here, not at the press, so until now other code still reads the step
      // just completed.
      data::pause_tutorial_step(rdram) += 1;
      break;
    case 4:
      data::pause_tutorial_timer(rdram) -= 1;
      if (data::pause_tutorial_timer(rdram) <= 0)
        data::pause_tutorial_state(rdram) = 0;
      break;
    default:
      // In any other state the buttons are left as they came.
      return;
  }
  // Both cells get the filtered presses, so held-button repeats do not reach the menu while the
  // filter is at work.
  guest::store<uint32_t>(rdram, pressed_at, out);
  guest::store<uint32_t>(rdram, repeat_at, out);
}
GUEST_FUNCTION(kPauseMenuSection, 0x802442A0, pause_tutorial_input)

void pause_menu_init(guest::Rdram rdram) {
  // The page functions are called by address further down, so they are bound before the first
  // call.
  pause_bind_page_functions(rdram);
  // The cursor's script address, 0x80241ECC, lies inside the 0x4BA0 bytes loaded at 0x8023E000, so
  // the load comes before the elements are created from their scripts.
  call::load_rom_range(rdram, kPauseImagesStart, kPauseImagesEnd, data::kPauseImages);
  for (int32_t i = 0; i < 8; ++i) {
    const uint32_t script = data::pause_hud_scripts(rdram, i);
    const int32_t id = call::hud_element_alloc(rdram, script);
    data::pause_hud_ids(rdram, i) = id;
    call::hud_element_add_flags(rdram, id, script == data::kPauseCursorScript ? kHudFlagsAboveFrame : kHudFlagsPlain);
  }
  call::windows_setup_from_table(rdram, data::kPauseFrameWindows, kPauseFrameWindowCount);
  // Shown and wanted values both start at 0, so the help box measures nothing until a page asks
  // for a message.
  data::pause_help_shown_msg(rdram) = 0;
  data::pause_help_scroll_target(rdram) = 0;
  data::pause_help_scroll_pos(rdram) = 0;
  data::pause_help_max_scroll(rdram) = 0;
  data::pause_help_shown_icon(rdram) = 0;
  data::pause_help_msg(rdram) = 0;
  data::pause_help_icon(rdram) = 0;
  data::pause_page_index(rdram) = kPauseTabBar;
  // No enabled test here, unlike in the step and the cleanup: the flag may only be settled by the
  // init itself, and the tab layout below reads it.
  for (int32_t i = 0; i < kPausePages; ++i) {
    const MenuPageDesc page = pause_page(rdram, i);
    pause_detail::call_page(rdram, page, page.init());
  }
  // The tabs of the enabled pages from right to left; the others are put away.
  int32_t x = kTabsRightEdge;
  // Only an enabled page uses up a place, so a disabled one leaves no gap: the first enabled tab
  // gets x = 239, the next 194.
  for (int32_t k = kPausePages - 1; k >= 1; --k) {
    const int32_t window = kPauseTutorialWindow + k;
    if (pause_page(rdram, k).enabled() != 0) {
      ui_windows(rdram, window).x() = static_cast<int16_t>(x + 14);
      x -= kTabSpacing;
    } else {
      call::window_queue_update_fn(rdram, window, kWindowUpdateHide);
    }
  }
  // Read after the layout, since the highlight is placed 6 pixels right of the selected tab's
  // final position.
  const int32_t tab = pause_page(rdram, kPauseTabBar).col();
  ui_windows(rdram, kPauseTabHighlightWindow).x() =
      static_cast<int16_t>(ui_windows(rdram, kPauseFirstTabWindow + tab).x() + 6);
  if (pause_tutorial_active(rdram)) {
    for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i) {
      const PauseTutorialSprite record = pause_tutorial_sprite_records(rdram, i);
      data::pause_tutorial_sprites(rdram, i) = call::npc_sprite_instantiate(rdram, record.sprite(), record.address());
    }
    call::window_queue_update_fn(rdram, kPauseTutorialWindow, kWindowUpdateShow);
    call::sound_start(rdram, kPauseSoundTutorial);
  }
  call::window_set_priority(rdram, kPauseCursorWindow, kTopPriority);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244060, pause_menu_init)

void pause_menu_step(guest::Rdram rdram, uint32_t pressed, uint32_t repeat) {
  // Taken before the pages run, so this is the message they asked for in an earlier step.
  const uint32_t wanted_msg = data::pause_help_msg(rdram);
  const MenuPageDesc current = pause_page(rdram, data::pause_page_index(rdram));
  const bool tutorial = pause_tutorial_active(rdram);
  if (tutorial) {
    for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i)
      call::npc_sprite_animate(rdram, static_cast<uint32_t>(data::pause_tutorial_sprites(rdram, i)),
                               pause_tutorial_sprite_records(rdram, i).animation(), 1.0f);
  }
  // The buttons go into shared cells so that the tutorial filter can rewrite them by address and
  // the pages see the filtered values.
  data::pause_pressed_buttons(rdram) = pressed;
  data::pause_repeat_buttons(rdram) = repeat;
  if (tutorial)
    call::pause_tutorial_input(rdram, data::pause_pressed_buttons.address, data::pause_repeat_buttons.address);

  // Read back from the cell, not from the argument, so that the tutorial can also hold back the
  // closing buttons.
  const uint32_t now = data::pause_pressed_buttons(rdram);
  // Start closes from any page, B only from the tab bar; elsewhere B is left to the page. The
  // early return means no page runs in the closing step.
  if ((now & kMenuButtonStart) != 0 || ((now & kMenuButtonB) != 0 && data::pause_page_index(rdram) == kPauseTabBar)) {
    call::player_refresh_max_hp_fp(rdram);
    call::sound_start(rdram, kPauseSoundClosed);
    call::switch_game_mode(rdram, kGameModeLeavePause);
    return;
  }

  if (data::pause_help_icon(rdram) != data::pause_help_shown_icon(rdram))
    data::pause_help_shown_icon(rdram) = data::pause_help_icon(rdram);
  // A new message starts at its top, and its length is measured only on this change.
  if (wanted_msg != data::pause_help_shown_msg(rdram)) {
    data::pause_help_shown_msg(rdram) = wanted_msg;
    data::pause_help_scroll_target(rdram) = 0;
    data::pause_help_scroll_pos(rdram) = 0;
    data::pause_help_max_scroll(rdram) = help_max_scroll(rdram, wanted_msg);
  }
  const uint32_t held = data::pause_repeat_buttons(rdram);
  if ((held & kMenuButtonCUp) != 0)
    data::pause_help_scroll_target(rdram) = std::max(data::pause_help_scroll_target(rdram) - 2, 0);
  if ((held & kMenuButtonCDown) != 0)
    data::pause_help_scroll_target(rdram) =
        std::min<int32_t>(data::pause_help_scroll_target(rdram) + 2, data::pause_help_max_scroll(rdram));
  // The target counts lines and the position pixels: target 2 is 32 pixels, so from 0 the first
  // move is 8.
  data::pause_help_scroll_pos(rdram) += call::pause_interp_step(
      rdram, data::pause_help_scroll_target(rdram) * kHelpLinePixels - data::pause_help_scroll_pos(rdram));

  // Only the page that was current when the step began gets input, even if its handler changes the
  // page index.
  if (current.enabled() != 0)
    pause_detail::call_page(rdram, current, current.handle_input());
  // Updates run for every enabled page, after the input, so they act on this step's selection.
  for (int32_t i = 0; i < kPausePages; ++i) {
    const MenuPageDesc page = pause_page(rdram, i);
    if (page.enabled() != 0)
      pause_detail::call_page(rdram, page, page.update());
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244424, pause_menu_step)

void pause_cleanup(guest::Rdram rdram) {
  for (int32_t i = 0; i < 8; ++i)
    call::hud_element_destroy(rdram, data::pause_hud_ids(rdram, i));
  // The sprites exist only if the tutorial was active at opening, so the flag must still read the
  // same here.
  if (pause_tutorial_active(rdram)) {
    for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i)
      call::npc_sprite_release(rdram, data::pause_tutorial_sprites(rdram, i));
  }
  for (int32_t i = 0; i < kPausePages; ++i) {
    const MenuPageDesc page = pause_page(rdram, i);
    // A page that disabled itself in its init may have allocated nothing, as the partner page
    // does, so its cleanup is skipped.
    if (page.enabled() != 0)
      pause_detail::call_page(rdram, page, page.cleanup());
  }
  for (int32_t window = kPauseFirstWindow; window <= kPauseLastWindow; ++window)
    call::window_queue_update_fn(rdram, window, kWindowUpdateHide);
  call::window_queue_update_fn(rdram, kPauseCursorWindow, kWindowUpdateHide);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244708, pause_cleanup)

}  // namespace game
