// Partner overlay of the veiler, a flying partner: the common members with the flying
// follow and the entity whirl, and its veil, which settles the partner onto the player
// and fades both to half opacity while the player stands still.

#include "partners/veiler.h"

#include "../overlay_shape.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/shadows.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::kPlayer2Refused, partners::kPlayer2Straight, partners::kPlayerHurt, partners::kPlayerInAbility;

// Ties the shared partner members to this partner: whirl_update and end_whirl get their
// per-partner data from this shape, so the two whirl entry points below hold no logic of their
// own.
constexpr partners::OverlayShape kVeiler{partners::Follow::kFlying, 9, data::veiler_whirl_record.address,
                                         data::veiler_whirl_step_increment.address};

constexpr int32_t kVeilerId = 9;
// The second mask is the first plus bit 0x2. Set-up raises only 0x8000, while end_veil clears both
// bits.
constexpr uint32_t kPlayerVeiled = 0x8000, kPlayerVeilFlags = 0x8002;
// Two button bits in one mask; either one pressed is enough to ask for the end of the veil.
constexpr uint32_t kEndButtons = 0x4004;
constexpr int8_t kRenderNormal = 17, kRenderVeiled = 22;
constexpr int32_t kImgfxAlpha = 7;
constexpr int32_t kSoundVeil = 0x200E, kSoundUnveil = 0x200F;
constexpr uint8_t kVeiledAlpha = 128;
constexpr int32_t kAreaWithWalls = 16;

void set_alpha_fx(guest::Rdram rdram, NpcRecord npc, int32_t alpha) {
  call::npc_set_imgfx_params(rdram, npc, kImgfxAlpha, alpha, 0, 0, 0, 0);
}

Shadow npc_shadow(guest::Rdram rdram, NpcRecord npc) { return call::shadow_lookup(rdram, npc.shadow_index()); }

// The flag records that this ability holds an input lock, so calling this without a held lock, or
// twice in a row, ends nothing that belongs to someone else.
void release_lock(guest::Rdram rdram) {
  if (data::veiler_input_lock(rdram) != 0) {
    call::player_end_input_lock(rdram);
    data::veiler_input_lock(rdram) = 0;
  }
}

bool may_start(guest::Rdram rdram) {
  return call::partner_can_start_ability(rdram, kVeilerId) != 0 && call::encounter_blocks_actions(rdram) == 0;
}

// The partner kept at the player's position less the offset it had when it arrived.
void keep_on_player(NpcRecord npc, PlayerRecord player, guest::Rdram rdram) {
  npc.pos().set(player.pos_x() - static_cast<float>(data::veiler_offset(rdram, 0)),
                player.pos_y() - static_cast<float>(data::veiler_offset(rdram, 1)),
                player.pos_z() - static_cast<float>(data::veiler_offset(rdram, 2)));
}

// Returns the ability's result, or -1 while it runs on.
int32_t set_up(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, PlayerRecord player,
               guest::Field<uint32_t> s) {
  if ((player.flags() & kPlayerHurt) != 0) {
    player.flags() &= ~kPlayerInAbility;
    release_lock(rdram);
    return kScriptDoneGoOn;
  }
  // A nonzero count in scratch 2 means take_lock ran for this use, so the flag must stand for
  // end_veil to give the lock back.
  if (script.scratch(2) != 0)
    data::veiler_input_lock(rdram) = 1;
  // Raised before the approach begins, so the flag covers the approach and the fade as well as the
  // full veil; PutAway and pre_battle rely on that.
  data::veiler_veiled(rdram) = 1;
  npc.flags() &= ~0xA00u;
  partner_action(rdram).partner_ability_active() = 1;
  partner_action(rdram).partner_ability_id() = kVeilerId;
  player.flags() |= kPlayerVeiled;
  call::player_turn_sideways(rdram);
  const float half_height = static_cast<float>(player.collision_height()) / 2.0f;
  npc.target().set(player.pos_x(), player.pos_y() + half_height, player.pos_z());
  npc.animation() = 0x50002;
  npc.yaw() = player.facing_heading().get();
  partners::move_by_heading(rdram, npc.target().x(), npc.target().z(), -2.0f,
                            cameras(rdram, data::current_camera_id(rdram)).yaw());
  partners::move_by_heading(rdram, npc.target().x(), npc.target().z(),
                            static_cast<float>(player.collision_width()) * 0.5f, npc.yaw());
  // Number of approach calls. It also serves as the divisor of the approach steps, so it must
  // start above zero.
  npc.state_timer() = 5;
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  call::player_change_action(rdram, kActionPartnerAbility);
  call::player_set_anim(rdram, 0x10002);
  s = kVeilerApproach;
  return kScriptBlocked;
}

