// Action overlay 695: the landing after a jump or fall and the quiet landing after a
// step down. Each lasts one call: the landing's entry work, then a change to standing,
// walking or running in the same frame.

#include "../action_common.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/collision.h"

namespace game {

namespace {

// The comparison is strict, so a deflection of exactly 55 still walks.
constexpr float kLandingRunDeflection = 55.0f;

// The entry every landing shares, with the variant's animation and sounds in between.
template <class Presentation>
void landing_entry(guest::Rdram rdram, PlayerRecord player, uint32_t mask, Presentation present) {
  // The mask 0x7F77FFF1 clears bits 31, 23, 19 and 1 to 3. The second character's 0x7FFFFFF1
  // leaves bits 23 and 19 as they are.
  player.flags() &= mask;
  player.action_substate() = 0;
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.land_x() = player.pos_x().get();
  player.land_z() = player.pos_z().get();
  present();
  const PlayerContactRecord contact = player_contact(rdram);
  // The camera is left alone when the floor's collider carries the entity bit.
  if ((contact.floor_collider() & kEntityColliderBit) == 0)
    call::phys_adjust_cam_on_landing(rdram);
  contact.takeoff_collider() = -1;
}

// Runs on the entry call too, after landing_entry has zeroed the substate, so that call ends with
// substate 1. A speed of 10 becomes 6 before the next action takes over.
actions::Stick landing_frame(guest::Rdram rdram, PlayerRecord player) {
  player.speed() = player.speed() * 0.6f;
  player.action_substate() += 1;
  return actions::read_stick(rdram);
}

// The second character's landings choose the gait here, by stick deflection alone, where the other
// two leave it to player_start_walk_or_run.
void walk_or_run_by_deflection(guest::Rdram rdram, PlayerRecord player) {
  call::player_change_action(
      rdram, actions::stick_deflection(rdram, player) > kLandingRunDeflection ? kActionRunning : kActionWalking);
}

}  // namespace

void action_update_landing(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The hand-over comes before the entry work, so the flags are untouched and the other routine
  // still sees its own first frame.
  if (actions::alt_character(player)) {
    call::action_update_landing_alt(rdram);
    return;
  }
  if (actions::first_frame(player)) {
    landing_entry(rdram, player, 0x7F77FFF1u, [&] {
      call::player_set_anim(rdram, actions::anim_variant(player, 0x90002, 0x6000B, 0x10009));
      call::sound_play_near_player(rdram, 0x8161, 0);
      call::sound_play_near_player(rdram, 0x148, 0);
    });
    // Clears bit 18 alone. The step landing leaves this bit and the camera's mode control as they
    // are.
    player.flags2() &= 0xFFFBFFFFu;
    // The complement is computed as an int, so the cast brings the mask back to the field's 16
    // bits.
    cameras(rdram, 0).mode_control() &= static_cast<uint16_t>(~kCameraHoldEnded);
  }
  const actions::Stick stick = landing_frame(rdram, player);
  call::check_input_jump(rdram);
  // A centred stick returns before the heading is written, so the player stands facing the way
  // they landed.
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  player.facing_heading() = stick.angle;
  call::player_start_walk_or_run(rdram);
}
GUEST_FUNCTION(kLandingSection, 0x802B6000, action_update_landing)

void action_update_step_landing(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_step_landing_alt(rdram);
    return;
  }
  // The empty callback means a step landing starts no animation or sound of its own, yet it still
  // saves the landing point and resets the air counters.
  if (actions::first_frame(player))
    landing_entry(rdram, player, 0x7F77FFF1u, [] {});
  const actions::Stick stick = landing_frame(rdram, player);
  call::check_input_jump(rdram);
  // Here a centred stick only protects the heading; the change of action still goes through
  // player_start_walk_or_run, with no separate standing branch.
  if (stick.magnitude != 0.0f)
    player.facing_heading() = stick.angle;
  call::player_start_walk_or_run(rdram);
}
GUEST_FUNCTION(kLandingSection, 0x802B61C0, action_update_step_landing)

void action_update_landing_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // Plays one sound where the other landing plays two, and sets no animation.
  if (actions::first_frame(player))
    landing_entry(rdram, player, 0x7FFFFFF1u, [&] { call::sound_play_near_player(rdram, 0x148, 0); });
  const actions::Stick stick = landing_frame(rdram, player);
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  player.facing_heading() = stick.angle;
  walk_or_run_by_deflection(rdram, player);
}
GUEST_FUNCTION(kLandingSection, 0x802B62CC, action_update_landing_alt)

void action_update_step_landing_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player))
    landing_entry(rdram, player, 0x7FFFFFF1u, [] {});
  const actions::Stick stick = landing_frame(rdram, player);
  if (stick.magnitude != 0.0f)
    player.facing_heading() = stick.angle;
  // Reached with a centred stick as well, so this landing hands over to walking or running and
  // never directly to standing.
  walk_or_run_by_deflection(rdram, player);
}
GUEST_FUNCTION(kLandingSection, 0x802B644C, action_update_step_landing_alt)

}  // namespace game
