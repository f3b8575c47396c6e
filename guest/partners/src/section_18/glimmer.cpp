// Partner overlay of glimmer, a flying partner: the common members with the flying
// follow and the entity whirl, the glow it carries, and its ability, which keeps it at
// the player's side while the player walks with the ability's own animations.

#include "partners/glimmer.h"

#include <bit>

#include "../overlay_shape.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_states/encounters.h"
#include "game_states/npc_palswap.h"
#include "player_data/partner_npc.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Shared by the frame count, the whirl update and the whirl end, which must agree on the record
// they work on.
constexpr partners::OverlayShape kGlimmer{partners::Follow::kFlying, 6, data::glimmer_whirl_record.address,
                                          data::glimmer_whirl_step_increment.address};

constexpr int32_t kGlimmerId = 6;
constexpr float kGlowHeight = 13.0f;
// The first bit is set as soon as the ability takes hold, the second only once the partner has its
// place beside the player. UseAbility reads them on a new use to choose between starting,
// continuing and ending.
constexpr uint32_t kPlayer2Ability = 0x1, kPlayer2Beside = 0x2, kGlimmerRefused = 0x100000;
constexpr uint32_t kGlimmerPlayerHurt = 0x800;
constexpr uint32_t kBackFacing = 0x1000000;
constexpr uint32_t kEndButton = 0x4000;

// Follows the stored effect address, so callers must first check that glimmer_glow is not 0.
GlimmerGlowData glow_data(guest::Rdram rdram) {
  return GlimmerGlowData(rdram, EffectObject(rdram, data::glimmer_glow(rdram)).data());
}

// While a glow exists, it follows the partner.
void move_glow(guest::Rdram rdram, NpcRecord npc) {
  if (data::glimmer_glow(rdram) == 0)
    return;
  glow_data(rdram).pos().set(npc.pos().x(), npc.pos().y() + kGlowHeight, npc.pos().z());
}

// The target in front of the player where the partner takes its place.
void aim_at_player(guest::Rdram rdram, NpcRecord npc, PlayerRecord player) {
  // Five above the player's feet, the same height world_glimmer_place_beside_player uses, and 15
  // along the facing. It is set once per approach and does not follow a player who moves.
  npc.target().set(player.pos_x(), player.pos_y() + 5.0f, player.pos_z());
  partners::move_by_heading(rdram, npc.target().x(), npc.target().z(), 15.0f, player.facing_heading());
}

void take_position(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, PlayerRecord player,
                   guest::Field<int32_t> s) {
  const GameStatusRecord status = game_status(rdram);
  // Read before steed_state is cleared below, because the rest of the function still depends on
  // it. A continued ability skips the approach and goes straight to the player's side.
  const bool continuing = status.steed_state() != 0;
  player.flags2() |= kPlayer2Ability;
  data::glimmer_beside(rdram) = 1;
  if (continuing)
    npc.flags() = (npc.flags() | 0x108u) & ~0xA00u;
  else
    npc.flags() &= ~0xA00u;
  status.steed_state() = 0;
  partner_action(rdram).partner_ability_active() = 1;
  partner_action(rdram).partner_ability_id() = kGlimmerId;
  if (!continuing)
    call::player_turn_sideways(rdram);
  aim_at_player(rdram, npc, player);
  npc.animation() = 0x60002;
  if (continuing) {
    npc.animation() = 0x60001;
    npc.yaw() = player.facing_heading().get();
    player.flags2() |= kPlayer2Beside;
    call::world_glimmer_set_player_anim(rdram);
    call::npc_set_palswap_mode(rdram, npc, 1);
    // Two frames in which stay_beside ignores the end button, so that a press still registered
    // from before does not end the ability at once.
    script.scratch(1) = 2;
    s = kGlimmerBeside;
  } else {
    // The frames of the approach, and the divisor in approach(), so it must not be 0.
    npc.state_timer() = 8;
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    s = kGlimmerApproach;
  }
}

