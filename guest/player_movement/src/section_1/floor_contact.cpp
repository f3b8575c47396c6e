// The floor contact of the frame: which collider the player stands on, standing on it,
// the fall when there is none, the hazard floors, the step up, the safe position; the
// landing camera rules by area and map; the footsteps.

#include "audio_engine/audio_engine.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"
#include "script_interpreter/arguments.h"

namespace game {

namespace {

// Probes below the player, records the collider found, and turns the result into a slide, a fall,
// a hazard action, a step up or a snap to the floor height. The same stored collider later picks
// the landing camera flags and the footstep sound, through the low byte of its flags. The area 11
// camera rules share a latch in guest memory that lasts between calls until
// landing_camera_latch_clear resets it. player_area_hold_check decides the slide here and also
// refuses jumps in check_input_jump.
constexpr float kStepUpHeight = 6.0f;
constexpr int32_t kEntityNoFloor = 0x30;
constexpr int32_t kSaveByte0Word = -170000000;

// An id left in the record while the ability is inactive does not count, so both parts are tested.
bool partner_ability_is(guest::Rdram rdram, int32_t partner) {
  const PartnerActionRecord action = partner_action(rdram);
  return action.partner_ability_active() != 0 && action.partner_ability_id() == partner;
}

int32_t surface_of(guest::Rdram rdram, int32_t collider) {
  return static_cast<int32_t>(call::collider_flags_of(rdram, collider) & 0xFF);
}

// The rule of the maps whose camera follows the first landing below a height and then
// holds above it: 2 while the latch is clear and the player is above it, else the latch
// is set and the result is 0 above, 1 at or below.
int32_t latched_rule(guest::Rdram rdram, float y, float threshold) {
  const guest::Field<int16_t> latch = data::landing_camera_latch(rdram);
  if (latch == 0 && y > threshold)
    return 2;
  // The field writes through to guest memory, so the latch outlives the call. With threshold -130,
  // a clear latch and y = -100 the result is 2; y = -130 sets the latch and gives 1; a later y =
  // -100 gives 0.
  latch = 1;
  return y > threshold ? 0 : 1;
}

int32_t area_11_rule(guest::Rdram rdram, int32_t map, int32_t entry, float y) {
  const guest::Field<int16_t> latch = data::landing_camera_latch(rdram);
  switch (map) {
    case 0:
      return 2;
    case 1:
      if (latch != 0)
        return y > 0.0f ? 0 : 1;
      // Unlike latched_rule, the call that sets the latch still answers 2; the 0 or 1 answer
      // starts with the next call.
      if (y <= 0.0f)
        latch = 1;
      return 2;
    case 2:
      // A non-zero entry answers 2 without touching the latch.
      return entry != 0 ? 2 : latched_rule(rdram, y, 0.0f);
    case 3:
      return y > 25.0f ? 0 : 1;
    case 4:
      return y > 50.0f ? 0 : 1;
    case 5:
      return entry != 0 ? 2 : latched_rule(rdram, y, -130.0f);
    case 7:
      return y >= -495.0f && y <= -390.0f ? 1 : 0;
    case 8:
      return y >= -370.0f && y <= -90.0f ? 1 : 0;
    case 10:
      return latched_rule(rdram, y, -520.0f);
    case 11: {
      int32_t r = entry == 0 ? latched_rule(rdram, y, -520.0f) : 1;
      // The script variable is read only if the rule has not already given 2. Its low byte is
      // taken as signed: 198 becomes -58 and passes, 197 becomes -59 and does not, and 0 to 127
      // pass.
      if (r != 2 && static_cast<int8_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kSaveByte0Word)) >= -58)
        r = 2;
      return r;
    }
    default:
      return 1;
  }
}

}  // namespace

