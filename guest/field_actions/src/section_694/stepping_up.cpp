// Action overlay 694: the small scripted hop up a step, and the second character's bump
// into a wall.

#include "../action_common.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"

namespace game {

namespace {

// The hop's vertical curve.
constexpr uint32_t kStepUpCurve[4] = {0x418E0D84, 0xC1362DE0, 0x40600000, 0xBF400000};
// The hop covers 3 units a call along the facing heading: heading 0 lowers z by 3, heading 90
// raises x by 3.
constexpr float kStepUpForward = 3.0f;

}  // namespace

void action_update_stepping_up(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= 0x7FFFFFFFu;
    call::phys_adjust_cam_on_landing(rdram);
    if (actions::alt_character(player))
      call::action_stepping_up_set_alt_anim(rdram);
    else
      call::player_set_anim(rdram, (player.flags2() & PlayerRecord::kCarryPoseA) != 0 ? 0x60000u : 0x10004u);
    player.action_substate() = 0;
    player.air_frames() = 0;
    player.apex_air_frames() = 0;
    // The words are copied as raw bits to offsets 0x70, 0x74, 0x78 and 0x7C, and must be there
    // before the first phys_step_vertical, which runs in this same call.
    for (uint32_t i = 0; i < 4; ++i)
      player.field<uint32_t>(0x70 + 4 * i) = kStepUpCurve[i];
  }
  call::phys_step_vertical(rdram);
  // The 12 guest bytes hold the sine, the cosine and, at offset 8, the collider that ends the hop.
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::sincos_radians(rdram, degrees_to_radians(player.facing_heading()), out, out + 4);
  player.pos_x() += kStepUpForward * guest::load<float>(rdram, out);
  player.pos_z() -= kStepUpForward * guest::load<float>(rdram, out + 4);
  // Only the falling branch passes this slot on, so it is preset to -1. Without that, a rising
  // frame would test leftover stack contents and could end the hop at once.
  guest::store<int32_t>(rdram, out + 8, -1);
  // A rising or level step adds the velocity with no collision test, so y 100 with velocity 5
  // becomes 105. Only a negative velocity is tested for ground.
  const float y = player.jump_v0() < 0.0f ? call::player_test_vertical_move(rdram, player.jump_v0(), out + 8)
                                          : player.pos_y() + player.jump_v0();
  player.pos_y() = y;
  if (guest::load<int32_t>(rdram, out + 8) < 0)
    return;
  // A hop that interrupted a ground spin goes on to walking or running instead of starting the
  // spin anew; other actions are resumed as they were.
  if (player.prev_action_state() == kActionGroundSpin)
    call::player_start_walk_or_run(rdram);
  else
    call::player_change_action(rdram, player.prev_action_state());
}
GUEST_FUNCTION(kSteppingUpSection, 0x802B6000, action_update_stepping_up)

void action_stepping_up_set_alt_anim(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::disguised(player)) {
    call::player_set_disguise_anim(rdram, actions::disguise_anim(rdram, player, 4));
    return;
  }
  call::player_set_anim(rdram,
                        actions::alt_anim_set(rdram)
                            ? 0xD000Du
                            : data::stepping_up_alt_anims(rdram, game_status(rdram).second_character_look()).get());
}
GUEST_FUNCTION(kSteppingUpSection, 0x802B6198, action_stepping_up_set_alt_anim)

void action_update_bumped(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= 0x7FFFFFFFu;
    call::player_set_anim(rdram, 0xA0005);
    player.action_timer() = 8;
  }
  // The entry frame falls through to here, so the timer reads 7 after the first call. The footstep
  // plays on the fourth call, the eighth brings it to 0, and the ninth changes the action.
  if (player.action_timer() != 0) {
    player.action_timer() -= 1;
    if (player.action_timer() == 4)
      call::player_play_footstep(rdram, 1);
    return;
  }
  int32_t next = kActionStanding;
  if ((player.flags() & PlayerRecord::kTimedMove) != 0)
    next = player.speed() >= player.run_speed() ? kActionRunning : kActionWalking;
  call::player_change_action(rdram, next);
}
GUEST_FUNCTION(kSteppingUpSection, 0x802B6230, action_update_bumped)

}  // namespace game