void approach(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  // Each frame covers the remaining gap divided by the remaining frames. A gap of 16 over 8 frames
  // closes by 2 each time, and the last division by 1 lands exactly on the target.
  const float c = npc.state_timer();
  npc.pos().x() += (npc.target().x() - npc.pos().x()) / c;
  npc.pos().y() += (npc.target().y() - npc.pos().y()) / c;
  npc.pos().z() += (npc.target().z() - npc.pos().z()) / c;
  npc.state_timer() -= 1;
  if (npc.state_timer() != 0)
    return;
  npc.animation() = 0x60001;
  npc.yaw() = player.facing_heading().get();
  partner_action(rdram).partner_ability_id() = kGlimmerId;
  // Set only on arrival; until then the player carries just the first ability bit.
  player.flags2() |= kPlayer2Beside;
  call::world_glimmer_set_player_anim(rdram);
  script.scratch(1) = 2;
  s = kGlimmerBeside;
}

void stay_beside(guest::Rdram rdram, ScriptInstance script, PlayerRecord player, guest::Field<int32_t> s) {
  call::world_glimmer_place_beside_player(rdram);
  // The state set here is handled right after the switch in UseAbility, so the ability ends in the
  // same call.
  if ((player.flags() & kGlimmerPlayerHurt) != 0) {
    s = kGlimmerEnd;
    return;
  }
  const int8_t action = player.action_state();
  // The spinning flower holds everything: the wait does not run down and the button is not looked
  // at.
  if (action == kActionSpinningFlower)
    return;
  if (script.scratch(1) != 0) {
    script.scratch(1) -= 1;
    return;
  }
  // The button counts only in the states below jumping and in landing, so a press in mid-jump does
  // not end the ability.
  if ((action < kActionJumping || action == kActionLanding) &&
      (partner_action(rdram).pressed_buttons() & kEndButton) != 0)
    s = kGlimmerEnd;
}

void end_ability(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  player.flags2() &= ~(kPlayer2Ability | kPlayer2Beside);
  npc.animation() = 0x60001;
  call::partner_reset_follow_trail(rdram, npc);
  data::glimmer_beside(rdram) = 0;
  partner_action(rdram).partner_ability_id() = 0;
  partner_action(rdram).partner_ability_active() = 0;
  game_status(rdram).steed_state() = 0;
  // The state lives in the overlay's data and not in the script, so it outlasts this use and has
  // to be put back for the next.
  s = kGlimmerTakePosition;
  call::npc_set_palswap_mode(rdram, npc, 0);
  // A hurt player is already in an action of their own, which a change to standing would cut off.
  if ((player.flags() & kGlimmerPlayerHurt) == 0)
    call::player_change_action(rdram, kActionStanding);
}

bool may_start(guest::Rdram rdram) {
  return call::partner_can_start_ability(rdram, kGlimmerId) != 0 && call::encounter_blocks_actions(rdram) == 0;
}

}  // namespace

void world_glimmer_spawn_glow(guest::Rdram rdram, NpcRecord npc) {
  // At most one glow exists at a time, so this can be called each frame, as world_glimmer_Update
  // does; a partner that is not drawn gets none.
  if ((npc.flags() & kNpcNotDrawn) != 0 || data::glimmer_glow(rdram) != 0)
    return;
  data::glimmer_glow(rdram) =
      effects::spawn_effect_73(rdram, 0, npc.pos().x(), npc.pos().y() + kGlowHeight, npc.pos().z(), 0.9f, 5, 0);
}
GUEST_FUNCTION(kGlimmerSection, 0x802BD100, world_glimmer_spawn_glow)

void world_glimmer_end_glow(guest::Rdram rdram) {
  if (data::glimmer_glow(rdram) == 0)
    return;
  // Taken before the address is cleared, since glow_data reads that address. The effect is only
  // asked to end, and from here on the overlay no longer moves or shapes it.
  const GlimmerGlowData data = glow_data(rdram);
  data::glimmer_glow(rdram) = 0;
  data.end_request() = 1;
}
GUEST_FUNCTION(kGlimmerSection, 0x802BD180, world_glimmer_end_glow)

