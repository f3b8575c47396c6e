// Action overlay 703: the bounce back to the last safe position after a hazard. The
// player is thrown in a fixed high arc whose heading and step are fixed on entry, and
// lands in the landing state as soon as the descending player meets a floor.

#include "../action_common.h"
#include "../degree_trig.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"

namespace game {

namespace {

// The rising curve's integrator coefficients, as the overlay sets them.
constexpr float kBounceCoefficients[4] = {18.3473f, -3.738f, 0.8059f, -0.0987f};
constexpr float kBounceFrames = 18.0f;
constexpr uint32_t kBounceAnim = 0x10017;

}  // namespace

void action_update_bounce_to_safe_pos(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    call::player_set_anim_held(rdram, kBounceAnim);
    player.action_substate() = 0;
    player.jump_v0() = kBounceCoefficients[0];
    player.jump_v1() = kBounceCoefficients[1];
    player.jump_v2() = kBounceCoefficients[2];
    player.jump_v3() = kBounceCoefficients[3];
    player.flags() |= PlayerRecord::kAirborneSuppressed;
    actions::mark_left_ground(rdram);
    const float safe_x = static_cast<float>(player.safe_pos_x().get());
    const float safe_z = static_cast<float>(player.safe_pos_z().get());
    data::bounce_heading(rdram) = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), safe_x, safe_z);
    player.speed() = call::distance_to_player(rdram, safe_x, safe_z) / kBounceFrames;
  }
  const actions::SinCos direction = actions::sincos_of_degrees(rdram, data::bounce_heading(rdram));
  float step = player.speed();
  if ((player.flags() & PlayerRecord::kEncounterSlowdown) != 0)
    step *= 0.5f;
  player.pos_x() += direction.sine * step;
  player.pos_z() -= direction.cosine * step;
  if (player.action_substate() != 0) {
    guest::Frame frame(rdram);
    const guest::addr_t collider = frame.bytes(4);
    const float dy = call::player_integrate_vertical(rdram);
    player.pos_y() = call::player_test_vertical_move(rdram, dy, collider);
    if (guest::load<int32_t>(rdram, collider) >= 0)
      call::player_change_action(rdram, kActionLanding);
    return;
  }
  call::phys_step_vertical(rdram);
  player.pos_y() += player.jump_v0();
  if (player.jump_v0() < 0.0f) {
    player.action_substate() = 1;
    player.flags() |= PlayerRecord::kFalling;
  }
}
GUEST_FUNCTION(kBounceToSafePosSection, 0x802B6000, action_update_bounce_to_safe_pos)

}  // namespace game
