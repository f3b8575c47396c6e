// Action overlay 693: the jump, the launch from an entity, falling and stepping off a
// ledge. They set the jumping or falling bit that runs the vertical physics, choose the
// animation, record where the jump began and count the airborne frames.

#include "../action_common.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"

namespace game {

namespace {

// Starts and tracks the airborne states. On its first frame each update sets the jumping or
// falling bit, and action_jump_begin is the shared start for jumps and launches, recording the
// takeoff point and collider. Later frames mainly count air_frames; stepping down also watches for
// a jump and can hand over to the jumping update within the same call. Falling and stepping down
// pass the alternate character to their own versions first. Jump and fall animations are chosen
// with this same mask, so both react to the same two flags.
constexpr uint32_t kJumpOrRide = PlayerRecord::kCarryPoseA | PlayerRecord::kPartnerRide;

uint32_t jump_anim(PlayerRecord player) {
  return actions::anim_variant(player, 0x90005, 0x60009, 0x10007, kJumpOrRide);
}
uint32_t fall_anim(PlayerRecord player) {
  return actions::anim_variant(player, 0x90005, 0x6000A, 0x10008, kJumpOrRide);
}

}  // namespace

void action_jump_begin(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  const float x = player.pos_x(), y = player.pos_y(), z = player.pos_z();
  player.action_substate() = 0;
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.flags() = (player.flags() & 0x7FFFFFF7u) | PlayerRecord::kJumping;
  player.jump_start_x() = x;
  player.jump_start_z() = z;
  player.jump_start_y() = y;
  call::phys_init_integrator_for_current_state(rdram);
  call::player_set_anim(rdram, jump_anim(player));
  // The collider is saved before the floor is set to -1; in the other order the takeoff collider
  // would be lost.
  contact.takeoff_collider() = contact.floor_collider().get();
  contact.floor_collider() = -1;
}
GUEST_FUNCTION(kJumpingSection, 0x802B6000, action_jump_begin)

void action_update_jumping(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    call::action_jump_begin(rdram);
    // Rising to a height adjusts the camera and is not marked as leaving the ground. Only a plain
    // jump plays a sound, so a rise stays silent here.
    if (player.action_state() == kActionRiseToHeight)
      call::phys_adjust_cam_on_landing(rdram);
    else
      actions::mark_left_ground(rdram);
    if (player.action_state() == kActionJumping)
      call::sound_play_near_player(rdram, (player.flags2() & PlayerRecord::kRestrictedActions) != 0 ? 0x2082 : 0x2081,
                                   0);
  }
  // Set on each frame, not just the first, so a change in the player's flags during the jump also
  // changes the animation.
  call::player_set_anim(rdram, jump_anim(player));
  player.air_frames() += 1;
}
GUEST_FUNCTION(kJumpingSection, 0x802B60B4, action_update_jumping)

void action_update_launched(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    // The entity must be looked up before action_jump_begin, which replaces the floor collider
    // with -1.
    const Entity entity = call::entity_lookup(rdram, player_contact(rdram).floor_collider());
    // The two target words are copied as raw 32 bits, so the values arrive bit for bit with no
    // conversion.
    guest::store<uint32_t>(rdram, data::launch_target_x.address, entity.field<uint32_t>(0x48));
    guest::store<uint32_t>(rdram, data::launch_target_z.address, entity.field<uint32_t>(0x50));
    call::action_jump_begin(rdram);
    player.flags() |= PlayerRecord::kNoInputMove | PlayerRecord::kFlag80000;
    call::player_begin_input_lock(rdram);
  }
  player.air_frames() += 1;
  // action_jump_begin leaves the substate at 0 and this update never sets 1; it only moves a 1 on
  // to 2.
  if (player.action_substate() == 1)
    player.action_substate() = 2;
}
GUEST_FUNCTION(kJumpingSection, 0x802B6198, action_update_launched)

void action_update_falling(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_falling_alt(rdram);
    return;
  }
  if (actions::first_frame(player)) {
    // The mask is applied before kFalling is added, so old motion bits go and the new one stays.
    // air_frames is not reset, so a fall continues the count it finds.
    player.flags() = (player.flags() & 0x7FFFFFF1u) | PlayerRecord::kFalling;
    call::player_set_anim(rdram, fall_anim(player));
    actions::mark_left_ground(rdram);
  }
  player.air_frames() += 1;
}
GUEST_FUNCTION(kJumpingSection, 0x802B6294, action_update_falling)

void action_update_stepping_down(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_stepping_down_alt(rdram);
    return;
  }
  if (actions::first_frame(player)) {
    player.flags() = (player.flags() & 0x7FFFFFF5u) | PlayerRecord::kFalling;
    actions::mark_left_ground(rdram);
  }
  player.air_frames() += 1;
  call::player_update_front_collider(rdram);
  guest::Frame frame(rdram);
  // Room for eight floats in guest memory. The first four carry position and collision height into
  // the probe; the other four are handed over without being set here.
  const guest::addr_t out = frame.bytes(4 * 8);
  guest::store<float>(rdram, out, player.pos_x());
  guest::store<float>(rdram, out + 4, player.pos_y());
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, static_cast<float>(player.collision_height()));
  const int32_t floor = call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16,
                                                        out + 20, out + 24, out + 28);
  const uint32_t surface = call::collider_flags_of(rdram, floor) & 0xFF;
  // On floors whose low flag byte is 2 or 3 the jump check is never reached, so no jump can start
  // from the step.
  if (surface == 2 || surface == 3)
    return;
  if (call::check_input_jump(rdram) == 0)
    return;
  call::player_change_action(rdram, kActionJumping);
  // action_jump_begin clears only 0x8 of these three low bits, so the falling state is dropped
  // here first. The jumping update then runs at once, and the jump starts in this frame and not a
  // frame later.
  player.flags() &= 0xFFFFFFF1u;
  call::action_update_jumping(rdram);
}
GUEST_FUNCTION(kJumpingSection, 0x802B6348, action_update_stepping_down)

void action_update_falling_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() = (player.flags() & 0x7FFFFFF5u) | PlayerRecord::kFalling;
    // The character is tested again because this function does not rely on its caller: without the
    // alternate character it falls back to a plain falling animation.
    call::player_set_anim(rdram, actions::alt_character(player) ? 0xA0006u : 0x10008u);
    actions::mark_left_ground(rdram);
  }
  player.air_frames() += 1;
}
GUEST_FUNCTION(kJumpingSection, 0x802B647C, action_update_falling_alt)

void action_update_stepping_down_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() = (player.flags() & 0x7FFFFFF1u) | PlayerRecord::kFalling;
    actions::mark_left_ground(rdram);
    // Other characters keep the animation they had. Unlike the main version, this one offers no
    // jump; it only counts frames and updates the front collider.
    if (actions::alt_character(player))
      call::player_set_anim(rdram, 0xA0006);
  }
  player.air_frames() += 1;
  call::player_update_front_collider(rdram);
}
GUEST_FUNCTION(kJumpingSection, 0x802B6508, action_update_stepping_down_alt)

}  // namespace game
