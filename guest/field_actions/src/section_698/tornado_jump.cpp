// Action overlay 698: the tornado jump, a second spinning leap started in mid-air. It
// rises, hovers three frames at the top, plunges at up to 100 units a frame and lands
// heavily, shaking the ground, in the impact state the overlay writes itself; a spring
// entity hands the player over to the launch, a hazard floor to the hazard floor action.

#include "../action_common.h"
#include "../air_spin_common.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/spin_and_hazard_actions.h"

namespace game {

namespace tornado {

// Drives a leap begun in mid-air through a substate that run_substate advances once a frame: rise,
// hover, plunge, recover, or the two spring steps. first_frame sets the launch curve, the turning
// direction and the flags; hand_over takes the spin flags back when another action takes over. The
// update turns the sprite and records the position history before the substate moves the player,
// so the history holds the height from before the move. The order of the values matters: turning
// is limited to values below kSpinEnded, which also leaves out kSpring and kSprung.
enum : int8_t { kRising = 0, kHover = 1, kPlunge = 2, kRecover = 3, kSpinEnded = 4, kSpring = 11, kSprung = 12 };

// Set together on the first frame and cleared together on the way out, so a new exit from this
// action has to clear both as well.
constexpr uint32_t kSpinAndSuppressed = PlayerRecord::kSpinDraw | PlayerRecord::kAirborneSuppressed;

void first_frame(guest::Rdram rdram, PlayerRecord player) {
  // In the result only kActionChanged is cleared: the spin, suppression and jumping bits are
  // masked out and set again in the same expression.
  player.flags() = (player.flags() & ~(PlayerRecord::kActionChanged | kSpinAndSuppressed | PlayerRecord::kJumping)) |
                   kSpinAndSuppressed | PlayerRecord::kJumping;
  call::player_clear_position_history(rdram);
  player.action_substate() = kRising;
  player.speed() = 0.0f;
  player.jump_v0() = 16.0f;
  player.jump_v1() = -7.38624f;
  player.jump_v2() = 3.44694f;
  player.jump_v3() = -0.75f;
  call::player_set_anim_held(rdram, 0x80000);
  call::player_begin_input_lock(rdram);
  player.flags() |= PlayerRecord::kActionInputLock;
  actions::mark_left_ground(rdram);
  // The heading relative to the camera picks the direction of turn. Heading 90 with yaw 30 gives
  // 60 and turns by +60 a frame; heading 30 with yaw 90 gives -60, wrapped to 300, and turns by
  // -60. Either way a full turn takes six frames.
  const float rel = call::wrap_angle_360(rdram, player.facing_heading() - cameras(rdram, data::current_camera_id(rdram)).yaw());
  player.spin_rate() = rel <= 180.0f ? 60.0f : -60.0f;
}

void hand_over(guest::Rdram rdram, PlayerRecord player, int32_t action) {
  player.flags() &= ~kSpinAndSuppressed;
  call::player_change_action(rdram, action);
}

// The heavy landing on floor f; false when the frame stops here.
bool heavy_landing(guest::Rdram rdram, PlayerRecord player, int32_t floor) {
  // Entity floors are sorted by type first. Kinds 46 and 47 get a plain landing without the
  // impact, 7 and 8 land at once with the impact but without the recovery, and other kinds fall
  // through to the surface switch below.
  if ((floor & kEntityColliderBit) != 0) {
    const int32_t kind = call::entity_type_of(rdram, floor);
    if (kind == 46 || kind == 47) {
      hand_over(rdram, player, kActionLanding);
      return false;
    }
    if (kind == 7 || kind == 8) {
      player.flags() &= ~kSpinAndSuppressed;
      call::player_land(rdram);
      air_spin::ground_impact(rdram, player, 0x14A, 0x100, 50);
      return false;
    }
  }
  // The low byte of the collider flags holds the surface kind that is compared here; the higher
  // bits are masked off so that they cannot spoil the match.
  switch (call::collider_flags_of(rdram, floor) & 0xFF) {
    case 3:
      // Written before the action changes, because the hazard floor action reads the kind on its
      // first frame: 1 makes it sink the player before the launch. Surface 2 leaves the kind as it
      // was.
      player.hazard_kind() = 1;
      hand_over(rdram, player, kActionHitHazardFloor);
      player.flags() |= PlayerRecord::kHazardRefused;
      return false;
    case 2:
      call::player_change_action(rdram, kActionHitHazardFloor);
      player.flags() &= ~kSpinAndSuppressed;
      return false;
    default:
      // kRecover counts this down from 8 and goes to the landing on the eighth frame.
      player.action_timer() = 8;
      player.air_frames() = 0;
      // The state is written directly and not through player_change_action, since kRecover still
      // has to run in this same substate machine.
      player.action_state() = kActionTornadoJumpImpact;
      player.action_substate() = kRecover;
      air_spin::ground_impact(rdram, player, 0x14A, 0x100, 50);
      return true;
  }
}

// One frame of a sub-state; false when the frame stops without the floor follow-up.
bool run_substate(guest::Rdram rdram, PlayerRecord player) {
  guest::Frame frame(rdram);
  // The movement test reports the floor through a guest address, so the result needs guest memory
  // and not a C++ local. It may be read only after the test has filled it; a negative value means
  // no floor.
  const guest::addr_t floor_out = frame.bytes(4);
  switch (player.action_substate()) {
    case kRising: {
      const float v = call::phys_step_vertical(rdram);
      player.pos_y() = call::player_test_vertical_move(rdram, v, floor_out);
      const int32_t floor = guest::load<int32_t>(rdram, floor_out);
      // The spring is tested before the end of the rise, so it wins when both come on the same
      // frame.
      if (air_spin::spring_entity(rdram, floor)) {
        call::entity_lookup(rdram, floor).contact_set() |= 0x1;
        call::player_begin_input_lock(rdram);
        player.action_substate() = kSpring;
      } else if (v <= 0.0f) {
        call::player_record_fall_start(rdram);
        // Hover counts 3, 2, 1 without moving the player; the third frame selects kPlunge, whose
        // first move comes a frame later.
        player.action_timer() = 3;
        player.flags() |= PlayerRecord::kFalling;
        call::sound_play_near_player(rdram, 0x147, 0);
        player.action_substate() = kHover;
      }
      if (floor >= 0)
        hand_over(rdram, player, kActionLanding);
      return true;
    }
    case kHover:
      player.action_timer() -= 1;
      if (player.action_timer() == 0)
        player.action_substate() = kPlunge;
      return true;
    case kPlunge: {
      const float v = call::phys_step_vertical(rdram);
      player.pos_y() = call::player_test_vertical_move(rdram, v, floor_out);
      // The move has already used v, so the cap cannot shorten this frame's step; it can act only
      // on the speed kept for later frames.
      air_spin::cap_fall_speed(player, v);
      const int32_t floor = guest::load<int32_t>(rdram, floor_out);
      // Without a floor the result is true and heavy_landing is not called; with one,
      // heavy_landing decides whether the frame goes on.
      return floor < 0 || heavy_landing(rdram, player, floor);
    }
    case kRecover:
      player.action_timer() -= 1;
      if (player.action_timer() == 0) {
        player.action_substate() = kSpinEnded;
        hand_over(rdram, player, kActionLanding);
      }
      return true;
    case kSpring:
      call::player_change_action(rdram, kActionLaunched);
      // kSprung falls into the default case, so the launch is requested once even if this update
      // should run again.
      player.action_substate() = kSprung;
      call::player_end_input_lock(rdram);
      return true;
    default:
      return true;
  }
}

}  // namespace tornado

void action_update_tornado_jump(guest::Rdram rdram) {
  using namespace tornado;
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player))
    first_frame(rdram, player);
  if (player.action_substate() < kSpinEnded) {
    // One correction is enough because a step is 60 at most and the angle starts in range: 330 +
    // 60 = 390 becomes 30, and 20 - 60 = -40 becomes 320.
    float rotation = player.sprite_rotation() + player.spin_rate();
    if (rotation >= 360.0f)
      rotation -= 360.0f;
    else if (rotation < 0.0f)
      rotation += 360.0f;
    player.sprite_rotation() = rotation;
  }
  const int32_t index = data::position_history_index(rdram);
  // While the player still rises the entry keeps its old height; the angle below is written on
  // every frame.
  if (player.jump_v0() <= 0.0f)
    data::position_history_y(rdram, index) = static_cast<int32_t>(player.pos_y().get());
  data::position_history_angle(rdram, index) =
      static_cast<int16_t>(static_cast<int32_t>(player.sprite_rotation().get()));
  // The history is a ring: after the last entry the index goes back to 0, so it stays a valid
  // index for the next write.
  data::position_history_index(rdram) = index + 1 >= kPositionHistoryEntries ? 0 : index + 1;
  // The short circuit matters: after a landing that stopped the frame, no floor is probed or taken
  // for an action that has already been replaced.
  if (run_substate(rdram, player) && player.jump_v0() < 0.0f)
    air_spin::take_floor(rdram, call::action_tornado_jump_test_floor(rdram));
}
GUEST_FUNCTION(kTornadoJumpSection, 0x802B6000, action_update_tornado_jump)

int32_t action_tornado_jump_test_floor(guest::Rdram rdram) { return air_spin::probe_floor_below(rdram); }
GUEST_FUNCTION(kTornadoJumpSection, 0x802B65F8, action_tornado_jump_test_floor)

}  // namespace game
