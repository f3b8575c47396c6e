// Action overlay 691: standing still, and the second character's idle cycle.

#include "../action_common.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/player_stats.h"

namespace game {

using actions::first_frame;

// Handles the standing state for both characters; the alternate one is passed on to its own update
// before anything is touched. The first frame clears leftover motion and picks an animation, and
// later frames only look for a reason to leave. Hold pose comes first, then jump, hammer and the
// stick, and the first that applies ends the update. The alternate version has no jump or hammer
// check but runs a timed idle cycle kept in action_substate and action_timer.
void action_update_standing(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_standing_alt(rdram);
    return;
  }
  player.action_timer() += 1;
  const bool first = first_frame(player);
  if (first) {
    player.flags() &= 0x7FF7FFF1u;
    player.action_substate() = 0;
    player.action_timer() = 0;
    player.air_frames() = 0;
    player.apex_air_frames() = 0;
    player.speed() = 0.0f;
    player.flip_rotation() = 0.0f;
    uint32_t anim = 0x10002;
    // Restricted actions win over the carry pose. Within the carry pose, the animation depends on
    // whether the previous action state was nonzero.
    if ((player.flags2() & PlayerRecord::kRestrictedActions) != 0)
      anim = 0x90002;
    else if ((player.flags2() & PlayerRecord::kCarryPoseA) != 0)
      anim = player.prev_action_state() != 0 ? 0x60007 : 0x60005;
    call::player_set_anim(rdram, anim);
  }
  if ((player.flags2() & PlayerRecord::kHoldPose) != 0) {
    call::player_change_action(rdram, kActionHoldPose);
    return;
  }
  const actions::Stick stick = actions::read_stick(rdram);
  call::player_update_front_collider(rdram);
  if (call::check_input_jump(rdram) != 0) {
    // The stick was read before the jump check, so a jump from standing faces where the stick
    // points.
    player.facing_heading() = stick.angle;
    return;
  }
  if (!first && call::check_input_hammer(rdram) != 0)
    return;
  if (stick.magnitude == 0.0f) {
    player_stats(rdram).stand_frames() += 1;
    return;
  }
  player.action_timer() = 0;
  call::player_change_action(rdram, kActionWalking);
  player.facing_heading() = stick.angle;
  // Walking starts with the latch clear, so its first latched turn is held for one frame.
  player.flags2() &= ~PlayerRecord::kTurnLatch;
}
GUEST_FUNCTION(kStandingSection, 0x802B6000, action_update_standing)

void action_update_standing_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (first_frame(player)) {
    player.flags() &= 0x7FFFFFF1u;
    player.action_substate() = 0;
    player.action_timer() = 0;
    player.air_frames() = 0;
    player.apex_air_frames() = 0;
    player.speed() = 0.0f;
    if (actions::disguised(player))
      call::player_set_disguise_anim(rdram, actions::disguise_anim(rdram, player, 0));
    else
      call::player_set_anim(rdram,
                            actions::alt_anim_set(rdram)
                                ? 0xC000Eu
                                : data::standing_alt_anims(rdram, game_status(rdram).second_character_look()).get());
  }
  if (!actions::disguised(player)) {
    const bool locked = (player.flags() & (PlayerRecord::kActionLocked | PlayerRecord::kInputLocked)) != 0;
    switch (player.action_substate()) {
      case 0:
        // A lock or an idle hold pauses the count without resetting it. From 0, 1801 counted
        // updates pass and the next one starts the cycle, returning before the stick is read.
        if (!locked && player.alt_idle_hold() == 0) {
          if (player.action_timer() >= 1801) {
            player.action_substate() = 1;
            call::player_set_anim(rdram, 0xC0003);
            return;
          }
          player.action_timer() += 1;
        }
        break;
      case 1:
        // The notify of the running animation, not a timer, ends this step. Locks are ignored here
        // and in the next step.
        if (player.anim_notify() != 0) {
          player.action_substate() = 2;
          player.action_timer() = 0;
          call::player_set_anim(rdram, 0xA0001);
        }
        break;
      case 2:
        player.action_timer() += 1;
        if (player.action_timer() >= 201) {
          player.action_substate() = 3;
          call::player_set_anim(rdram, 0xC0003);
        }
        break;
      case 3:
        // A lock sends the cycle back to the start but leaves action_timer alone. It still holds
        // 201 from the step before, so the next cycle begins after 1600 more counted updates
        // instead of 1801.
        if (locked) {
          call::player_set_anim(rdram, 0xA0001);
          player.action_substate() = 0;
        } else if (player.anim_notify() != 0) {
          call::player_set_anim(rdram, 0xC0004);
        }
        break;
      default:
        break;
    }
  }
  const actions::Stick stick = actions::read_stick(rdram);
  call::player_update_front_collider(rdram);
  // Checked whatever the idle substate, so moving the stick breaks off the cycle at any point.
  if (stick.magnitude != 0.0f) {
    player.action_timer() = 0;
    player.facing_heading() = stick.angle;
    call::player_change_action(rdram, kActionWalking);
  }
}
GUEST_FUNCTION(kStandingSection, 0x802B61E4, action_update_standing_alt)

}  // namespace game