// Brings the partner to the player's mid-height in five calls, then hands over to the fade. A
// player with no floor below, or with the refused flag up, ends the veil through end_veil, because
// set-up has already changed flags, action and lock.
int32_t approach(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<uint32_t> s) {
  if (player_contact(rdram).floor_collider() < 0 || (player.flags2() & kPlayer2Refused) != 0) {
    call::world_veiler_end_veil(rdram, npc);
    return kScriptDoneGoOn;
  }
  const float half_height = static_cast<float>(player.collision_height()) / 2.0f;
  // Taken afresh on each call, so the partner still arrives if the player is moved during the
  // approach.
  npc.target().set(player.pos_x(), player.pos_y() + half_height, player.pos_z());
  // Dividing the remaining distance by the calls left gives even steps that land exactly on the
  // target. With 10 units to go and k running 5, 4, 3, 2, 1, each step is 2 units.
  const float k = npc.state_timer();
  npc.pos().x() += (npc.target().x() - npc.pos().x()) / k;
  npc.pos().y() += (npc.target().y() - npc.pos().y()) / k;
  npc.pos().z() += (npc.target().z() - npc.pos().z()) / k;
  npc.state_timer() -= 1;
  // The offsets are stored as whole numbers, cut toward zero. After the last step with a collision
  // height of 37, the y difference is -18.5 and is kept as -18, so keep_on_player holds the
  // partner 18 above the player's position. The last call's values are the ones used from then on.
  data::veiler_offset(rdram, 0) = static_cast<int32_t>(player.pos_x() - npc.pos().x());
  data::veiler_offset(rdram, 1) = static_cast<int32_t>(player.pos_y() - npc.pos().y());
  data::veiler_offset(rdram, 2) = static_cast<int32_t>(player.pos_z() - npc.pos().z());
  if (npc.state_timer() == 0) {
    npc.yaw() = player.facing_heading().get();
    // Starts the partner's image effect at the player's current alpha, so the two fade in step
    // from the next call.
    set_alpha_fx(rdram, npc, player.alpha());
    call::player_set_anim_held(rdram, 0x10014);
    call::sound_start_at_npc(rdram, kSoundVeil, 0, partners::kPartnerNpcId);
    s = kVeilerFade;
  }
  return kScriptBlocked;
}

// Lowers the player's alpha by 8 a call and copies it to the partner. From 255 the sixteenth call
// reaches 127, which is below 129, so it is set to 128 and the veil counts as complete.
int32_t fade(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<uint32_t> s) {
  if (player_contact(rdram).floor_collider() < 0) {
    call::world_veiler_end_veil(rdram, npc);
    return kScriptDoneGoOn;
  }
  player.alpha() = static_cast<uint8_t>(player.alpha() - 8);
  if (player.alpha() < 129) {
    player.alpha() = kVeiledAlpha;
    npc.render_mode() = kRenderVeiled;
    s = kVeilerVeiled;
    // The in-ability flag covers only the way into the veil; the input lock stays held while
    // veiled.
    player.flags() &= ~kPlayerInAbility;
    npc.flags() |= 0x40u;
  }
  // Comes after the clamp, so the shadow ends at 64, half of the final 128.
  npc_shadow(rdram, npc).alpha() = static_cast<uint8_t>(player.alpha() >> 1);
  set_alpha_fx(rdram, npc, player.alpha());
  keep_on_player(npc, player, rdram);
  return kScriptBlocked;
}

// Holds the veil until the player pushes the stick, presses an end button or is hurt, then starts
// the short wait of the ending state.
int32_t veiled(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, PlayerRecord player,
               guest::Field<uint32_t> s) {
  if (player_contact(rdram).floor_collider() < 0) {
    call::world_veiler_end_veil(rdram, npc);
    return kScriptDoneGoOn;
  }
  keep_on_player(npc, player, rdram);
  const PartnerActionRecord action = partner_action(rdram);
  // Distance from the origin is the stick's tilt whatever its direction. A stick at (6, 8) gives
  // 10 and keeps the veil; (8, 8) gives about 11.3 and asks to end it.
  const float push = call::planar_distance(rdram, 0.0f, 0.0f, static_cast<float>(action.stick_x()),
                                           static_cast<float>(action.stick_y()));
  if (push > 10.0f || (action.pressed_buttons() & kEndButtons) != 0 || (player.flags() & kPlayerHurt) != 0) {
    // A result of zero or more means the push meets a wall, and the veil then holds whichever of
    // the three requests came in.
    if (call::world_veiler_test_push_wall(rdram) < 0) {
      script.scratch(1) = 3;
      s = kVeilerEnding;
      // Replaces the count from take_lock with the present one, which ending compares against to
      // notice a new lock.
      script.scratch(2) = player.input_lock_count();
    }
  }
  return kScriptBlocked;
}