void world_glimmer_set_glow_mode(guest::Rdram rdram, int32_t mode) {
  if (data::glimmer_glow(rdram) == 0)
    return;  // no glow to shape
  const EffectObject glow(rdram, data::glimmer_glow(rdram));
  const GlimmerGlowData data = glow_data(rdram);
  data.mode() = mode;
  // Half the table value is the amplitude, applied to the odd inner segments; the first and last
  // parts are left alone. A table value of 6 gives 3, so odd segments get -4 and even ones -1. The
  // cast drops fractions toward zero: a value of 5 gives -3.5, stored as -3.
  const float amplitude = static_cast<float>(data::glimmer_glow_amplitudes(rdram, mode)) * 0.5f;
  for (int32_t i = 1; i < glow.part_count() - 1; ++i)
    data.segment_offset(i) = static_cast<int32_t>(-1.0f - ((i & 1) != 0 ? amplitude : 0.0f));
}
GUEST_FUNCTION(kGlimmerSection, 0x802BD1AC, world_glimmer_set_glow_mode)

void world_glimmer_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 24;
  npc.collision_diameter() = 24;
  data::glimmer_walk_word(rdram) = 0;
  data::glimmer_cleared_word(rdram) = 0;
  data::glimmer_beside(rdram) = 0;
  data::glimmer_ability_state(rdram) = kGlimmerTakePosition;
  // Zero stands for no glow, which lets the first update spawn one.
  data::glimmer_glow(rdram) = 0;
}
GUEST_FUNCTION(kGlimmerSection, 0x802BD23C, world_glimmer_init)

int32_t world_glimmer_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kGlimmerSection, 0x802BD27C, world_glimmer_TakeOut)

int32_t world_glimmer_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The flag is set before a battle when the partner was at the player's side. Following would
  // pull it away from there, so nothing is done until UseAbility has cleared the flag.
  if (partner_action(rdram).ability_sub_flag() != 0)
    return 0;
  const NpcRecord npc = partners::script_npc(rdram, script);
  if (isInitialCall)
    partners::whirl_update_start(rdram, kGlimmer, npc);
  partners::count_frame(rdram, kGlimmer);
  if (data::partner_whirl_entity(rdram) != 0) {
    partners::whirl_or_follow(rdram, kGlimmer, npc);
  } else {
    call::world_glimmer_spawn_glow(rdram, npc);
    partners::follow_step(rdram, partners::Follow::kFlying, npc);
    // Compared with the remembered state, so the glow's mode and the animation change only when
    // the partner starts or stops moving, not on each frame.
    if (npc.move_speed() != 0.0f && data::glimmer_glow_moving(rdram) == 0) {
      data::glimmer_glow_moving(rdram) = 1;
      call::world_glimmer_set_glow_mode(rdram, 1);
      npc.animation() = 0x60003;
    } else if (npc.move_speed() == 0.0f && data::glimmer_glow_moving(rdram) == 1) {
      data::glimmer_glow_moving(rdram) = 0;
      call::world_glimmer_set_glow_mode(rdram, 0);
      npc.animation() = 0x60001;
    }
  }
  // After the movement, so the glow sits at this frame's position and does not trail by one.
  move_glow(rdram, npc);
  return 0;
}
GUEST_SCRIPT_NATIVE(kGlimmerSection, 0x802BD2B4, world_glimmer_Update)

void world_glimmer_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kGlimmer, npc); }
GUEST_FUNCTION(kGlimmerSection, 0x802BD710, world_glimmer_end_whirl)

