// The partner page's init, input and per-frame turn of the carousel, and the portraits
// read from the asset archive as the carousel reaches them.

#include <cstdlib>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "guest/frame.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "system_library/string_lz.h"

namespace game {

namespace pause_partners {

// Runs the partner page: init lists the partners in the party, input moves the selection, and
// update eases the carousel's angle toward it. Two kinds of index are in use: a position in the
// party list, such as the selection, and the fixed slot that the list gives for it, which leads to
// the partner's id, sprite and portrait. Input changes the selection at once, while the angle
// follows over later updates. Portraits go into two buffers, each remembering its slot so that it
// is reloaded only on a change.
constexpr int32_t kSoundMove = 199, kSoundConfirm = 201, kSoundBack = 202;
constexpr uint32_t kHudFlagMenu = 0x80;
// Equals no slot, so the next load into a buffer marked with it cannot be skipped.
constexpr int32_t kNoPortrait = -1;

// The selection is a position in the party list, and the list turns it into a slot.
int32_t selected_slot(guest::Rdram rdram) { return data::pause_partner_slots(rdram, data::pause_partner_selected(rdram)); }
int32_t selected_rank(guest::Rdram rdram) {
  return player_stats(rdram).partner_level(data::pause_partner_ids(rdram, selected_slot(rdram)));
}
int32_t selected_move_count(guest::Rdram rdram) { return pause_partner_move_count(selected_rank(rdram)); }

// Turns the carousel by the Z and R buttons and the stick; a wrap past either end turns
// the angle a whole circle so that the carousel keeps turning the short way.
void turn(guest::Rdram rdram, uint32_t repeat) {
  const int32_t count = data::pause_partner_count(rdram);
  // With fewer than two partners there is nowhere to turn. Outside the carousel, Z or R must be
  // among the buttons, so the stick alone does nothing here.
  if (count < 2 ||
      (data::pause_partner_focus(rdram) != kPausePartnerCarousel && (repeat & (kMenuButtonZ | kMenuButtonR)) == 0))
    return;
  // Stick and buttons add up: left with R cancels out, while left with Z moves two places.
  int32_t delta = 0;
  if ((repeat & kMenuStickLeft) != 0)
    --delta;
  if ((repeat & kMenuStickRight) != 0)
    ++delta;
  if ((repeat & kMenuButtonZ) != 0)
    --delta;
  if ((repeat & kMenuButtonR) != 0)
    ++delta;
  if (delta == 0)
    return;
  call::sound_start(rdram, kSoundMove);
  int32_t selected = data::pause_partner_selected(rdram) + delta;
  float angle = data::pause_partner_angle(rdram);
  if (selected < 0) {
    selected = count - 1;
    // The angle may still be easing from an earlier wrap; the test keeps a second circle from
    // being added to one already at 360 or more.
    if (angle < 360.0f)
      angle += 360.0f;
  } else if (selected >= count) {
    selected = 0;
    // With 4 partners, going right from the last at 270 degrees makes the angle -90, so update
    // turns 90 degrees forward to 0 and not 270 back.
    if (angle > 0.0f)
      angle -= 360.0f;
  }
  data::pause_partner_selected(rdram) = selected;
  data::pause_partner_angle(rdram) = angle;
  // The row belonged to the previous partner's list, which may be longer than the new one.
  data::pause_partner_move_row(rdram) = 0;
}

void move_through_list(guest::Rdram rdram, uint32_t repeat, int32_t moves) {
  const int32_t old = data::pause_partner_move_row(rdram);
  int32_t row = old;
  if ((repeat & kMenuStickUp) != 0)
    --row;
  if ((repeat & kMenuStickDown) != 0)
    ++row;
  // Both ends wrap. With a single move the row comes back to 0, equals the old one, and no sound
  // plays.
  if (row < 0)
    row = moves - 1;
  else if (row >= moves)
    row = 0;
  data::pause_partner_move_row(rdram) = row;
  if (row != old)
    call::sound_start(rdram, kSoundMove);
}

void load_portrait(guest::Rdram rdram, int32_t buffer, int32_t slot) {
  // The buffer already holds this slot's portrait, so the archive read and the unpacking are
  // spared.
  if (data::pause_partner_portrait_cached(rdram, buffer) == slot)
    return;
  data::pause_partner_portrait_cached(rdram, buffer) = slot;
  guest::Frame frame(rdram);
  const guest::addr_t unpacked_size = frame.bytes(4);
  const guest::addr_t packed =
      call::read_asset_from_archive(rdram, data::pause_partner_portrait_names(rdram, slot), unpacked_size);
  call::decode_lz_asset(rdram, LzAssetHeader(rdram, packed), data::pause_partner_portrait_buffers(rdram, buffer));
  // The packed copy is only needed until it is decoded into the buffer.
  call::general_heap_free(rdram, packed);
}

}  // namespace pause_partners

void pause_partners_init(guest::Rdram rdram, MenuPageDesc page) {
  // Packs the slots of partners in the party to the front of the list in slot order; entries from
  // count on are not set.
  int32_t count = 0;
  for (int32_t slot = 0; slot < kPausePartnerSlots; ++slot)
    if (player_stats(rdram).partner_in_party(data::pause_partner_ids(rdram, slot)) != 0)
      data::pause_partner_slots(rdram, count++) = slot;
  data::pause_partner_count(rdram) = count;
  // Returning here, before any sprite or element exists, fits pause_cleanup, which skips the
  // cleanup of a disabled page.
  if (count == 0) {
    call::window_queue_update_fn(rdram, kPausePartnerWindow, kWindowUpdateHide);
    page.enabled() = 0;
    return;
  }
  // Sprites are made for every slot, in the party or not, and cleanup releases them over the same
  // range.
  for (int32_t slot = 0; slot < kPausePartnerSlots; ++slot) {
    const PauseSpriteAnims anims = pause_partner_anims(rdram, slot);
    data::pause_partner_sprites(rdram, slot) = call::npc_sprite_instantiate(rdram, anims.idle(), anims.address());
  }
  for (int32_t i = 0; i < kPausePartnerSlots; ++i) {
    data::pause_partner_hud(rdram, i) = call::hud_element_alloc(rdram, data::pause_partner_hud_scripts(rdram, i));
    call::hud_element_add_flags(rdram, data::pause_partner_hud(rdram, i), pause_partners::kHudFlagMenu);
  }
  // The page's address must be in the descriptors before the windows are set up from them.
  for (int32_t i = 0; i < kPausePartnerWindowCount; ++i)
    WindowSetupDesc(rdram, data::kPausePartnerWindows + WindowSetupDesc::kSize * static_cast<uint32_t>(i)).draw_arg() =
        page.address();
  call::windows_setup_from_table(rdram, data::kPausePartnerWindows, kPausePartnerWindowCount);

  // Stays at the first position if the current partner is not in the list.
  int32_t selected = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (data::pause_partner_ids(rdram, data::pause_partner_slots(rdram, i)) == player_stats(rdram).current_partner()) {
      selected = i;
      break;
    }
  }
  data::pause_partner_selected(rdram) = selected;
  data::pause_partner_move_row(rdram) = 0;
  data::pause_partner_focus(rdram) = kPausePartnerCarousel;
  // The same whole-number division as in update, so the carousel opens already at rest: position 3
  // of 7 gives 1080 / 7 = 154 in both.
  data::pause_partner_angle(rdram) = static_cast<float>(selected * 360 / count);
  // The buffers may hold anything since the menu was last open: both are read anew.
  data::pause_partner_portrait_cached(rdram, 0) = pause_partners::kNoPortrait;
  data::pause_partner_portrait_cached(rdram, 1) = pause_partners::kNoPortrait;
  // Must follow the two resets above, or an old mark could make the load skip a buffer.
  call::pause_partners_load_portraits(rdram, 0);
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024C0E0, pause_partners_init)

