// The change of action state every system goes through, the starters that pair a change
// with the vertical integrator's coefficients, and the query whether a script may take
// the player over.

#include "player_movement/player_actions.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_data/abilities.h"

namespace game {

namespace {

constexpr int32_t kAbilityNoRun = 11;
// The boundary falls just above 55 squared, which is 3025: a stick pushed 55 along one axis walks,
// and 56, with 3136, runs.
constexpr int32_t kRunThreshold = 3026;  // stick_x² + stick_y²
constexpr int32_t kRestrictedStates = 12;
// The data word of an effect instance that makes the effect finish.
constexpr uint32_t kEffectDataPointer = 0x0C, kEffectFinishWord = 0x24;

// The coefficients are written after the change and regardless of whether player_change_action
// accepted the action.
void change_with_integrator(guest::Rdram rdram, int32_t action, float v0, float v1, float v2, float v3) {
  call::player_change_action(rdram, action);
  const PlayerRecord player = player_record(rdram);
  player.jump_v0() = v0;
  player.jump_v1() = v1;
  player.jump_v2() = v2;
  player.jump_v3() = v3;
}

}  // namespace

void player_change_action(guest::Rdram rdram, int32_t action) {
  const PlayerRecord player = player_record(rdram);
  // An input lock held by the old action is released on any request for a change, even one refused
  // below. Clearing the flag makes sure it is released only once.
  if ((player.flags() & PlayerRecord::kActionInputLock) != 0) {
    player.flags() &= ~PlayerRecord::kActionInputLock;
    call::player_end_input_lock(rdram);
  }
  if ((player.flags2() & PlayerRecord::kRestrictedActions) != 0) {
    // While restricted, only actions 0 to 11 get through and others are ignored. This path also
    // skips the spin and effect cleanup below.
    if (action >= 0 && action < kRestrictedStates) {
      player.prev_action_state() = player.action_state().get();
      player.action_state() = static_cast<int8_t>(action);
      player.flags() |= PlayerRecord::kActionChanged;
    }
    return;
  }
  if (action == kActionHazardKnockback || action == kActionHitHazardFloor) {
    // Hazard kind 3 always uses the knockback, even if the hazard floor action was requested.
    if (player.hazard_kind() == 3)
      action = kActionHazardKnockback;
    const uint8_t partner = static_cast<uint8_t>(player_stats(rdram).current_partner().get());
    // With partner 4, 7 or 8 and an active ability the state does not change; the two flags record
    // the refused hazard instead.
    if ((partner == 7 || partner == 8 || partner == 4) && partner_action(rdram).partner_ability_active() != 0) {
      player.flags2() |= PlayerRecord::kFlag2_04;
      player.flags() |= PlayerRecord::kHazardRefused;
      return;
    }
  }
  if (action == kActionSliding) {
    player.forced_move_frames() = 0;
    player.flags() |= PlayerRecord::kFlag10;
    // The timed move has to end here, since collision_main_lateral checks it before the action
    // state and would keep moving the player along the old heading.
    player.flags() &= ~PlayerRecord::kTimedMove;
  }
  player.prev_action_state() = player.action_state().get();
  // The whirl records 0 as the previous state, whatever the player was doing.
  if (action == kActionCarriedByWhirl)
    player.prev_action_state() = 0;
  if (action == kActionContactHit)
    player.flags2() |= PlayerRecord::kFlag2_04;
  player.action_state() = static_cast<int8_t>(action);
  player.flags() |= PlayerRecord::kActionChanged;
  // The ground spin keeps its flags, sound and effect. Every other state that gets this far ends
  // them below.
  if (player.action_state() == kActionGroundSpin)
    return;
  player.flags() &= ~PlayerRecord::kSpinDraw;
  player.flags2() &= ~PlayerRecord::kSpinActive;
  const int32_t sound = spin_state(rdram).spin_sound();
  if (sound != 0)
    call::sound_halt(rdram, sound);
  const uint32_t effect = player.action_effect();
  if (effect != 0) {
    const guest::addr_t data = guest::load<uint32_t>(rdram, effect + kEffectDataPointer);
    guest::store<int32_t>(rdram, data + kEffectFinishWord, 10);
    // Cleared so that a later change does not write into an effect already told to finish.
    player.action_effect() = 0;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E5DA4, player_change_action)

void player_start_walk_or_run(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const int32_t x = player.stick_x(), y = player.stick_y();
  const bool walk = call::is_ability_active(rdram, kAbilityNoRun) != 0 || x * x + y * y < kRunThreshold;
  call::player_change_action(rdram, walk ? kActionWalking : kActionRunning);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5F68, player_start_walk_or_run)

void player_start_fall_curve(guest::Rdram rdram) {
  change_with_integrator(rdram, kActionFalling, 0.1143f, -0.2871f, -0.1823f, 0.01152f);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5FD0, player_start_fall_curve)

void player_start_bounce(guest::Rdram rdram) {
  change_with_integrator(rdram, kActionBounce, 10.0f, -2.0f, 0.8f, -0.75f);
}
GUEST_FUNCTION(guest::kSection1, 0x800E6034, player_start_bounce)

void player_start_partner_hop(guest::Rdram rdram) {
  change_with_integrator(rdram, kActionBounce, 8.0f, -1.0f, 0.0f, 0.0f);
  // Set after the change; general_move then adds no step from speed or stick, and only the push
  // moves the player sideways.
  player_record(rdram).flags() |= PlayerRecord::kNoInputMove;
}
GUEST_FUNCTION(guest::kSection1, 0x800E608C, player_start_partner_hop)

int32_t player_state_is_free(guest::Rdram rdram) {
  const PlayerRecord player = player_record_ptr(rdram);
  const int32_t state = player.action_state();
  // The unsigned cast admits only 0, 1 and 2, as a negative state such as -1 becomes 255.
  if (static_cast<uint8_t>(state) < 3 || state == kActionGroundSpin || state == kActionCarriedByWhirl)
    return 1;
  if (state != kActionPartnerAbility)
    return 0;
  const PartnerActionRecord partner = partner_action(rdram);
  const int32_t current = player_stats(rdram).current_partner();
  // Partners 8 and 9 are judged by the current partner, the others by the ability number. An
  // inactive ability here also sets a player flag, so this query can change state.
  if (current == 8 || current == 9) {
    if (partner.partner_ability_active() != 0)
      return 1;
    player.flags2() |= PlayerRecord::kFlag2_04;
    return 0;
  }
  const int32_t ability = partner.partner_ability_id();
  if (ability == 6 || ability == 7)
    return partner.partner_ability_active() != 0 ? 1 : 0;
  if (ability == 4)
    player.flags2() |= PlayerRecord::kFlag2_04;
  return 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E26C4, player_state_is_free)

}  // namespace game