int32_t world_glimmer_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  const PlayerRecord player = player_record(rdram);
  const PartnerActionRecord action = partner_action(rdram);
  // `wait` and `seen_locks` are the script's own words, while the state is overlay data. `wait` is
  // the same word that take_position, approach and stay_beside use as scratch(1).
  const guest::Field<int32_t> s = data::glimmer_ability_state(rdram);
  const guest::Field<uint32_t> wait = script.scratch(1), seen_locks = script.scratch(2);
  if (isInitialCall) {
    call::world_glimmer_end_whirl(rdram, npc);
    if ((player.flags2() & kGlimmerRefused) != 0)
      return kScriptDoneGoOn;
    // The return from a battle: the flag is used up here and the partner is beside the player at
    // once, without the checks or the approach of a normal start.
    if (action.ability_sub_flag() != 0) {
      action.ability_sub_flag() = 0;
      player.flags2() |= kPlayer2Ability | kPlayer2Beside;
      call::world_glimmer_set_player_anim(rdram);
      npc.animation() = 0x60001;
      s = kGlimmerBeside;
      wait = 2;
    } else {
      if (action.partner_ability_active() == 0 && !may_start(rdram))
        return kScriptDoneGoOn;
      // After a forced walk steed_state and the player's bits are both set, so the ability carries
      // on from its place. Without steed_state, the first bit alone means the ability is already
      // running.
      const bool continuing = game_status(rdram).steed_state() != 0;
      if (continuing && (player.flags2() & (kPlayer2Ability | kPlayer2Beside)) != 0)
        s = kGlimmerTakePosition;
      else if (!continuing && (player.flags2() & kPlayer2Ability) != 0)
        s = kGlimmerEnd;  // a second use ends it
      else
        s = kGlimmerWaitFree;
    }
  }
  switch (s.get()) {
    case kGlimmerWaitFree:
      if (player.input_lock_count() != 0)
        return kScriptDoneGoOn;
      wait = 3;
      // The count is 0 here, as the test above returned otherwise, so one lock taken during the
      // wait is enough to call off the start.
      seen_locks = player.input_lock_count();
      s = kGlimmerSettle;
      break;
    case kGlimmerSettle:
      // Three calls count down and the fourth repeats the checks, because the player's situation
      // may have changed in between.
      if (wait != 0) {
        wait -= 1;
        break;
      }
      if (seen_locks < player.input_lock_count() || (player.flags2() & kGlimmerRefused) != 0 || !may_start(rdram))
        return kScriptDoneGoOn;
      s = kGlimmerTakePosition;
      break;
    case kGlimmerTakePosition:
      take_position(rdram, script, npc, player, s);
      break;
    case kGlimmerApproach:
      approach(rdram, script, npc, player, s);
      break;
    case kGlimmerBeside:
      stay_beside(rdram, script, player, s);
      break;
    default:
      break;
  }
  // Placed after the switch so that an end chosen in the first call or by stay_beside is carried
  // out without waiting a frame.
  if (s == kGlimmerEnd) {
    end_ability(rdram, npc, player, s);
    return kScriptDone;
  }
  move_glow(rdram, npc);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kGlimmerSection, 0x802BD754, world_glimmer_UseAbility)

int32_t world_glimmer_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  // The partner may be put away in the middle of its ability, so the ability's marks on the player
  // and the shared records are cleared before the animation of leaving begins.
  if (isInitialCall) {
    call::world_glimmer_end_glow(rdram);
    call::partner_put_away_init(rdram, npc);
    call::player_set_anim_direct(rdram, 0x10002);
    partner_action(rdram).partner_ability_id() = 0;
    partner_action(rdram).partner_ability_active() = 0;
    player_record(rdram).flags2() &= ~(kPlayer2Ability | kPlayer2Beside);
    game_status(rdram).steed_state() = 0;
  }
  return call::partner_put_away_update(rdram, npc) != 0 ? 1 : 0;
}
GUEST_SCRIPT_NATIVE(kGlimmerSection, 0x802BDD0C, world_glimmer_PutAway)

void world_glimmer_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  // Only a partner at the player's side is saved for later. One still on its approach has this set
  // as well, since take_position sets it at the start.
  if (data::glimmer_beside(rdram) != 0) {
    partners::save_npc(rdram, npc);
    partner_action(rdram).ability_sub_flag() = 1;
    call::partner_reset_follow_trail(rdram, npc);
  }
  call::world_glimmer_end_glow(rdram);
}
GUEST_FUNCTION(kGlimmerSection, 0x802BDD9C, world_glimmer_pre_battle)

void world_glimmer_post_battle(guest::Rdram rdram, NpcRecord npc) {
  if (partner_action(rdram).ability_sub_flag() == 0)
    return;
  // The saved partner is put back before the ability is asked for. The flag stays set here because
  // UseAbility needs it to recognise the resumption.
  partners::restore_npc(rdram, npc);
  call::partner_try_use_ability(rdram);
  call::world_glimmer_spawn_glow(rdram, npc);
}
GUEST_FUNCTION(kGlimmerSection, 0x802BDE10, world_glimmer_post_battle)

