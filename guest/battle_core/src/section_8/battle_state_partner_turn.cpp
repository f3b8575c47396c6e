// The partner's turn begins (battle state 8): whether the partner can act, the count of its
// disabling status, its phase script's reaction to its turn, and then the partner's menu
// or, when it cannot act, the end of the allies' part.

#include "battle_actors/battle_outcome.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"

namespace game {

namespace partner_turn {

using namespace battle_state_steps;

constexpr int32_t kCameraMoveFrames = 5;
constexpr int8_t kNoChoiceYet = 127;
// hand_over takes off one per call, so 20 holds it back for 20 calls and it proceeds on the 21st.
constexpr int32_t kStatusCountedDelay = 20;
constexpr int32_t kStatusEndedEvent = 52;
constexpr uint32_t kStatusEventRuns = 0x8;  // battle flags 2, while the event plays

// The partner cannot act: no partner, or its disabling status counted this turn.
void pass(guest::Rdram rdram) { data::btl_state_flag(rdram) = 1; }

// Chooses between three ways on: no partner goes to hand_over with the pass flag set, a finished
// or blocked turn ends the allies' part at once, and otherwise the camera moves and substate 100
// waits for it.
void decide(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  if (!partner) {
    pass(rdram);
    data::battle_substate(rdram) = 10;
    return;
  }
  const uint32_t both_used = kPlayerTurnUsed | kPartnerTurnUsed;
  // Comparing with the whole mask requires both bits. If only the partner's turn is used, the
  // result differs from both_used and the turn still begins.
  if ((battle.flags2() & both_used) == both_used || (partner.flags() & BattleActor::kBlocksPlayerFade) != 0) {
    call::btl_enter_state(rdram, state::kEndAlliesTurn);
    return;
  }
  call::btl_cam_use_preset_unless_locked(rdram, kStageView);
  call::btl_cam_start_move(rdram, kCameraMoveFrames);
  data::battle_substate(rdram) = 100;
}

// The camera has arrived: the partner becomes the acting ally and its status counts.
void begin(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  // Cleared ahead of the status branch, so a partner without the status reaches hand_over with no
  // delay.
  data::btl_status_change_delay(rdram) = 0;
  call::btl_clear_actor_turn_counters(rdram);
  battle.action_rating() = kNoChoiceYet;
  battle.guard_result() = kNoChoiceYet;
  // Zero means the partner can act. This has to come before the status branch, whose call to pass
  // sets it to 1.
  data::btl_state_flag(rdram) = 0;
  battle.flags1() |= kPartnerActs;
  battle.flags2() |= kPartnerTurnStarts;
  partner.flags() |= BattleActor::kStatusShown;
  // The turn is lost even when the status ends. A count of 3 becomes 2, which is stored and shown;
  // a count of 1 becomes 0, which clears the key, sends the event and shows 0. The signed cast
  // makes a count of 0 give -1, which also takes the ending branch.
  if (partner.status_key_13() != 0) {
    const auto left = static_cast<int8_t>(partner.status_turns_13() - 1);
    partner.status_turns_13() = static_cast<uint8_t>(left);
    pass(rdram);
    data::btl_status_change_delay(rdram) = kStatusCountedDelay;
    if (left > 0) {
      show_status_turns(rdram, partner, left);
    } else {
      partner.status_key_13() = 0;
      call::send_event_to_partner(rdram, kStatusEndedEvent);
      show_status_turns(rdram, partner, 0);
      // after_event clears this bit once the partner's event script has finished.
      battle.flags2() |= kStatusEventRuns;
    }
  }
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) { enemy.flags() |= kTurnMarks; });
  data::battle_substate(rdram) = 1;
}

// When no event was sent and no event script runs, this passes straight through in the call that
// ran begin.
void after_event(guest::Rdram rdram) {
  if (slot_script_runs(rdram, partner_actor(rdram), BattleActor::kEventSlot))
    return;
  battle_record(rdram).flags2() &= ~kStatusEventRuns;
  // The player is tested first, and the enemies only if the player is still up. If either test
  // ends the battle, the phase script is not started.
  if (call::btl_finish_if_player_down(rdram) != 0 || call::btl_finish_if_enemies_gone(rdram) != 0)
    return;
  data::battle_substate(rdram) = 8;
}

// This runs whether or not the partner lost its turn to the status, since begin goes on to
// substate 1 in both cases.
void start_phase_script(guest::Rdram rdram) {
  launch_phase_script(rdram, partner_actor(rdram), actor_id::kPartner, cue::kPartnerPhase);
  data::battle_substate(rdram) = 9;
}

// The pass flag decides the exit: set, it marks the partner's turn as used and ends the allies'
// part; clear, it switches to the partner.
void hand_over(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  if (data::btl_status_change_delay(rdram) != 0) {
    data::btl_status_change_delay(rdram) -= 1;
    return;
  }
  battle.flags2() &= ~kPartnerTurnStarts;
  if (data::btl_state_flag(rdram) != 0) {
    // decide reads this bit together with the player's to tell when both allies are done.
    battle.flags2() |= kPartnerTurnUsed;
    call::btl_enter_state(rdram, state::kEndAlliesTurn);
  } else {
    call::btl_enter_state(rdram, state::kSwitchToPartner);
  }
}

}  // namespace partner_turn

// Each block that sets a substate stands above the one that reads it, so several steps can run in
// one call: once the camera is done, 100 can go through 1 and 8 to 9. Moving a block up would cost
// an extra call.
void btl_state_update_begin_partner_turn(guest::Rdram rdram) {
  using namespace partner_turn;
  if (data::battle_substate(rdram) == 0)
    decide(rdram);
  if (data::battle_substate(rdram) == 100 && call::btl_cam_is_move_done(rdram) != 0)
    begin(rdram);
  if (data::battle_substate(rdram) == 1)
    after_event(rdram);
  if (data::battle_substate(rdram) == 8)
    start_phase_script(rdram);
  if (data::battle_substate(rdram) == 9) {
    // Only the end of the phase script lets hand_over run, so the menu or the end of the part
    // waits for the partner's reaction.
    if (sourced_script_runs(rdram, partner_actor(rdram), BattleActor::kPhaseSlot))
      return;
    data::battle_substate(rdram) = 10;
  }
  if (data::battle_substate(rdram) == 10)
    hand_over(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80242BB0, btl_state_update_begin_partner_turn)

}  // namespace game
