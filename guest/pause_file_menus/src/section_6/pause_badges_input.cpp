// The badge page's input: the kind selector and the list, equipping and unequipping with
// A against the badge points and the free slots, the refusal popups, the help text and
// the way back.

#include "calls/audio_engine.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "game_data/item_table.h"
#include "pause_list.h"

namespace game {

namespace pause_badges_input {

// Turns one call's buttons into changes of the page state that the drawing code reads: popup,
// focus, kind and cursor. A goes to press_a and ends the call, so movement, help text and B are
// not looked at. Otherwise any button closes the popup and still acts; the focus decides whether
// up and down switch the kind or move through the list, and the help text is chosen after that. B
// comes last and steps back from the list to the kind selector, or from there to the tab bar.
enum Sound : int32_t {
  kSoundEquipped = 5,
  kSoundUnequipped = 6,
  kSoundKind = 200,
  kSoundEnter = 201,
  kSoundBack = 202,
  kSoundRefused = 541,
};
constexpr int32_t kTextOwnedHelp = 76, kTextEquippedHelp = 77;

// With a popup open, A does nothing but close it. On the kind selector it enters the list, unless
// the entry at the cursor is the placeholder.
void press_a(guest::Rdram rdram) {
  if (data::pause_badge_popup(rdram) != 0) {
    data::pause_badge_popup(rdram) = 0;
    return;
  }
  const int16_t id = data::pause_badge_list(rdram, data::pause_badge_cursor(rdram));
  if (data::pause_badge_focus(rdram) == 0) {
    if (id == kListNoEntry) {
      call::sound_start(rdram, kSoundRefused);
    } else {
      data::pause_badge_focus(rdram) = 1;
      call::sound_start(rdram, kSoundEnter);
    }
    return;
  }
  // The equip attempt itself reports whether the badge was already on, which makes A a toggle. The
  // list is not rebuilt here, so an unequipped badge keeps its row until B leaves the list.
  switch (call::pause_badges_try_equip(rdram, id)) {
    case kEquipAlready:
      call::sound_start(rdram, kSoundUnequipped);
      call::pause_badges_try_unequip(rdram, id);
      break;
    case kEquipRefused:
      call::sound_start(rdram, kSoundRefused);
      // draw_popup picks its text by this number: 1 for points, 2 for slots.
      data::pause_badge_popup(rdram) = 1;
      break;
    case kEquipNoSlot:
      call::sound_start(rdram, kSoundRefused);
      data::pause_badge_popup(rdram) = 2;
      break;
    case kEquipDone:
      call::sound_start(rdram, kSoundEquipped);
      break;
    default:
      break;
  }
}

}  // namespace pause_badges_input

void pause_badges_handle_input(guest::Rdram rdram, MenuPageDesc) {
  using namespace pause_badges_input;
  // A and B use the fresh presses, movement the repeating ones, so holding the stick keeps moving.
  const uint32_t pressed = data::pause_pressed_buttons(rdram), held = data::pause_repeat_buttons(rdram);
  if ((pressed & kMenuButtonA) != 0) {
    press_a(rdram);
    return;
  }
  if (pressed != 0 || held != 0)
    data::pause_badge_popup(rdram) = 0;
  if (data::pause_badge_count(rdram) != 0) {
    if (data::pause_badge_focus(rdram) == 0) {
      if ((held & (kMenuStickUp | kMenuStickDown)) != 0) {
        // With two kinds, up and down both switch to the other one.
        const int32_t kind = data::pause_badge_kind(rdram) == 0 ? 1 : 0;
        if (kind != data::pause_badge_kind(rdram)) {
          data::pause_badge_kind(rdram) = kind;
          call::sound_start(rdram, kSoundKind);
          call::pause_badges_build_list(rdram, kind);
        }
      }
    } else {
      pause_list::move_cursor(rdram, pause_list::kBadges, held);
    }
  }
  if (data::pause_badge_focus(rdram) != 0) {
    const int32_t id = data::pause_badge_selected(rdram);
    // None of these three values is a badge, so there is no item record to read a description
    // from.
    if (id == 0 || id == kListNoEntry || id == kListFiller) {
      data::pause_help_msg(rdram) = 0;
      data::pause_help_icon(rdram) = 0;
    } else {
      data::pause_help_msg(rdram) = static_cast<uint32_t>(item_record(rdram, id).description_msg().get());
    }
  } else {
    data::pause_help_msg(rdram) =
        call::pause_get_menu_msg(rdram, data::pause_badge_kind(rdram) == 0 ? kTextOwnedHelp : kTextEquippedHelp);
    data::pause_help_icon(rdram) = 0;
  }
  if ((pressed & kMenuButtonB) != 0) {
    call::sound_start(rdram, kSoundBack);
    if (data::pause_badge_focus(rdram) == 0) {
      data::pause_page_index(rdram) = kPauseTabBar;
    } else {
      data::pause_badge_focus(rdram) = 0;
      // Equipped badges may have changed while the list had the focus, so the maximums are
      // refreshed on the way out.
      call::player_refresh_max_hp_fp(rdram);
      if (data::pause_badge_kind(rdram) == 1)
        call::pause_badges_build_list(rdram, 1);
    }
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x802490A8, pause_badges_handle_input)

}  // namespace game