int32_t world_glimmer_ForceWalkBeside(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = call::find_npc_by_id(rdram, partners::kPartnerNpcId);
  const PlayerRecord player = player_record(rdram);
  const guest::Field<uint32_t> step = script.scratch(0), frames = script.scratch(1);
  // Decides how the walk begins and ends: with it the glow is kept and the ability is requested at
  // the end, without it both are stopped first.
  const bool keep_on = script.localWords(12) != 0;
  if (isInitialCall)
    step = 0;
  if (step == 0) {
    if (keep_on) {
      call::world_glimmer_spawn_glow(rdram, npc);
    } else {
      call::partner_stop_ability(rdram);
      call::world_glimmer_end_glow(rdram);
    }
    const float heading =
        call::angle_to_point(rdram, player.pos_x(), player.pos_z(), static_cast<float>(script.localWords(1)),
                             static_cast<float>(script.localWords(3)));
    player.facing_heading() = heading;
    player.move_heading() = heading;
    // Word 4 is the number of frames and word 5 a float kept as its bits, hence the bit_cast
    // instead of a conversion. Words 1 and 3 are the x and z to walk toward.
    frames = static_cast<uint32_t>(script.localWords(4));
    call::player_force_move(rdram, static_cast<int32_t>(frames.get()), heading,
                            std::bit_cast<float>(script.localWords(5).get()));
    call::world_glimmer_place_beside_player(rdram);
    npc.flags() = (npc.flags() & ~0x200u) | 0x100u;
    player.flags2() |= kPlayer2Ability | kPlayer2Beside;
    // Makes the later use of the ability count as continuing, so the partner keeps its place
    // instead of flying in again.
    game_status(rdram).steed_state() = 1;
    partner_action(rdram).partner_ability_active() = 1;
    partner_action(rdram).partner_ability_id() = kGlimmerId;
    data::glimmer_walk_word(rdram) = 0;
    step = 1;
    return kScriptBlocked;
  }
  if (step == 1) {
    call::world_glimmer_place_beside_player(rdram);
    // The count is tested as it was before the decrement: with 3 frames, the third call sees 1 and
    // ends the walk.
    const uint32_t before = frames;
    frames = before - 1;
    if (before == 1) {
      if (keep_on)
        call::partner_try_use_ability(rdram);
      return kScriptDoneGoOn;
    }
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kGlimmerSection, 0x802BDE88, world_glimmer_ForceWalkBeside)

void world_glimmer_set_player_anim(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float speed = player.speed();
  uint32_t anim = 0x60007;
  // The run speed is tested first; a running player is also past the walk speed and would
  // otherwise get the walking animation.
  if (speed >= player.run_speed())
    anim = 0x60002;
  else if (speed >= player.walk_speed())
    anim = 0x60000;
  call::player_set_anim(rdram, anim);
}
GUEST_FUNCTION(kGlimmerSection, 0x802BE014, world_glimmer_set_player_anim)

void world_glimmer_place_beside_player(guest::Rdram rdram) {
  if (partner_action(rdram).partner_ability_active() == 0)
    return;
  const PlayerRecord player = player_record_ptr(rdram);
  const NpcRecord npc(rdram, data::partner_npc(rdram));
  const float facing = player.sprite_rotation();
  // The sideways shift of 5 degrees changes sign between the two halves of the sprite's rotation,
  // and again when the sprite shows its back.
  const bool back = (player.sprite_anim() & kBackFacing) != 0;
  float side = 0.0f;
  if (facing < 90.0f || facing > 270.0f)
    side = back ? 5.0f : -5.0f;
  else
    side = back ? -5.0f : 5.0f;
  // Degrees turned into radians. With a camera yaw of 0, a rotation of 90 and the front showing,
  // 270 - 90 + 5 gives 185 degrees, about 3.23. The distance is 0.6 of the player's collision
  // width, so 18 for a width of 30.
  const float r = (cameras(rdram, 0).yaw() + 270.0f - facing + side) * 6.28318f / 360.0f;
  const float reach = static_cast<float>(player.collision_width()) * 0.6f;
  npc.pos().x() = player.pos_x() + call::sine_radians(rdram, r) * reach;
  npc.pos().z() = player.pos_z() - call::cosine_radians(rdram, r) * reach;
  npc.yaw() = player.facing_heading().get();
  npc.pos().y() = player.pos_y() + 5.0f;
}
GUEST_FUNCTION(kGlimmerSection, 0x802BE070, world_glimmer_place_beside_player)

}  // namespace game
