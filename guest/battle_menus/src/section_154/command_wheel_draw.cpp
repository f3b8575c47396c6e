// The command wheel's draw: the base sliding in while the wheel appears, then the turning
// ring with its discs, cursor, pointer, icons, the selected option's title and the switch
// hint.

#include <cmath>

#include "battle_core/battle_menu_states.h"
#include "battle_menus/command_wheel.h"
#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "command_wheel_ring.h"
#include "data/battle_menus.h"
#include "game_data/battle_record.h"
#include "guest/call.h"
#include "guest/data.h"
#include "hud_sprites/hud_elements.h"

namespace game {

namespace wheel_draw {

// The pulse of the pointer while the wheel turns: doubles of the section's data.
GUEST_DATA(kBattleMenuSection, 0x802AB7F0, kPulseScale, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB7F8, kPulseBias, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB800, kPulseBase, guest::addr_t)
constexpr uint32_t kHidden = 0x2;
constexpr uint32_t kSwitchBlocked = 0x2000000;  // flags 1
constexpr int32_t kTitlePalette = 53;
constexpr int32_t kBaseX = 40, kBaseY = 212, kBaseOffScreenX = 3940;

// Scales n by an opacity of 0 to 255, rounding down: 200 at opacity 128 gives 100, and at 255 n is
// unchanged.
int32_t scaled(int32_t n, int32_t opacity) { return n * opacity / 255; }

// Draws only the two base elements, since the ring has no positions yet. Only the main opacity is
// used here, not the dimming one.
void appear(guest::Rdram rdram) {
  const int32_t slide = data::main_menu_slide(rdram), alpha = scaled(254, data::main_menu_opacity(rdram));
  call::hud_element_draw_3d(rdram, -1);
  const int32_t spin = data::main_menu_base_spin_hud(rdram);
  call::hud_element_turn(rdram, spin, 0.0f, 0.0f, 0.0f);
  call::hud_element_set_opacity(rdram, spin, alpha);
  // The turning copy is kept 3900 units to the right of its normal place during the appearance.
  // main_path() later draws it at kBaseX.
  call::hud_element_set_screen_pos(rdram, spin, kBaseOffScreenX - slide, slide + kBaseY);
  call::hud_element_draw_3d_batched(rdram, spin);
  const int32_t base = data::main_menu_base_hud(rdram);
  call::hud_element_set_opacity(rdram, base, alpha);
  // Slides of 100, 66 and 33 put the base at (-60, 312), (-26, 278) and (7, 245). The resting
  // place (40, 212) is first drawn by main_path().
  call::hud_element_set_screen_pos(rdram, base, kBaseX - slide, slide + kBaseY);
  call::hud_element_draw_3d_batched(rdram, base);
}

// One frame of the turn towards the selected option; true once the wheel rests there.
bool turn(guest::Rdram rdram, float target) {
  float angle = data::main_menu_angle(rdram);
  const float speed = data::main_menu_turn_speed(rdram);
  // Stays true when the angle already equals the target, so a resting wheel takes neither branch
  // and reports true on every frame.
  bool arrived = true;
  if (angle > target) {
    angle -= speed;
    // The test is strict. A step that lands exactly on the target counts as still moving, and the
    // next frame settles it.
    arrived = angle < target;
  } else if (angle < target) {
    angle += speed;
    arrived = angle > target;
  }
  // Storing the target itself removes any overshoot. draw_discs() relies on this because it
  // compares angles for exact equality.
  data::main_menu_angle(rdram) = arrived ? target : angle;
  if (arrived) {
    // The speed goes back to its starting value for the next turn, and clearing the flag lets
    // input() accept another step.
    data::main_menu_turn_speed(rdram) = kWheelTurnSpeed;
    data::main_menu_turning(rdram) = 0;
  } else {
    // The speed grows steeply with each frame of a turn: a speed of 1 would be followed by 4 and
    // then by 100.
    const double s = speed;
    data::main_menu_turn_speed(rdram) = static_cast<float>(s * (s + 1.0) * (s + 1.0));
  }
  return arrived;
}

// The options' discs round the wheel, the selected one larger once it has settled, and
// the cursor on it.
void draw_discs(guest::Rdram rdram, int32_t count, int32_t selected, float cx, float cy, int32_t a, bool settled) {
  float angle = data::main_menu_angle(rdram);
  for (int32_t i = 0; i < count; ++i, angle += static_cast<float>(kWheelStep)) {
    const WheelPoint at = wheel_ring_point(rdram, angle);
    const int32_t disc = data::main_menu_option_disc_huds(rdram, i);
    // The y is negated for this placement, whereas draw_icons() uses the same ring point as plain
    // screen coordinates. The screen position left by appear() is then set to 0, so that the point
    // is not applied twice.
    hud_element_place(rdram, disc, cx + at.x, -(cy + at.y), 0.0f);
    call::hud_element_set_screen_pos(rdram, disc, 0, 0);
    call::hud_element_set_opacity(rdram, disc, scaled(150, a));
    call::hud_element_set_zoom(rdram, disc, angle == kWheelSelectedAngle && settled ? 1.6f : 1.0f);
    call::hud_element_draw_3d_batched(rdram, disc);
    if (i != selected)
      continue;
    // The cursor is placed at the fixed selected angle, not at the moving disc. It is hidden
    // during a turn and shown again once the selected disc has arrived there.
    const WheelPoint rest = wheel_ring_point(rdram, kWheelSelectedAngle);
    const int32_t cursor = data::main_menu_cursor_hud(rdram);
    hud_element_place(rdram, cursor, cx + rest.x, -(cy + rest.y), 0.0f);
    call::hud_element_set_screen_pos(rdram, cursor, 0, 0);
    call::hud_element_set_opacity(rdram, cursor, scaled(180, a));
    call::hud_element_set_zoom(rdram, cursor, 1.2f);
    if (settled)
      call::hud_element_remove_flags(rdram, cursor, kHidden);
    else
      call::hud_element_add_flags(rdram, cursor, kHidden);
    call::hud_element_draw_3d_batched(rdram, cursor);
  }
}

// The options' icons over their discs, the unselected ones dimmer.
void draw_icons(guest::Rdram rdram, int32_t count, int32_t selected, float cx, float cy, int32_t a) {
  float angle = data::main_menu_angle(rdram);
  for (int32_t i = 0; i < count; ++i, angle += static_cast<float>(kWheelStep)) {
    const WheelPoint at = wheel_ring_point(rdram, angle);
    const int32_t x = static_cast<int32_t>(cx + at.x), y = static_cast<int32_t>(cy + at.y);
    // The rectangle is 24 by 24 and centred on the icon: for x 100 it spans 88 to 112.
    call::btl_draw_screen_rect(rdram, 0, 0, 0, 0, x - 12, y - 12, 24, 24);
    const int32_t icon = data::main_menu_option_huds(rdram, i);
    call::hud_element_set_screen_pos(rdram, icon, x, y);
    // With a at 128, the selected icon gets 128 and the others 90.
    call::hud_element_set_opacity(rdram, icon, i == selected ? a : scaled(180, a));
    call::hud_element_draw(rdram, icon);
  }
}

// The hint of the switch to the partner, unless the battle blocks the switch.
void draw_switch_hint(guest::Rdram rdram, int32_t a) {
  const BattleRecord battle = battle_record(rdram);
  // A blocked switch clears the shown flag itself instead of just skipping the draw, so the hint
  // stays away after the block ends until the flag is set again.
  if ((battle.flags1() & kSwitchBlocked) || (battle.flags2() & BattleRecord::kSpecialMode))
    data::main_menu_switch_shown(rdram) = 0;
  if (data::main_menu_switch_shown(rdram) != 0) {
    const int32_t background = data::main_menu_switch_bg_hud(rdram);
    call::hud_element_set_opacity(rdram, background, scaled(200, a));
    call::hud_element_draw(rdram, background);
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t hint = data::main_menu_switch_huds(rdram, i);
      call::hud_element_set_opacity(rdram, hint, a);
      call::hud_element_draw(rdram, hint);
    }
  }
}

void main_path(guest::Rdram rdram) {
  // Combines both opacities, so either one can fade the whole wheel. With the main opacity at 255
  // the result is simply the dimming value.
  const int32_t a = data::main_menu_opacity(rdram) * data::main_menu_dim_opacity(rdram) / 255;
  call::hud_element_draw_3d(rdram, -1);
  // Raising the offset by 1 lowers the target by one step, which brings the next option to the
  // place the previous one held. The selected option therefore always comes to rest at the same
  // angle.
  const float target =
      static_cast<float>((data::main_menu_turn_base(rdram) - data::main_menu_offset(rdram)) * kWheelStep);
  // Must run before the drawing below, which reads the angle it stores.
  const bool settled = turn(rdram, target);
  const int32_t count = data::main_menu_option_count(rdram);
  const int32_t selected = data::main_menu_base_option(rdram) + data::main_menu_offset(rdram);
  const float cx = static_cast<float>(data::main_menu_centre_x(rdram)),
              cy = static_cast<float>(data::main_menu_centre_y(rdram));

  draw_discs(rdram, count, selected, cx, cy, a, settled);

  const double k1 = guest::load<double>(rdram, data::kPulseScale), k2 = guest::load<double>(rdram, data::kPulseBias),
               k3 = guest::load<double>(rdram, data::kPulseBase);
  // The signed angle still to go. It is 0 once settled, which leaves the turning base upright.
  const float d = data::main_menu_angle(rdram) - target;
  const float tilt = static_cast<float>(static_cast<double>(d) * k1);
  // While turning, the pulse is lowest, at k3, when the size of the tilt equals k2, and rises to 1
  // + k3 when the tilt is 0 or twice k2. A settled wheel skips this and uses 1.
  const double u = static_cast<double>(std::fabs(tilt)) - k2;
  const float pulse =
      settled ? 1.0f : static_cast<float>(static_cast<double>(std::fabs(static_cast<float>(u))) / k2 + k3);

  const int32_t pointer = data::main_menu_pointer_hud(rdram);
  call::hud_element_pivot_at(rdram, pointer, 0, 0);
  call::hud_element_turn(rdram, pointer, 0.0f, 0.0f, -43.0f);
  call::hud_element_set_zoom(rdram, pointer, pulse);
  call::hud_element_stretch(rdram, pointer, 1.0f, 1.8f, 1.0f);
  call::hud_element_set_opacity(rdram, pointer, scaled(200, a));
  call::hud_element_set_screen_pos(rdram, pointer, 79, 176);
  call::hud_element_draw_3d_batched(rdram, pointer);

  const int32_t slide = data::main_menu_slide(rdram);
  const int32_t spin = data::main_menu_base_spin_hud(rdram);
  // The turning base leans by the negated tilt, so it straightens as the ring approaches its
  // target.
  call::hud_element_turn(rdram, spin, 0.0f, 0.0f, -tilt);
  call::hud_element_pivot_at(rdram, spin, 18, -20);
  call::hud_element_set_zoom(rdram, spin, 0.95f);
  call::hud_element_set_opacity(rdram, spin, scaled(254, a));
  call::hud_element_set_screen_pos(rdram, spin, kBaseX - slide, slide + kBaseY);
  call::hud_element_draw_3d_batched(rdram, spin);
  const int32_t base = data::main_menu_base_hud(rdram);
  call::hud_element_set_opacity(rdram, base, scaled(254, a));
  call::hud_element_set_screen_pos(rdram, base, kBaseX - slide, slide + kBaseY);
  call::hud_element_set_zoom(rdram, base, 1.0f);
  call::hud_element_draw_3d_batched(rdram, base);

  // Icons come after the pointer and both bases so that they are drawn over them.
  draw_icons(rdram, count, selected, cx, cy, a);

  const int32_t x = data::main_menu_centre_x(rdram), y = data::main_menu_centre_y(rdram);
  // The title waits for the wheel to rest, so no text is shown for an option that is still moving
  // into place.
  if (settled) {
    call::btl_draw_screen_rect(rdram, 0, 0, 0, 0, x + 46, y - 34, 48, 16);
    call::msg_draw_immediate(rdram, data::main_menu_option_msg(rdram, selected), x + 20, y - 34, a, kTitlePalette, 0);
  }

  draw_switch_hint(rdram, a);
}

}  // namespace wheel_draw

// Draws nothing in the build, popup and concealed states. A turn interrupted by a popup is
// therefore paused, since turn() runs only from main_path(), and continues when input resumes.
void btl_main_menu_draw(guest::Rdram rdram) {
  switch (data::main_menu_state(rdram)) {
    case kWheelAppear:
      wheel_draw::appear(rdram);
      break;
    case kWheelChosen:
    case kWheelInput:
    case kWheelConceal:
    case kWheelRestore:
    case kWheelDim:
      wheel_draw::main_path(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A1C54, btl_main_menu_draw)

}  // namespace game