void player_check_floor_contact(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  const float h = static_cast<float>(player.collision_height());
  guest::Frame frame(rdram);
  // Eight floats in guest memory, because the probe takes guest addresses for its outputs. The two
  // at out + 16 and out + 20 are not read here.
  const guest::addr_t out = frame.bytes(4 * 8);
  const guest::addr_t x = out, y = out + 4, z = out + 8, depth = out + 12, offset_x = out + 24, offset_z = out + 28;
  guest::store<float>(rdram, x, player.pos_x());
  guest::store<float>(rdram, y, player.pos_y() + h * 0.5f);
  guest::store<float>(rdram, z, player.pos_z());
  guest::store<float>(rdram, depth, h);
  int32_t r = call::player_probe_floor_facing(rdram, player, x, y, z, depth, out + 16, out + 20, offset_x, offset_z);
  player.floor_slope() = call::floor_slope_angle(rdram);
  const float found_depth = guest::load<float>(rdram, depth);
  // The ray starts half the height above the feet, so this limit lets the floor lie one seventh of
  // the height below them. With h = 35 the start is 17.5 up and a depth over 22.5 counts as no
  // floor.
  if (found_depth > h * 0.5f + 0.5f * (2.0f * h / 7.0f))
    r = -1;
  // In the air the last floor collider is kept; on the ground a miss stores -1.
  if (player.air_frames() == 0)
    contact.floor_collider() = static_cast<int16_t>(r);
  if (r >= 0) {
    player.floor_out_a() = guest::load<float>(rdram, offset_x);
    player.floor_out_b() = guest::load<float>(rdram, offset_z);
  }
  // The slope, collider and offsets above are already recorded when this stops the rest.
  if (call::player_hold_mode_check(rdram) != 0)
    return;
  constexpr uint32_t kAirborne = PlayerRecord::kJumping | PlayerRecord::kFalling | PlayerRecord::kAirborneSuppressed;
  if ((player.flags() & kAirborne) != 0 || player.action_state() == kActionSliding)
    return;
  if ((player.flags() & PlayerRecord::kFlag10) != 0) {
    // Called for its effect on the camera flags; the result is not used here.
    call::phys_adjust_cam_on_landing(rdram);
    if (call::player_area_hold_check(rdram) != 0)
      call::player_change_action(rdram, kActionSliding);
    if (player.action_state() == kActionSliding)
      return;
  }
  if (r < 0) {
    if (player.action_state() == kActionSpinningFlower)
      return;
    // A short drop straight below becomes a step down, anything else a fall. With h = 35 the limit
    // is 27.5, so a floor 5 to 10 units under the feet is stepped down to, provided both offsets
    // are exactly zero.
    const bool step = found_depth <= h * 0.5f + 2.0f * h / 7.0f && guest::load<float>(rdram, offset_x) == 0.0f &&
                      guest::load<float>(rdram, offset_z) == 0.0f;
    call::player_change_action(rdram, step ? kActionSteppingDown : kActionFalling);
    call::player_init_jump_integrator(rdram);
    return;
  }
  const int32_t type = surface_of(rdram, r);
  if (type == 2 || type == 3) {
    // With this ability active the hazard has no effect, but the height and the safe position are
    // not updated either.
    if (partner_ability_is(rdram, 9))
      return;
    if (player.blink_timer() != 0) {
      call::player_change_action(rdram, kActionHazardWhileBlinking);
      return;
    }
    // Keeps the hazard action from being started again while it is running.
    if (player.action_state() == kActionHitHazardFloor)
      return;
    player.hazard_kind() = type == 2 ? 2 : 1;
    call::player_change_action(rdram, kActionHitHazardFloor);
    return;
  }
  const int32_t floor = contact.floor_collider();
  // These cases leave the height alone: an entity of this type does not set it, and a step up in
  // progress must not be overridden by the snap below.
  if ((floor >= 0 && (floor & kEntityColliderBit) != 0 && call::entity_type_of(rdram, floor) == kEntityNoFloor) ||
      player.action_state() == kActionSteppingUp)
    return;
  const float floor_y = guest::load<float>(rdram, y);
  // The alternate character snaps to the floor whatever the difference. Otherwise a rise under 6
  // snaps, as does any lower floor: from y = 100, a floor at 105.5 is taken at once and one at 106
  // starts a step up.
  if ((player.flags2() & PlayerRecord::kAltCharacter) != 0) {
    player.pos_y() = floor_y;
  } else if (floor_y - player.pos_y() < kStepUpHeight) {
    player.pos_y() = floor_y;
  } else {
    call::player_change_action(rdram, kActionSteppingUp);
    data::step_up_target_y(rdram) = floor_y;
    data::step_up_heading(rdram) = player.facing_heading().get();
  }
  // Hazard floors and misses have returned by now, so this call does not record them. When a step
  // up has just begun, the height saved is still the one before it.
  call::player_save_safe_position(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E4744, player_check_floor_contact)

int32_t phys_adjust_cam_on_landing(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const PlayerRecord player = player_record(rdram);
  const float y = player.pos_y();
  int32_t result = 1;
  if (status.area() == 11)
    result = area_11_rule(rdram, status.room(), status.entry(), y);
  else if (status.area() == 13 && status.room() == 4)
    result = 0;
  const guest::Field<uint16_t> camera_flags = cameras(rdram, 0).mode_control();
  if (result == 1) {
    // Results 0 and 2 skip this branch and change only the landing hold flag; result 1 changes
    // only the left-ground flag, and surface 3 turns it into 0.
    if (surface_of(rdram, player_contact(rdram).floor_collider()) == 3) {
      result = 0;
      camera_flags |= kCameraLeftGround;
    } else {
      camera_flags &= static_cast<uint16_t>(~kCameraLeftGround);
    }
  } else if (partner_ability_is(rdram, 4)) {
    camera_flags |= kCameraLandingHold;
  } else {
    camera_flags &= static_cast<uint16_t>(~kCameraLandingHold);
  }
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800E5530, phys_adjust_cam_on_landing)

int32_t player_area_hold_check(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  if (status.area() != 8)
    return 0;
  const PlayerRecord player = player_record(rdram);
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  // A sum of exactly zero means no hold in any room. Past that, room 0 needs at least 20 either
  // way, room 1 exempts x from -300 to -140, and other rooms always hold.
  const float v = static_cast<float>(shadow.rotation().z() + data::area_hold_offset(rdram));
  if (v == 0.0f)
    return 0;
  switch (status.room()) {
    case 0:
      return std::fabs(v) < 20.0f ? 0 : 1;
    case 1:
      return player.pos_x() >= -300.0f && player.pos_x() <= -140.0f ? 0 : 1;
    default:
      return 1;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E45E0, player_area_hold_check)

int32_t player_area_shadow_check(guest::Rdram rdram) {
  const Shadow shadow = call::shadow_lookup(rdram, player_record(rdram).shadow_index());
  const double k = data::area_shadow_offset(rdram);
  const float a = static_cast<float>(shadow.rotation().z() + k), b = static_cast<float>(shadow.rotation().x() + k);
  // Either angle reaching 20 in size is enough for 1: 5 and -25 give 1, 5 and -19 give 0.
  return std::fabs(a) < 20.0f && std::fabs(b) < 20.0f ? 0 : 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E46C8, player_area_shadow_check)

void player_save_safe_position(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The cast drops the fraction toward zero, so 12.9 is saved as 12 and -12.9 as -12.
  player.safe_pos_x() = static_cast<int16_t>(static_cast<int32_t>(player.pos_x()));
  player.safe_pos_y() = static_cast<int16_t>(static_cast<int32_t>(player.pos_y()));
  player.safe_pos_z() = static_cast<int16_t>(static_cast<int32_t>(player.pos_z()));
}
GUEST_FUNCTION(guest::kSection1, 0x800E54E0, player_save_safe_position)

void landing_camera_latch_clear(guest::Rdram rdram) { data::landing_camera_latch(rdram) = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E5520, landing_camera_latch_clear)

void player_play_footstep(guest::Rdram rdram, int32_t interval) {
  // The first test also keeps a zero interval out of the modulo. An interval of 4 plays on counts
  // 0, 4, 8 and so on.
  if (interval <= 0 || game_status(rdram).step_counter() % static_cast<uint32_t>(interval) != 0)
    return;
  const int32_t type = surface_of(rdram, player_contact(rdram).floor_collider());
  const int32_t base = type == 6 || type == 9 ? 0x144 : 0x142;
  const guest::Field<int16_t> toggle = data::footstep_toggle(rdram);
  // Steps alternate between two neighbouring sounds, 0x142 and 0x141, or 0x144 and 0x143 on
  // surfaces 6 and 9. The toggle is shared, so the alternation carries on when the surface
  // changes.
  call::sound_play_near_player(rdram, toggle == 0 ? base : base - 1, 0);
  toggle = static_cast<int16_t>(toggle ^ 1);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5098, player_play_footstep)

}  // namespace game
