// The command wheel's state setters, its clean-up and its update: the build of its HUD
// elements, the appear animation, the input and the disabled option's popup.

#include "battle_menus/command_wheel.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/hud_sprites.h"
#include "command_wheel_ring.h"
#include "data/battle_core.h"
#include "data/battle_menus.h"
#include "game_data/battle_record.h"
#include "guest/call.h"
#include "guest/data.h"

namespace game {

namespace wheel_update {

// Runs a battle menu wheel as a state machine over shared main_menu data. btl_command_wheel_begin
// selects the build state, and successive updates create the HUD elements, count down the
// appearance and then read input. An enabled choice leads to the chosen state, while a refused one
// passes through a popup and returns to input. The other setters conceal, dim or bring back a
// wheel that is already built, mostly leaving the next update to finish the change. Input and
// drawing depend on each other: input sets the turning flag, and the draw code clears it when the
// wheel comes to rest.
GUEST_DATA(kBattleSection, 0x80292C00, kDiscScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292BD8, kBaseScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292CF4, kSwitchBgScript, guest::addr_t)
constexpr guest::addr_t kSwitchScripts[3] = {0x80292C50, 0x80292C7C, 0x80292CB8};
// Indexed together with kSwitchScripts: entry i gives the screen position of the hint made from
// script i.
constexpr int16_t kSwitchX[3] = {94, 81, 102}, kSwitchY[3] = {209, 210, 210};
constexpr uint32_t kHidden = 0x2, kOwnerDrawn = 0x80, kHudFlag8000 = 0x8000;
// Each direction mask holds two bits, and input() accepts either of them.
constexpr uint32_t kConfirm = 0x8000, kBack = 0x50000, kForward = 0xA0000;
constexpr int32_t kSoundMove = 200, kSoundConfirm = 201, kSoundRefused = 541;
constexpr int32_t kPopupFrames = 90;
// The slide runs from 100 down to 0. The draw code subtracts it from the base's x and adds it to
// its y, so the base comes in from the lower left.
constexpr int16_t kSlideFull = 100;
constexpr int8_t kAppearFrames = 3;

// The base and its turning copy differ only in their draw byte and x.
void make_base(guest::Rdram rdram, int32_t id, int32_t draw_byte, int32_t x) {
  call::hud_element_add_transform(rdram, id);
  call::hud_element_set_byte_44(rdram, id, draw_byte);
  call::hud_element_set_screen_pos(rdram, id, x, 212);
  call::hud_element_tint(rdram, id, 0, 91, 127);
  call::hud_element_pivot_at(rdram, id, 16, -16);
  call::hud_element_add_flags(rdram, id, kOwnerDrawn);
  call::hud_element_remove_flags(rdram, id, kHudFlag8000);
  call::hud_element_set_opacity(rdram, id, 240);
}

// Needs the option count, initial option, icons and turn base to be filled in beforehand. Each run
// allocates a fresh set of elements and overwrites the stored ids, so an earlier set has to go
// through btl_command_wheel_free first.
void build(guest::Rdram rdram) {
  data::main_menu_centre_x(rdram) = kWheelCentreX;
  data::main_menu_centre_y(rdram) = kWheelCentreY;
  data::main_menu_turning(rdram) = 0;
  data::main_menu_turn_speed(rdram) = kWheelTurnSpeed;
  const uint8_t base = static_cast<uint8_t>(data::main_menu_initial_option(rdram));
  data::main_menu_base_option(rdram) = static_cast<int8_t>(base);
  // The offset counts from the initial option, and these limits keep base plus offset within 0 to
  // count - 1. With 5 options and initial option 1, the offset may run from -1 to 3.
  data::main_menu_min_offset(rdram) = static_cast<int8_t>(-base);
  data::main_menu_max_offset(rdram) =
      static_cast<int8_t>(static_cast<uint8_t>(data::main_menu_option_count(rdram)) - base - 1);
  for (int32_t i = 0; i < data::main_menu_option_count(rdram); ++i) {
    const int32_t icon = call::hud_element_alloc(rdram, data::main_menu_option_icon(rdram, i));
    data::main_menu_option_huds(rdram, i) = icon;
    call::hud_element_set_byte_44(rdram, icon, 5);
    call::hud_element_add_flags(rdram, icon, kHudFlag8000);
    call::hud_element_add_flags(rdram, icon, kOwnerDrawn);
    // Icons and discs stay hidden until the last step of appear(), because they have no ring
    // position before then.
    call::hud_element_add_flags(rdram, icon, kHidden);
    call::hud_element_set_zoom(rdram, icon, 0.75f);
    const int32_t disc = call::hud_element_alloc(rdram, data::kDiscScript);
    data::main_menu_option_disc_huds(rdram, i) = disc;
    call::hud_element_add_transform(rdram, disc);
    call::hud_element_set_byte_44(rdram, disc, 10);
    call::hud_element_add_flags(rdram, disc, kOwnerDrawn);
    call::hud_element_add_flags(rdram, disc, kHudFlag8000);
    call::hud_element_add_flags(rdram, disc, kHidden);
  }

  const int32_t cursor = call::hud_element_alloc(rdram, data::kDiscScript);
  data::main_menu_cursor_hud(rdram) = cursor;
  call::hud_element_add_transform(rdram, cursor);
  call::hud_element_set_byte_44(rdram, cursor, 7);
  call::hud_element_add_flags(rdram, cursor, kOwnerDrawn);
  call::hud_element_add_flags(rdram, cursor, kHudFlag8000);
  call::hud_element_add_flags(rdram, cursor, kHidden);

  // Both base elements use the same script. The first stays upright, while the second is tilted by
  // the draw code as the wheel turns. Their position and opacity set here are replaced on each
  // drawn frame.
  const int32_t base_hud = call::hud_element_alloc(rdram, data::kBaseScript);
  data::main_menu_base_hud(rdram) = base_hud;
  make_base(rdram, base_hud, 0, 40);
  const int32_t spin = call::hud_element_alloc(rdram, data::kBaseScript);
  data::main_menu_base_spin_hud(rdram) = spin;
  make_base(rdram, spin, 2, 39);

  const int32_t pointer = call::hud_element_alloc(rdram, data::kPointerScript);
  data::main_menu_pointer_hud(rdram) = pointer;
  call::hud_element_add_transform(rdram, pointer);
  call::hud_element_set_byte_44(rdram, pointer, 20);
  call::hud_element_set_screen_pos(rdram, pointer, 78, 178);
  call::hud_element_tint(rdram, pointer, 255, 255, 255);
  call::hud_element_pivot_at(rdram, pointer, 0, 0);
  call::hud_element_turn(rdram, pointer, 0.0f, 0.0f, -45.0f);
  call::hud_element_set_opacity(rdram, pointer, 200);
  call::hud_element_add_flags(rdram, pointer, kOwnerDrawn);
  call::hud_element_add_flags(rdram, pointer, kHudFlag8000);
  call::hud_element_add_flags(rdram, pointer, kHidden);

  const int32_t background = call::hud_element_alloc(rdram, data::kSwitchBgScript);
  data::main_menu_switch_bg_hud(rdram) = background;
  call::hud_element_set_byte_44(rdram, background, 0);
  call::hud_element_set_screen_pos(rdram, background, 97, 208);
  call::hud_element_tint(rdram, background, 255, 255, 255);
  call::hud_element_add_flags(rdram, background, kOwnerDrawn);
  call::hud_element_remove_flags(rdram, background, kHudFlag8000);
  call::hud_element_set_opacity(rdram, background, 230);

  for (int32_t i = 0; i < 3; ++i) {
    const int32_t hint = call::hud_element_alloc(rdram, kSwitchScripts[i]);
    data::main_menu_switch_huds(rdram, i) = hint;
    call::hud_element_set_byte_44(rdram, hint, 5);
    call::hud_element_remove_flags(rdram, hint, kHudFlag8000);
    call::hud_element_add_flags(rdram, hint, kOwnerDrawn);
    call::hud_element_set_screen_pos(rdram, hint, kSwitchX[i], kSwitchY[i]);
  }

  // The state is already the appearing one when this call returns, so a draw before the next
  // update needs a valid slide. At 100 the base is drawn at x -60, y 312.
  data::main_menu_slide(rdram) = kSlideFull;
  data::main_menu_appear_timer(rdram) = kAppearFrames;
  data::main_menu_state(rdram) = kWheelAppear;
  data::main_menu_angle(rdram) = static_cast<float>(data::main_menu_turn_base(rdram) * kWheelStep);
}

// Takes four updates. Timer values 3, 2 and 1 give slides of 100, 66 and 33 through integer
// division, and the fourth update, at 0, sets the slide to 0, places the ring and opens input.
void appear(guest::Rdram rdram) {
  const int8_t t = data::main_menu_appear_timer(rdram);
  data::main_menu_slide(rdram) = static_cast<int16_t>(t * kSlideFull / kAppearFrames);
  if (t != 0) {
    if (t == 1)
      call::hud_element_remove_flags(rdram, data::main_menu_pointer_hud(rdram), kHidden);
    data::main_menu_appear_timer(rdram) = static_cast<int8_t>(t - 1);
    return;
  }
  // Clearing the offset makes the draw code's target equal to the start angle, so the wheel is at
  // rest when input begins.
  data::main_menu_offset(rdram) = 0;
  data::main_menu_prev_offset(rdram) = 0;
  const float start = static_cast<float>(data::main_menu_turn_base(rdram) * kWheelStep);
  data::main_menu_angle(rdram) = start;
  float angle = start;
  for (int32_t i = 0; i < data::main_menu_option_count(rdram); ++i) {
    const WheelPoint at = wheel_ring_point(rdram, angle);
    const int32_t x = static_cast<int32_t>(static_cast<float>(data::main_menu_centre_x(rdram)) + at.x);
    const int32_t y = static_cast<int32_t>(static_cast<float>(data::main_menu_centre_y(rdram)) + at.y);
    const int32_t icon = data::main_menu_option_huds(rdram, i), disc = data::main_menu_option_disc_huds(rdram, i);
    call::hud_element_set_screen_pos(rdram, icon, x, y);
    call::hud_element_remove_flags(rdram, icon, kHidden);
    call::hud_element_set_screen_pos(rdram, disc, x, y);
    call::hud_element_set_opacity(rdram, disc, 100);
    call::hud_element_remove_flags(rdram, disc, kHidden);
    // Option i sits i steps on from the start angle. The draw loops walk the ring the same way, so
    // the two must agree.
    angle += static_cast<float>(kWheelStep);
  }
  // These are starting values for the cursor. Once input begins, draw_discs() gives it a new
  // position, opacity and zoom whenever it draws the selected option.
  const WheelPoint at = wheel_ring_point(rdram, start);
  const int32_t cursor = data::main_menu_cursor_hud(rdram);
  call::hud_element_set_screen_pos(rdram, cursor,
                                   static_cast<int32_t>(static_cast<float>(data::main_menu_centre_x(rdram)) + at.x),
                                   static_cast<int32_t>(static_cast<float>(data::main_menu_centre_y(rdram)) + at.y));
  call::hud_element_set_opacity(rdram, cursor, 180);
  call::hud_element_set_zoom(rdram, cursor, 0.85f);
  call::hud_element_remove_flags(rdram, cursor, kHidden);
  data::main_menu_state(rdram) = kWheelInput;
}

void input(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // Confirm is tested first and returns, so a direction pressed in the same frame cannot change
  // the option being confirmed. It also works while the wheel is still turning, since the offset
  // already names the new option.
  if (battle.buttons_pressed() & kConfirm) {
    const int32_t selected = data::main_menu_base_option(rdram) + data::main_menu_offset(rdram);
    // Only the exact value 1 counts as enabled. Any other value plays the refusal sound and stores
    // the option's error message for the popup, which opens on the next update.
    if (data::main_menu_option_enabled(rdram, selected) == 1) {
      call::sound_start(rdram, kSoundConfirm);
      data::main_menu_state(rdram) = kWheelChosen;
    } else {
      call::sound_start(rdram, kSoundRefused);
      data::main_menu_state(rdram) = kWheelPopup;
      data::main_menu_error_msg(rdram) =
          static_cast<int8_t>(static_cast<uint8_t>(data::main_menu_option_error(rdram, selected)));
    }
    return;
  }
  // Saving the offset before the moves lets the comparison below detect a real change. Pushing
  // against either limit therefore makes no sound and starts no turn.
  data::main_menu_prev_offset(rdram) = data::main_menu_offset(rdram);
  // A new step waits until turn() in the draw code has cleared this flag, so the wheel moves one
  // option at a time. If both directions are held between the limits, the two steps cancel out.
  if (data::main_menu_turning(rdram) == 0) {
    const uint32_t repeat = battle.buttons_repeated();
    if ((repeat & kBack) && data::main_menu_min_offset(rdram) < data::main_menu_offset(rdram))
      data::main_menu_offset(rdram) -= 1;
    if ((repeat & kForward) && data::main_menu_offset(rdram) < data::main_menu_max_offset(rdram))
      data::main_menu_offset(rdram) += 1;
  }
  if (data::main_menu_prev_offset(rdram) != data::main_menu_offset(rdram)) {
    data::main_menu_turning(rdram) = 1;
    call::sound_start(rdram, kSoundMove);
  }
}

}  // namespace wheel_update

// Only resets opacities, message and state; the elements are created by the next update. A message
// of -1 means that no error is pending.
void btl_command_wheel_begin(guest::Rdram rdram) {
  data::main_menu_opacity(rdram) = 255;
  data::main_menu_dim_opacity(rdram) = 255;
  data::main_menu_state(rdram) = kWheelBuild;
  data::main_menu_error_msg(rdram) = -1;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1000, btl_command_wheel_begin)

void btl_command_wheel_conceal(guest::Rdram rdram) {
  data::main_menu_appear_timer(rdram) = 3;
  data::main_menu_state(rdram) = kWheelConceal;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1030, btl_command_wheel_conceal)

void btl_command_wheel_reopen(guest::Rdram rdram) {
  data::main_menu_state(rdram) = kWheelInput;
  data::main_menu_opacity(rdram) = 255;
  data::main_menu_dim_opacity(rdram) = 255;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1050, btl_command_wheel_reopen)

void btl_command_wheel_restore(guest::Rdram rdram) {
  data::main_menu_dim_opacity(rdram) = 255;
  data::main_menu_state(rdram) = kWheelRestore;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1078, btl_command_wheel_restore)

void btl_command_wheel_dim(guest::Rdram rdram) {
  data::main_menu_dim_opacity(rdram) = kWheelDimmed;
  data::main_menu_state(rdram) = kWheelDim;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1098, btl_command_wheel_dim)

void btl_command_wheel_free(guest::Rdram rdram) {
  for (int32_t i = 0; i < data::main_menu_option_count(rdram); ++i) {
    call::hud_element_destroy(rdram, data::main_menu_option_huds(rdram, i));
    call::hud_element_destroy(rdram, data::main_menu_option_disc_huds(rdram, i));
  }
  for (const guest::Global<int32_t>& element :
       {data::main_menu_cursor_hud, data::main_menu_base_hud, data::main_menu_base_spin_hud,
        data::main_menu_pointer_hud, data::main_menu_switch_bg_hud})
    call::hud_element_destroy(rdram, element(rdram));
  for (int32_t i = 0; i < 3; ++i)
    call::hud_element_destroy(rdram, data::main_menu_switch_huds(rdram, i));
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A10B8, btl_command_wheel_free)

int32_t btl_command_wheel_update(guest::Rdram rdram) {
  switch (data::main_menu_state(rdram)) {
    case kWheelBuild:
      wheel_update::build(rdram);
      break;
    case kWheelAppear:
      wheel_update::appear(rdram);
      break;
    case kWheelInput:
      wheel_update::input(rdram);
      break;
    case kWheelPopup:
      // Opening the popup has its own state so that it happens once. The following state only
      // waits for it to close.
      call::btl_open_message_popup(rdram, data::main_menu_error_msg(rdram), wheel_update::kPopupFrames);
      data::main_menu_state(rdram) = kWheelPopupShown;
      break;
    case kWheelPopupShown:
      if (call::btl_message_popup_is_shown(rdram) == 0) {
        // The offset was not touched by the refusal, so input resumes on the option that was
        // refused.
        data::main_menu_error_msg(rdram) = -1;
        data::main_menu_state(rdram) = kWheelInput;
      }
      break;
    case kWheelChosen:
      // Dimming starts one update after the confirm, although the choice is already returned by
      // the confirming update.
      data::main_menu_dim_opacity(rdram) = kWheelDimmed;
      break;
    case kWheelConcealed:
      break;
    case kWheelConceal:
      // The opacity drops to 0 here rather than in the setter, so a draw between the two still
      // shows the wheel. The concealed state then holds until a setter changes it.
      data::main_menu_appear_timer(rdram) = 0;
      data::main_menu_opacity(rdram) = 0;
      data::main_menu_state(rdram) = kWheelConcealed;
      break;
    case kWheelRestore:
      data::main_menu_appear_timer(rdram) = 3;
      data::main_menu_opacity(rdram) = 255;
      data::main_menu_state(rdram) = kWheelInput;
      break;
    case kWheelDim:
      data::main_menu_appear_timer(rdram) = 3;
      data::main_menu_opacity(rdram) = 255;
      data::main_menu_state(rdram) = kWheelChosen;
      break;
    default:
      return 0;
  }
  // Reads the state again because the first switch may have changed it. A confirm is thus reported
  // at once, while a restore has already become input and returns 0.
  switch (data::main_menu_state(rdram)) {
    case kWheelConceal:
    case kWheelConcealed:
    case kWheelRestore:
    case kWheelChosen:
      // The added 1 keeps option 0 distinct from the 0 that means no choice. Base 2 with offset -1
      // selects option 1 and returns 2.
      return data::main_menu_base_option(rdram) + data::main_menu_offset(rdram) + 1;
    default:
      return 0;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A11B0, btl_command_wheel_update)

}  // namespace game
