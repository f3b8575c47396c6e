// Field-icon overlay 689: the pulse stone icon. It pops in over the player's head six
// frames after it starts, beeps and blinks faster the nearer the area's hidden map is,
// and goes at once when the stone may no longer show.

#include "field_actions/pulse_and_spy_icons.h"

#include "../field_icon_common.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/field_actions.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "data/field_actions.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/data.h"
#include "player_movement/field_icons.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Keeps one icon record that the update moves and scales and the draw function blinks. The init
// places it, sets kPulseIconOn and stores this update address; the record's scale stays 0 until
// the start delay is over. Each update first follows the head, then asks pulse_stone_icon_allowed,
// and a refusal clears flag and address with no closing animation. The beep and blink counter is
// advanced while drawing, so its pace follows the draws and not the updates.
constexpr uint32_t kPulseStoneUpdate = 0x802B74F0;
// The stone's display list and 56 x 56 image, its palette and the palette of the blink.
constexpr icons::Look kPulseStoneLook{0x802B7CA0, 0x802B7640, 56, -28, 46, 0};
GUEST_DATA(kPulseIconSection, 0x802B7C60, kPulseStonePalette, guest::addr_t)
GUEST_DATA(kPulseIconSection, 0x802B7C80, kPulseStoneBlinkPalette, guest::addr_t)
constexpr int32_t kPulseBeepSound = 0x7D;
constexpr int32_t kPulseBlinkFrames = 2;

int32_t pulse_distance_here(guest::Rdram rdram) { return pulse_map_distance(game_status(rdram).room()); }

// The icons over the player ease toward a point 10 above the head and keep its x and z.
void pulse_stone_follow_head(PulseStoneIconRecord icon, PlayerRecord player) {
  const float target = player.pos_y() + static_cast<float>(player.collision_height().get()) + 10.0f;
  // Each update closes two thirds of the height gap. The init starts 8 above the head against a
  // target of 10, so the gap of 2 shrinks to about 0.67, then 0.22.
  icon.y() = icon.y() + (target - icon.y()) / 1.5f;
  icon.x() = player.pos_x();
  icon.z() = player.pos_z();
}

}  // namespace

int32_t pulse_stone_icon_blocked(guest::Rdram rdram) {
  if (player_record(rdram).action_state() == kActionCarriedByWhirl)
    return 1;
  const PartnerActionRecord partner = partner_action(rdram);
  const uint8_t id = partner.partner_ability_id();
  // The ability must be exactly 1, not merely nonzero, and the id test applies only then.
  return partner.partner_ability_active() == 1 && (id == 9 || id == 4) ? 1 : 0;
}
GUEST_FUNCTION(kPulseIconSection, 0x802B7000, pulse_stone_icon_blocked)

int32_t pulse_stone_icon_allowed(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The tests stop at the first refusal, so the later calls run only when the earlier ones pass.
  // kPulseIconB must already be set; this overlay reads it but sets and clears only kPulseIconOn.
  if (call::encounter_blocks_actions(rdram) != 0 || (player.flags() & PlayerRecord::kMenuOpen) != 0 ||
      (player.flags2() & PlayerRecord::kPulseIconB) == 0 || call::player_npc_icon_allowed(rdram) != 0 ||
      call::player_check_interactable_ahead(rdram) != 0 || pulse_distance_here(rdram) >= kPulseMapReach ||
      call::pulse_stone_icon_blocked(rdram) != 0)
    return 0;
  return 1;
}
GUEST_FUNCTION(kPulseIconSection, 0x802B704C, pulse_stone_icon_allowed)

void pulse_stone_icon_init(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PulseStoneIconRecord icon = pulse_stone_icon_record(rdram);
  call::fill_zero(rdram, icon.address(), PulseStoneIconRecord::kSize);
  icon.x() = player.pos_x();
  icon.y() = player.pos_y() + static_cast<float>(player.collision_height().get()) + 8.0f;
  icon.z() = player.pos_z();
  player.flags2() |= PlayerRecord::kPulseIconOn;
  data::pulse_icon_fn(rdram) = kPulseStoneUpdate;
}
GUEST_FUNCTION(kPulseIconSection, 0x802B7140, pulse_stone_icon_init)

void appendGfx_pulse_stone_icon(guest::Rdram rdram) {
  if ((player_record(rdram).flags2() & PlayerRecord::kPulseIconOn) == 0)
    return;
  const PulseStoneIconRecord icon = pulse_stone_icon_record(rdram);
  const icons::Place place{icon.x(), icon.y(), icon.z(), -current_camera_yaw(rdram), icon.scale()};
  icons::append_icon(rdram, place, kPulseStoneLook, [&] {
    const auto d = static_cast<uint32_t>(pulse_distance_here(rdram));
    // The unsigned compare also catches a negative distance, which turns into a huge value. It
    // keeps such values out of the shift below and holds the counter at 0, so the blink restarts
    // from its beginning.
    if (d >= static_cast<uint32_t>(kPulseMapReach)) {
      icon.pulse() = 0;
      return data::kPulseStonePalette;
    }
    // The period doubles with each step of distance, and a full cycle is two draws longer. At
    // distance 0 the counter wraps on reaching 6, so it beeps every 6 draws; at distance 3 it
    // wraps at 34.
    const int32_t period = 4 << d;
    icon.pulse() += 1;
    if (icon.pulse() >= period + 2) {
      icon.pulse() = 0;
      call::sound_play_near_player(rdram, kPulseBeepSound, 0);
    }
    // After a wrap the counter is 0 and then 1, so the blink palette shows on the draw that beeps
    // and on the one after it.
    return icon.pulse() < kPulseBlinkFrames ? data::kPulseStoneBlinkPalette : data::kPulseStonePalette;
  });
}
GUEST_FUNCTION(kPulseIconSection, 0x802B71D4, appendGfx_pulse_stone_icon)

void pulse_stone_icon_update(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PulseStoneIconRecord icon = pulse_stone_icon_record(rdram);
  pulse_stone_follow_head(icon, player);
  if (call::pulse_stone_icon_allowed(rdram) == 0) {
    // Clearing the flag stops the drawing and clearing the address retires this update, so both go
    // together.
    data::pulse_icon_fn(rdram) = 0;
    player.flags2() &= ~PlayerRecord::kPulseIconOn;
    return;
  }
  switch (icon.phase()) {
    case 0: {
      const int32_t waited = icon.delay();
      icon.delay() = waited + 1;
      // The old count is tested: six updates see 0 to 5 and wait, and the seventh sees 6 and gives
      // the icon its first size. The next two updates overshoot to 0.57 and settle at 0.53.
      if (waited > 5) {
        icon.scale() = 0.36f;
        icon.phase() = 1;
      }
      break;
    }
    case 1:
      icon.scale() = 0.57f;
      icon.phase() = 2;
      break;
    case 2:
      icon.scale() = 0.53f;
      icon.phase() = 3;
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kPulseIconSection, 0x802B74F0, pulse_stone_icon_update)

}  // namespace game
