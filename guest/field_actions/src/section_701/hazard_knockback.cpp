// Action overlay 701: hurt by a hazard, the player loses one HP and is thrown in an arc
// toward the last safe position, a constant eighteenth of the distance a frame, and lands
// in the landing state, blinking.

#include "../action_common.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/display_list.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"

namespace game {

namespace knockback {

// Carries the player back in two phases: substate 0 climbs without testing for a floor until the
// vertical speed turns negative, and substate 1 falls until a floor is found. The horizontal step
// runs before either phase, from a direction and speed fixed on the first frame, so the path is
// not corrected on the way. The floor ends the throw, not a frame count. The landing also clears
// this bit and kHazardRefused, so another way out would have to do the same.
constexpr uint32_t kHazardActionFlag = 0x40;  // game-wide: held while a hazard throws the player

}  // namespace knockback

void action_update_hazard_knockback(guest::Rdram rdram) {
  using namespace knockback;
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.flags() |= PlayerRecord::kHazardRefused | PlayerRecord::kAirborneSuppressed;
    player.flags2() |= PlayerRecord::kFlag2_04;
    call::player_set_anim_held(rdram, 0x10019);
    player.action_substate() = 0;
    player.jump_v0() = 18.3473f;
    player.jump_v1() = -3.738f;
    player.jump_v2() = 0.8059f;
    player.jump_v3() = -0.0987f;
    cameras(rdram, 0).mode_control() |= kCameraHoldVerticalFollow;
    const float safe_x = player.safe_pos_x(), safe_z = player.safe_pos_z();
    data::knockback_yaw(rdram) = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), safe_x, safe_z);
    // A distance of 180 gives 10 units a frame.
    player.speed() = call::distance_to_player(rdram, safe_x, safe_z) / 18.0f;
    call::player_lose_hp(rdram, 1);
    call::status_bar_show_timed(rdram);
    data::game_flags(rdram) |= kHazardActionFlag;
  }
  {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(8);
    call::sincos_radians(rdram, degrees_to_radians(data::knockback_yaw(rdram)), out, out + 4);
    const float sine = guest::load<float>(rdram, out), cosine = guest::load<float>(rdram, out + 4);
    float step = player.speed();
    // Halves this frame's step and not the stored speed, so full speed returns as soon as the flag
    // is gone.
    if ((player.flags() & PlayerRecord::kEncounterSlowdown) != 0)
      step = static_cast<float>(step * 0.5);
    player.pos_x() = player.pos_x() + step * sine;
    // Yaw 0 points toward negative z, hence the minus; yaw 90 moves toward positive x.
    player.pos_z() = player.pos_z() - step * cosine;
  }
  if (player.action_substate() == 0) {
    call::phys_step_vertical(rdram);
    // Uses the speed as phys_step_vertical left it, so the first negative step is still applied
    // before the phase changes.
    player.pos_y() = player.pos_y() + player.jump_v0();
    if (player.jump_v0() < 0.0f) {
      player.action_substate() = 1;
      player.flags() |= PlayerRecord::kFalling;
    }
    // The floor test starts on the next frame.
    return;
  }
  if (player.action_substate() != 1)
    return;
  guest::Frame frame(rdram);
  const guest::addr_t floor = frame.bytes(4);
  const float v = call::player_integrate_vertical(rdram);
  player.pos_y() = call::player_test_vertical_move(rdram, v, floor);
  // A negative collider means the player is still in the air.
  if (guest::load<int32_t>(rdram, floor) < 0)
    return;
  call::player_change_action(rdram, kActionLanding);
  player.blink_timer() = 60;
  player.hazard_kind() = 0;
  player.flags() &= ~PlayerRecord::kHazardRefused;
  data::game_flags(rdram) &= ~kHazardActionFlag;
}
GUEST_FUNCTION(kHazardKnockbackSection, 0x802B6000, action_update_hazard_knockback)

}  // namespace game