void pause_partners_handle_input(guest::Rdram rdram, MenuPageDesc) {
  const uint32_t repeat = data::pause_repeat_buttons(rdram), pressed = data::pause_pressed_buttons(rdram);
  pause_partners::turn(rdram, repeat);
  // Counted after the turn, so that the window's height and the row's limits fit the partner now
  // selected: 3 moves give a height of 69.
  const int32_t moves = pause_partners::selected_move_count(rdram);
  ui_windows(rdram, kPausePartnerMoveWindow).height() = static_cast<int16_t>(13 * moves + 30);
  if (data::pause_partner_focus(rdram) == kPausePartnerMoveList)
    pause_partners::move_through_list(rdram, repeat, moves);

  // The return leaves the help text as it was; the move's own text is set on the next step.
  if ((pressed & kMenuButtonA) != 0 && data::pause_partner_focus(rdram) == kPausePartnerCarousel) {
    data::pause_partner_focus(rdram) = kPausePartnerMoveList;
    call::sound_start(rdram, pause_partners::kSoundConfirm);
    call::window_queue_update_fn(rdram, kPausePartnerMoveWindow, kWindowUpdateShow);
    return;
  }
  // B goes back one level at a time, from the move list to the carousel and from there to the tab
  // bar.
  if ((pressed & kMenuButtonB) != 0) {
    if (data::pause_partner_focus(rdram) == kPausePartnerMoveList) {
      data::pause_partner_focus(rdram) = kPausePartnerCarousel;
      call::window_queue_update_fn(rdram, kPausePartnerMoveWindow, kWindowUpdateHide);
    } else {
      data::pause_page_index(rdram) = kPauseTabBar;
    }
    call::sound_start(rdram, pause_partners::kSoundBack);
    return;
  }
  const int32_t slot = pause_partners::selected_slot(rdram);
  data::pause_help_icon(rdram) = 0;
  if (data::pause_partner_focus(rdram) == kPausePartnerMoveList) {
    // The move is found from the slot's first move and the row, so the help text follows the
    // cursor through the list.
    const int32_t move = pause_partner_move(data::pause_partner_first_move(rdram, slot), data::pause_partner_move_row(rdram));
    data::pause_help_msg(rdram) = move_table(rdram, move).help_msg();
  } else {
    data::pause_help_msg(rdram) = data::pause_partner_help(rdram, slot);
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024C338, pause_partners_handle_input)

void pause_partners_update(guest::Rdram rdram, MenuPageDesc) {
  const int32_t count = data::pause_partner_count(rdram);
  if (count < 1)  // a page without partners is never enabled; nothing to turn toward
    return;
  const int32_t target = data::pause_partner_selected(rdram) * 360 / count;
  const float angle = data::pause_partner_angle(rdram);
  const float diff = static_cast<float>(target) - angle;
  const int32_t d = static_cast<int32_t>(diff);
  const int32_t sign = call::int_sign(rdram, d);
  // Within 16 degrees a table gives the step and the angle's fraction is dropped, so it can land
  // exactly on the whole-degree target: at 150.6 with target 154, d is 3 and the new angle is 150
  // plus the table's entry 3.
  if (std::abs(d) < 16) {
    const int32_t step = data::pause_partner_turn_steps(rdram, std::abs(d)) * sign;
    data::pause_partner_angle(rdram) = static_cast<float>(static_cast<int32_t>(angle)) + static_cast<float>(step);
  } else {
    // Farther away, each update covers a fixed fraction of what remains, so the turn slows as it
    // nears the target.
    data::pause_partner_angle(rdram) =
        static_cast<float>(static_cast<double>(angle) + static_cast<double>(diff) * data::pause_partner_turn_fraction(rdram));
  }
  // Only party members are animated, though sprites exist for all slots.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = data::pause_partner_slots(rdram, i);
    const PauseSpriteAnims anims = pause_partner_anims(rdram, slot);
    call::npc_sprite_animate(rdram, static_cast<uint32_t>(data::pause_partner_sprites(rdram, slot)),
                             i == data::pause_partner_selected(rdram) ? anims.selected() : anims.idle(), 1.0f);
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024C7A4, pause_partners_update)

void pause_partners_cleanup(guest::Rdram rdram, MenuPageDesc) {
  // Covers all slots, as init does, and relies on init having got past its empty-party return.
  for (int32_t i = 0; i < kPausePartnerSlots; ++i)
    call::hud_element_destroy(rdram, data::pause_partner_hud(rdram, i));
  for (int32_t slot = 0; slot < kPausePartnerSlots; ++slot)
    call::npc_sprite_release(rdram, data::pause_partner_sprites(rdram, slot));
}

// The argument is a position in the party list, not a slot; the list turns it into one for the
// load.
void pause_partners_load_portraits(guest::Rdram rdram, int32_t slot) {
  const int32_t count = data::pause_partner_count(rdram);
  // Out-of-range positions leave the buffers alone, and an empty party never reaches the division
  // by count.
  if (count < 1 || slot < 0 || slot >= count)
    return;
  pause_partners::load_portrait(rdram, 0, data::pause_partner_slots(rdram, slot));
  // The second buffer takes the next partner around the circle: with 5 partners, position 4 is
  // followed by 0. A lone partner fills both buffers.
  pause_partners::load_portrait(rdram, 1, data::pause_partner_slots(rdram, (slot + 1) % count));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024ADE0, pause_partners_load_portraits)

}  // namespace game