int32_t ending(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, PlayerRecord player,
               guest::Field<uint32_t> s) {
  // Counts 3, 2, 1 down over three calls that only wait; the fourth call decides.
  if (script.scratch(1) != 0) {
    script.scratch(1) -= 1;
    return kScriptBlocked;
  }
  if (player.input_lock_count() > static_cast<int32_t>(script.scratch(2).get())) {
    s = kVeilerVeiled;  // another lock was taken meanwhile: the veil holds
    return kScriptBlocked;
  }
  call::sound_start_at_npc(rdram, kSoundUnveil, 0, partners::kPartnerNpcId);
  call::world_veiler_end_veil(rdram, npc);
  return kScriptDone;
}

// Takes the input lock and records the count it left.
void take_lock(guest::Rdram rdram, ScriptInstance script) {
  // The count includes the ability's own lock. Starting from 0 it records 1, so a later count of 2
  // shows that something else has locked input too.
  script.scratch(2) = static_cast<uint32_t>(call::player_begin_input_lock(rdram));
  data::veiler_input_lock(rdram) = 1;
}

// Returns the ability's result, or -1 when the set-up starts in this call.
int32_t settle(guest::Rdram rdram, ScriptInstance script, PlayerRecord player, guest::Field<uint32_t> s) {
  // Compared as signed numbers, since the scratch word is unsigned and the lock count is not.
  const bool locked_meanwhile = player.input_lock_count() > static_cast<int32_t>(script.scratch(2).get());
  // Gives up before the countdown is over only if the ability may no longer start and another lock
  // has appeared; a new lock alone is judged when the countdown ends.
  if (!may_start(rdram) && locked_meanwhile && data::veiler_input_lock(rdram) != 0) {
    release_lock(rdram);
    player.flags() &= ~kPlayerInAbility;
    return kScriptDoneGoOn;
  }
  // Starts at 3, so two calls wait and the third goes on to set-up.
  script.scratch(1) -= 1;
  if (script.scratch(1) != 0)
    return kScriptBlocked;
  if (locked_meanwhile) {
    release_lock(rdram);
    player.flags() &= ~kPlayerInAbility;
    return kScriptDoneGoOn;
  }
  s = kVeilerSetUp;
  return -1;
}

}  // namespace

void world_veiler_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 26;
  npc.collision_diameter() = 24;
  npc.render_mode() = kRenderNormal;
  data::veiler_input_lock(rdram) = 0;
  data::veiler_veiled(rdram) = 0;
}
GUEST_FUNCTION(kVeilerSection, 0x802BD100, world_veiler_init)

int32_t world_veiler_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kVeilerSection, 0x802BD130, world_veiler_TakeOut)

int32_t world_veiler_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::whirl_update(rdram, kVeiler, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kVeilerSection, 0x802BD168, world_veiler_Update)

void world_veiler_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kVeiler, npc); }
GUEST_FUNCTION(kVeilerSection, 0x802BD4FC, world_veiler_end_whirl)

int32_t world_veiler_test_push_wall(guest::Rdram rdram) {
  // Probes only in the one area and only while the player is being pushed; otherwise -1 reports no
  // wall, which lets the veil end.
  const PlayerRecord player = player_record(rdram);
  if (game_status(rdram).area() != kAreaWithWalls || (player.push_x() == 0.0f && player.push_z() == 0.0f))
    return -1;
  const float a = call::angle_to_point(rdram, 0.0f, 0.0f, player.push_x(), player.push_z());
  const float diameter = static_cast<float>(player.collision_width());
  const partners::ProbePoint point(
      rdram, player.pos_x(), player.pos_y() + static_cast<float>(player.collision_height()) / 2.0f, player.pos_z());
  // Backs the probe's start half a body width away from the push, at mid-height, before testing
  // along the push heading. With a width of 24 it starts 12 units behind the centre. The wrap
  // matters for headings past 180: 270 + 180 = 450 becomes 90.
  call::move_point_by_heading(rdram, point.x_at, point.z_at, diameter * 0.5f, call::wrap_angle_360(rdram, a + 180.0f));
  return call::player_test_lateral(rdram, 0, player, point.x_at, point.y_at, point.z_at, diameter, a);
}
GUEST_FUNCTION(kVeilerSection, 0x802BD540, world_veiler_test_push_wall)

