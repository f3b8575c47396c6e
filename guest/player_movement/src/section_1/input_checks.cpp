// The button checks the action updates and the dispatch loop ask each frame: a jump on
// A, the hammer on B, the ground spin on Z and the second jump in the air; and the
// collider in front of the player when A is pressed.

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_data/abilities.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// Turns button presses into action changes: each check tests the player's flags and state first,
// and calls player_change_action only if nothing forbids it. The jump and hammer checks return 1
// when they changed the action, so a caller can tell that the press was used.
// player_update_front_collider must run before check_input_jump in a frame, because the jump reads
// the stored front collider instead of probing itself.
constexpr int32_t kAbilitySpinBlocked = 11;
// Entity kinds in front of which A does not jump.
constexpr uint8_t kNoJumpKinds[] = {0x39, 0x35, 0x36};

// Whether the entity in front of the player lets A jump.
bool front_allows_jump(guest::Rdram rdram, int32_t front) {
  // The -1 test has to come along with the bit test: -1 has all bits set and would otherwise pass
  // as an entity.
  if (front == -1 || (front & kEntityColliderBit) == 0)
    return true;
  const Entity entity = call::entity_lookup(rdram, front);
  if ((entity.flags() & 0x1000) == 0)
    return true;
  if (entity.field<uint32_t>(0x28) != 0 && (entity.flags() & 0x4000) == 0)
    return false;
  // These kinds refuse the jump even when the test above let them through, but only if flag 0x1000
  // is set.
  for (const uint8_t kind : kNoJumpKinds) {
    if (entity.field<uint8_t>(0x0A) == kind)
      return false;
  }
  return true;
}

}  // namespace

void check_input_midair_jump(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const uint32_t flags = player.flags(), flags2 = player.flags2();
  // The second jump is open from the sixth apex air frame and while air_frames is at most 17.
  if ((flags & (PlayerRecord::kNoInputMove | PlayerRecord::kFlag10 | PlayerRecord::kAirborneSuppressed)) != 0 ||
      (flags2 & (PlayerRecord::kRestrictedActions | PlayerRecord::kCarryPoseA)) != 0 || player.apex_air_frames() < 6 ||
      player.air_frames() >= 18 || (player.buttons_pressed() & kButtonA) == 0)
    return;
  switch (player_stats(rdram).boots_level()) {
    case 1:
      call::player_change_action(rdram, kActionSpinJump);
      break;
    case 2:
      call::player_change_action(rdram, kActionTornadoJump);
      break;
    default:
      return;
  }
  // This flag is in the guard above, so a second jump cannot follow until it is cleared; it also
  // makes player_check_floor_contact leave early. It is set only after an action change, so other
  // boots levels do not use up the chance.
  player.flags() |= PlayerRecord::kAirborneSuppressed;
}
GUEST_FUNCTION(guest::kSection1, 0x800E4FCC, check_input_midair_jump)

int32_t check_input_hammer(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  // A hammer level of -1 means there is no hammer to swing.
  if ((player.buttons_pressed() & kButtonB) == 0 || (player.flags() & PlayerRecord::kFalling) != 0 ||
      (partner_action(rdram).partner_ability_active() == 1 && stats.current_partner() == 6) ||
      stats.hammer_level() == -1)
    return 0;
  call::player_change_action(rdram, kActionHammer);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E60E0, check_input_hammer)

int32_t check_input_jump(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  if ((player.buttons_pressed() & kButtonA) == 0)
    return 0;
  // The whole flags value must equal 5 here, not just its low byte. On such a floor the jump is
  // refused while the area hold applies.
  if (call::collider_flags_of(rdram, contact.floor_collider()) == 5 && call::player_area_hold_check(rdram) != 0)
    return 0;
  // This and the next two tests leave the A press to an interaction: something in reach, an icon
  // showing, or an entity ahead that refuses the jump.
  if (contact.interact_in_reach() != 0)
    return 0;
  if ((player.flags2() & (PlayerRecord::kInspectIconOn | PlayerRecord::kNpcIconOn)) != 0)
    return 0;
  if (!front_allows_jump(rdram, contact.front_collider()))
    return 0;
  call::player_change_action(rdram, kActionJumping);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6160, check_input_jump)

void check_input_spin(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const SpinStateRecord spin = spin_state(rdram);
  // A spin request replaces only the Z press; all the other conditions still apply to it. The
  // action state is compared as an unsigned byte, so states 0 to 2 pass and a negative one such as
  // -1 reads as 255 and fails.
  if ((player.flags() & (PlayerRecord::kActionLocked | PlayerRecord::kTimedMove)) != 0 ||
      (player.flags2() & PlayerRecord::kCarryPoseA) != 0 || (player.buttons_held() & kButtonCDown) != 0 ||
      call::is_ability_active(rdram, kAbilitySpinBlocked) != 0 ||
      static_cast<uint8_t>(player.action_state().get()) >= 3 || (player.flags2() & PlayerRecord::kSpinActive) != 0 ||
      ((player.buttons_pressed() & kButtonZ) == 0 && spin.spin_requested() == 0))
    return;
  call::player_change_action(rdram, kActionGroundSpin);
  // Written after the action change so that this value is the one that stands. A request with both
  // parameters zero stores 0; otherwise the byte at 0x07 is used.
  if (spin.spin_requested() != 0)
    player.prev_action_state() =
        spin.spin_param_a() != 0 || spin.spin_param_b() != 0 ? static_cast<int8_t>(spin.field<uint8_t>(0x07).get()) : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6268, check_input_spin)

int32_t player_find_front_collider(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // Without a fresh A press the answer is -1, so the stored front collider is normally empty
  // between presses.
  if ((player.flags() & PlayerRecord::kInputLocked) != 0 || (player.buttons_pressed() & kButtonA) == 0)
    return -1;
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  // The reach is half the collision width: a width of 28 tests 14 units ahead.
  const float length = static_cast<float>(player.collision_width()) * 0.5f;
  point.set(player.pos_x(), player.pos_y(), player.pos_z());
  int32_t r = call::player_test_move_wall(rdram, player, point.x().address(), point.y().address(), point.z().address(),
                                          length, player.facing_heading());
  // A standing player gets a second try along the screen-facing heading. The point is set again
  // because the first test was given its addresses and may have moved it.
  if (r < 0 && player.speed() == 0.0f) {
    point.set(player.pos_x(), player.pos_y(), player.pos_z());
    r = call::player_test_move_wall(rdram, player, point.x().address(), point.y().address(), point.z().address(),
                                    length, screen_facing_heading(rdram, player));
  }
  return r;
}
GUEST_FUNCTION(guest::kSection1, 0x800E5174, player_find_front_collider)

void player_update_front_collider(guest::Rdram rdram) {
  player_contact(rdram).front_collider() = static_cast<int16_t>(call::player_find_front_collider(rdram));
}
GUEST_FUNCTION(guest::kSection1, 0x800E5150, player_update_front_collider)

}  // namespace game
