// Action overlay 699: the spin jump, started in mid-air. The player rises a little while
// flipping, hangs, turns on in steps of 45 degrees and plunges straight down; the impact,
// in the state the overlay writes itself, bounces it once and lets it recover before the
// landing. A spring entity hands it over to the launch, a hazard floor to the hazard
// floor action.

#include "../action_common.h"
#include "../air_spin_common.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/spin_and_hazard_actions.h"

namespace game {

namespace spin_jump {

// Flips the player upward, lets it hang, turns it further and drops it until a floor is found,
// where impact() chooses between a spring, a hazard and a bounce that settles into the landing.
// Each frame run_substate performs one step and returns an Outcome, from which the update decides
// whether to change to the landing and whether to look for a floor. jump_v0 is the shared vertical
// speed: rise() lowers it by hand, while the plunge and the bounce leave it to the physics calls.
// The floor follow-up depends on its sign, so a step that stops the player must also clear it.
enum : int8_t {
  kRiseAndFlip = 0,
  kHang = 2,
  kTurnOn = 3,
  kPlunge = 4,
  kBounce = 5,
  kSettle = 6,
  kRecover = 7,
  kSpring = 11,
  kSprung = 12,
};

// kStop means impact() has already changed the action and the flags, so the update leaves at once.
// kEnded asks the update to change to the landing. Both kGoOn and kEnded still reach the floor
// follow-up when jump_v0 is negative.
enum class Outcome { kGoOn, kEnded, kStop };

// Leaves jump_v0 to the caller, because the same curve serves two starts: -3.4744 for the plunge
// and 10 for the bounce.
void set_plunge_curve(PlayerRecord player) {
  player.jump_v1() = -3.4744f;
  player.jump_v2() = 0.4704f;
  player.jump_v3() = -1.1904f;
}

// With v = 0 this tests the floor at the present height. Each call may replace the collider at
// floor_out, so read that before moving again.
float move_vertically(guest::Rdram rdram, float v, guest::addr_t floor_out) {
  return call::player_test_vertical_move(rdram, v, floor_out);
}

// The rise and the hang: up by the slowing speed while nothing is over the head.
void rise(guest::Rdram rdram, PlayerRecord player, double slowdown, bool follow_entity_ceiling) {
  // The sign is tested before the slowdown is taken off, so one small downward step can still
  // happen: with a speed of 0.2 and a slowdown of 0.5 the player moves by -0.3, and the next call
  // does nothing.
  if (player.jump_v0() < 0.0f)
    return;
  // The subtraction is done in double and rounded to float once; a float slowdown could change the
  // last bits of the path.
  player.jump_v0() = static_cast<float>(player.jump_v0() - slowdown);
  const int32_t ceiling = player_contact(rdram).ceiling_collider();
  // A negative collider means nothing overhead. Under another ceiling the height stays put while
  // the speed goes on falling, so the rise still comes to its end.
  if (ceiling < 0) {
    player.pos_y() = player.pos_y() + player.jump_v0();
  } else if (follow_entity_ceiling && (ceiling & kEntityColliderBit) != 0) {
    const Entity entity = call::entity_lookup(rdram, ceiling);
    // Keeps the player half its collision height below the entity's position, following it if it
    // moves: an entity at 100 and a height of 36 give 82.
    player.pos_y() = entity.pos().y() - static_cast<float>(player.collision_height()) * 0.5f;
  }
}

Outcome impact(guest::Rdram rdram, PlayerRecord player, int32_t floor) {
  if (air_spin::spring_entity(rdram, floor)) {
    call::entity_lookup(rdram, floor).contact_set() |= 0x1;
    call::player_begin_input_lock(rdram);
    player.action_substate() = kSpring;
    // This path does not pass through kEnded, where the update would clear the bit, so it is
    // cleared here.
    player.flags() &= ~PlayerRecord::kAirborneSuppressed;
    return Outcome::kGoOn;
  }
  switch (call::collider_flags_of(rdram, floor) & 0xFF) {
    case 3:
      // Must be set by the time the hazard floor action runs its first frame, which chooses its
      // opening substate from it.
      player.hazard_kind() = 1;
      call::player_change_action(rdram, kActionHitHazardFloor);
      player.flags() = (player.flags() | PlayerRecord::kHazardRefused) & ~PlayerRecord::kAirborneSuppressed;
      return Outcome::kStop;
    case 2:
      call::player_change_action(rdram, kActionHitHazardFloor);
      player.flags() &= ~PlayerRecord::kAirborneSuppressed;
      return Outcome::kStop;
    default:
      set_plunge_curve(player);
      // An upward start on the curve just set makes the single bounce.
      player.jump_v0() = 10.0f;
      call::player_set_anim(rdram, 0x1000B);
      player.action_state() = kActionSpinJumpImpact;
      player.air_frames() = 0;
      // Not counted during the bounce: the twelve frames begin with kSettle.
      player.impact_frames() = 12;
      player.flip_rotation() = 0.0f;
      player.action_substate() = kBounce;
      air_spin::ground_impact(rdram, player, 0x149, 0x80, 25);
      return Outcome::kGoOn;
  }
}

Outcome recover(PlayerRecord player) {
  player.impact_frames() -= 1;
  // A count of 12 gives kGoOn eleven times and kEnded on the twelfth call.
  return player.impact_frames() > 0 ? Outcome::kGoOn : Outcome::kEnded;
}

Outcome run_substate(guest::Rdram rdram, PlayerRecord player) {
  guest::Frame frame(rdram);
  const guest::addr_t floor_out = frame.bytes(4);
  const auto floor = [&] { return guest::load<int32_t>(rdram, floor_out); };
  switch (player.action_substate()) {
    case kRiseAndFlip:
      // The clamp makes the angle exactly 360, which the equality test below relies on. From 0 it
      // takes nine frames of 40 degrees.
      player.flip_rotation() = std::min(player.flip_rotation() + 40.0f, 360.0f);
      rise(rdram, player, data::spin_jump_rise_slowdown(rdram), true);
      // Both the full flip and the end of the climb are needed, so whichever finishes first waits
      // for the other.
      if (player.flip_rotation() == 360.0f && player.jump_v0() <= 0.0f) {
        player.action_timer() = 5;
        // A new small upward speed for the hang, which then has its own slowdown over five frames.
        player.jump_v0() = 2.0f;
        player.action_substate() = kHang;
      }
      // Forgets the ceiling once rise() has used it, so an old contact cannot block the next
      // frame. Moved above rise(), it would hide the ceiling altogether.
      player_contact(rdram).ceiling_collider() = -1;
      return Outcome::kGoOn;
    case kHang:
      rise(rdram, player, data::spin_jump_hang_slowdown(rdram), false);
      player.action_timer() -= 1;
      if (player.action_timer() == 0)
        player.action_substate() = kTurnOn;
      return Outcome::kGoOn;
    case kTurnOn:
      player.pos_y() = move_vertically(rdram, 0.0f, floor_out);
      // Continues from the 360 the flip ended on, without wrapping: 405, 450 and so on. A limit of
      // 450 would thus be met on the second frame.
      player.flip_rotation() = player.flip_rotation() + 45.0f;
      if (player.flip_rotation() >= data::spin_jump_plunge_angle(rdram)) {
        player.flip_rotation() = 0.0f;
        player.jump_v0() = -3.4744f;
        set_plunge_curve(player);
        call::player_set_anim(rdram, 0x1000B);
        player.action_substate() = kPlunge;
      }
      return Outcome::kGoOn;
    case kPlunge: {
      const float v = call::player_integrate_vertical(rdram);
      player.pos_y() = move_vertically(rdram, v, floor_out);
      air_spin::cap_fall_speed(player, v);
      // The floor is read after the move that fills it; a negative collider keeps the plunge
      // going.
      return floor() >= 0 ? impact(rdram, player, floor()) : Outcome::kGoOn;
    }
    case kBounce: {
      const float v = call::phys_step_vertical(rdram);
      Outcome outcome = Outcome::kGoOn;
      // A step of exactly zero ends the action at once, without the settling frames.
      if (v == 0.0f) {
        outcome = Outcome::kEnded;
      } else if (v > 0.0f) {
        // Going up, the step is added without a floor test, since the player has just left the
        // floor.
        player.pos_y() = player.pos_y() + v;
      } else {
        player.pos_y() = move_vertically(rdram, v, floor_out);
        // Has to be read here, before the zero move after this chain writes a new answer to the
        // same address.
        if (floor() >= 0)
          player.action_substate() = kSettle;
      }
      player.pos_y() = move_vertically(rdram, 0.0f, floor_out);
      return outcome;
    }
    case kSettle:
      player.pos_y() = move_vertically(rdram, 0.0f, floor_out);
      if (floor() >= 0) {
        // Clearing the curve holds the player still, and a zero jump_v0 also keeps the update from
        // taking a floor while it settles.
        player.jump_v0() = 0.0f;
        player.jump_v1() = 0.0f;
        player.jump_v2() = 0.0f;
        player.jump_v3() = 0.0f;
      }
      return recover(player);
    case kRecover:
      return recover(player);
    case kSpring:
      call::player_change_action(rdram, kActionLaunched);
      player.action_substate() = kSprung;
      call::player_end_input_lock(rdram);
      return Outcome::kGoOn;
    default:
      return Outcome::kGoOn;
  }
}

}  // namespace spin_jump

void action_update_spin_jump(guest::Rdram rdram) {
  using namespace spin_jump;
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    // kActionChanged and kFalling end up cleared; the other two bits are masked out and then set
    // again.
    player.flags() = (player.flags() & ~(PlayerRecord::kActionChanged | PlayerRecord::kAirborneSuppressed |
                                         PlayerRecord::kFalling | PlayerRecord::kJumping)) |
                     PlayerRecord::kAirborneSuppressed | PlayerRecord::kJumping;
    player.action_substate() = kRiseAndFlip;
    player.speed() = 0.0f;
    player.jump_v0() = 5.2f;
    call::player_set_anim(rdram, 0x1000A);
    call::player_begin_input_lock(rdram);
    player.flags() |= PlayerRecord::kActionInputLock;
    actions::mark_left_ground(rdram);
    call::sound_play_near_player(rdram, 0x146, 0);
  }
  const Outcome outcome = run_substate(rdram, player);
  if (outcome == Outcome::kStop)
    return;
  if (outcome == Outcome::kEnded) {
    // The suppression bit is cleared after the change, so it is off when the landing begins,
    // whatever the change does to the flags.
    call::player_change_action(rdram, kActionLanding);
    player.flags() &= ~PlayerRecord::kAirborneSuppressed;
  }
  if (player.jump_v0() < 0.0f)
    air_spin::take_floor(rdram, call::action_spin_jump_test_floor(rdram));
}
GUEST_FUNCTION(kSpinJumpSection, 0x802B6000, action_update_spin_jump)

int32_t action_spin_jump_test_floor(guest::Rdram rdram) { return air_spin::probe_floor_below(rdram); }
GUEST_FUNCTION(kSpinJumpSection, 0x802B6648, action_spin_jump_test_floor)

}  // namespace game