int32_t world_veiler_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  const PlayerRecord player = player_record(rdram);
  // A handle on the scratch word, not a copy: the state helpers take it by value, and assigning to
  // it there changes the state the next call reads. Scratch 1 holds the countdowns and scratch 2
  // the lock count.
  const guest::Field<uint32_t> s = script.scratch(0);
  if (isInitialCall) {
    call::world_veiler_end_whirl(rdram, npc);
    if ((player.flags2() & kPlayer2Refused) != 0 || call::partner_can_start_ability(rdram, kVeilerId) == 0)
      return kScriptDoneGoOn;
    if ((player.flags2() & kPlayer2Straight) != 0) {
      // Clearing the flag makes the direct start a one-time request. This path skips the settle
      // wait, and set-up runs in this same call.
      player.flags2() &= ~kPlayer2Straight;
      take_lock(rdram, script);
      s = kVeilerSetUp;
    } else {
      s = kVeilerWaitFree;
    }
  }
  switch (static_cast<int32_t>(s.get())) {
    case kVeilerWaitFree:
      // Any lock already held ends the attempt at once rather than waiting for it to clear.
      if (player.input_lock_count() != 0)
        return kScriptDoneGoOn;
      player.flags() |= kPlayerInAbility;
      script.scratch(1) = 3;
      take_lock(rdram, script);
      s = kVeilerSettle;
      return kScriptBlocked;
    case kVeilerSettle: {
      const int32_t result = settle(rdram, script, player, s);
      // Script results are not negative here, so -1 can mean that set-up should follow without
      // losing a call.
      if (result >= 0)
        return result;
      return set_up(rdram, script, npc, player, s);
    }
    case kVeilerSetUp:
      return set_up(rdram, script, npc, player, s);
    case kVeilerApproach:
      return approach(rdram, npc, player, s);
    case kVeilerFade:
      return fade(rdram, npc, player, s);
    case kVeilerVeiled:
      return veiled(rdram, script, npc, player, s);
    case kVeilerEnding:
      return ending(rdram, script, npc, player, s);
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kVeilerSection, 0x802BD694, world_veiler_UseAbility)

void world_veiler_end_veil(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  player.alpha() = 255;
  call::npc_set_imgfx_params(rdram, npc, 0, 0, 0, 0, 0, 0);
  npc.render_mode() = kRenderNormal;
  npc_shadow(rdram, npc).alpha() = 255 >> 1;
  // The flag is checked here and cleared below, so a repeated call does not end the lock a second
  // time.
  if (data::veiler_input_lock(rdram) != 0)
    call::player_end_input_lock(rdram);
  player.flags() &= ~kPlayerVeilFlags;
  npc.flags() &= ~0x42u;
  data::veiler_input_lock(rdram) = 0;
  call::player_change_action(rdram, (player.flags() & kPlayerHurt) != 0 ? kActionHitHazardFloor : kActionStanding);
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).partner_ability_id() = 0;
  player.flags() &= ~kPlayerInAbility;
  call::partner_reset_follow_trail(rdram, npc);
  data::veiler_veiled(rdram) = 0;
}
GUEST_FUNCTION(kVeilerSection, 0x802BDDF0, world_veiler_end_veil)

int32_t world_veiler_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  if (isInitialCall) {
    call::partner_put_away_init(rdram, npc);
    // Tested before end_veil clears the flag; the sound is played only if a veil was under way.
    if (data::veiler_veiled(rdram) != 0)
      call::sound_start_at_npc(rdram, kSoundUnveil, 0, partners::kPartnerNpcId);
    // Runs even without a veil, because the settle wait already holds the input lock before the
    // veiled flag is raised.
    call::world_veiler_end_veil(rdram, npc);
  }
  return call::partner_put_away_update(rdram, npc) != 0 ? 1 : 0;
}
GUEST_SCRIPT_NATIVE(kVeilerSection, 0x802BDF08, world_veiler_PutAway)

void world_veiler_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  // Without a veil under way, the player's action, the input lock and the follow trail are left
  // alone.
  if (data::veiler_veiled(rdram) == 0)
    return;
  call::player_end_input_lock(rdram);
  call::player_change_action(rdram, kActionStanding);
  call::partner_reset_follow_trail(rdram, npc);
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).partner_ability_id() = 0;
  data::veiler_veiled(rdram) = 0;
  npc.flags() &= ~0x2u;
}
GUEST_FUNCTION(kVeilerSection, 0x802BDF64, world_veiler_pre_battle)

}  // namespace game
