// The partner's move (battle state 19): the move's cost paid, the partner's turn script, the
// wait for every script it set off, the partner's own status and the enemies' inflicted
// statuses reported, and the hand-over to the close of the partner's part.

#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/move_lists.h"
#include "battle_actors/status_infliction.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/player_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"

namespace game {

namespace partner_move {

using namespace battle_state_steps;

constexpr int8_t kNoChoiceYet = 127;
constexpr int8_t kBoostingPartner = 1;  // its boost ends with any move but one
constexpr uint8_t kPartnerMoveCategory = 5;
constexpr int16_t kBoostKeepingMove = 135;
constexpr uint8_t kPartnerBoostStatus = 13;
constexpr int32_t kPartnerFocus = 54;
constexpr int32_t kBoostMessage = 35, kBoostPopupFrames = 60;

// With a partner present, this resets what the last move left behind, pays the cost, points the
// camera and leaves substate 2. The switch in the update function has already been taken by then,
// so run_move starts on the next call.
void start_move(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  if (!partner) {
    call::btl_enter_state(rdram, state::kEndAlliesTurn);
    return;
  }
  battle.hold_counter() = 0;
  battle.action_rating() = kNoChoiceYet;
  battle.guard_result() = kNoChoiceYet;
  battle.script_byte() = 0;
  battle.flags1() &= ~(kAutoCommands | kAllHpBarsShown);
  call::btl_clear_actor_turn_counters(rdram);
  partner.flags() &= ~BattleActor::kStatusShown;
  // wrap_up reads this key after the scripts finish, so it must be zero here or an old status
  // would be announced as a result of this move.
  partner.last_status_key() = 0;
  player_actor(rdram).flags() &= ~BattleActor::kStatusShown;
  call::deduct_move_fp_cost(rdram);
  call::btl_cam_set_target_actor(rdram, actor_id::kPartner);
  battle.flags2() |= kPartnerMoves;
  // A flag left set would make move_scripts_run skip its wait for the partner's turn script.
  battle.flags1() &= ~kGoOnWithScripts;
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) { enemy.last_status_key() = 0; });
  call::btl_cam_use_preset_unless_locked(rdram, kStageView);
  data::battle_substate(rdram) = 2;
}

void run_move(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) {
    enemy.flags() &= ~(BattleActor::kTimedFlag | BattleActor::kStatusShown);
  });
  call::status_bar_suspend(rdram);
  // Set before the launch; move_scripts_run clears it once it gets past the turn script wait.
  battle.flags1() |= kMoveRuns;
  call::btl_clear_actor_turn_counters(rdram);
  call::restore_default_actor_sounds(rdram, partner);
  // The script comes from the partner's own turn slot source, unlike the player's move, which
  // launches an action script chosen by battle mode.
  launch_actor_script(rdram, partner, BattleActor::kTurnSlot, partner.script_source(BattleActor::kTurnSlot), cue::kMove,
                      actor_id::kPartner);
  data::battle_substate(rdram) = 3;
}

void wrap_up(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  // The partner is passed as the acting side, so its turn script is waited for; of the player only
  // the event script is. Substate 3 repeats this test until nothing runs.
  if (move_scripts_run(rdram, partner, player_actor(rdram)))
    return;
  // A demo battle leaves here, before the status bar is resumed and before any status is reported.
  if ((game_status(rdram).battle_flags() & kBattleFlagDemo) != 0) {
    call::btl_enter_state(rdram, kBattleStateEndDemoBattle);
    return;
  }
  call::status_bar_resume(rdram);
  // All three conditions must hold. With partner 1 and category 5, move 134 ends the boost while
  // move 135 keeps it; an action of another category leaves it alone too.
  if (player_stats(rdram).current_partner() == kBoostingPartner &&
      static_cast<uint8_t>(battle.action_kind()) == kPartnerMoveCategory &&
      battle.selected_move() != kBoostKeepingMove) {
    partner.boost_mark() = 0;
    battle.flags1() &= ~kPartnerByte;
  }
  if (call::btl_finish_if_player_down(rdram) != 0)
    return;
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) {
    // Enemies flagged as not counted for clear do not receive the turn marks.
    if ((enemy.flags() & BattleActor::kNotCountedForClear) == 0)
      enemy.flags() |= kTurnMarks;
  });
  call::btl_refresh_status_turn_counters(rdram);
  // With the enemy side cleared the boost message is skipped and control goes straight to substate
  // 20.
  if (partner.last_status_key() == kPartnerBoostStatus && call::btl_enemy_side_cleared(rdram) == 0) {
    call::btl_cam_use_preset_unless_locked(rdram, kPartnerFocus);
    call::btl_open_message_popup(rdram, kBoostMessage, kBoostPopupFrames);
    partner.last_status_key() = 0;
    partner.status_display_delay() = 0;
    // Substates 11 and 12 wait for the popup and the pause, then lead to 20, so the partner's own
    // status is shown before those of the enemies.
    data::battle_substate(rdram) = 11;
    partner.flags() |= BattleActor::kStatusShown;
    return;
  }
  data::battle_substate(rdram) = 20;
}

}  // namespace partner_move

// The substate is read again after each switch, so a step can lead on within one call: with
// nothing to report, 3 goes to 20, then 30, then the next state. Steps inside the same switch take
// separate calls.
void btl_state_update_partner_move(guest::Rdram rdram) {
  using namespace partner_move;
  switch (data::battle_substate(rdram)) {
    case 0:
      start_move(rdram);
      break;
    case 2:
      run_move(rdram);
      break;
    case 3:
      wrap_up(rdram);
      break;
    case 11:
      if (popup_closed_then_view_stage(rdram))
        data::battle_substate(rdram) = 12;
      break;
    case 12:
      if (state_timer_ran_out(rdram))
        data::battle_substate(rdram) = 20;
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 20:
      // A report opens a popup that 21 must wait out; without one, 30 is tested further down in
      // this same call.
      data::battle_substate(rdram) = report_enemy_status(rdram) ? 21 : 30;
      break;
    case 21:
      if (popup_closed_then_view_stage(rdram))
        data::battle_substate(rdram) = 22;
      break;
    case 22:
      if (state_timer_ran_out(rdram))
        data::battle_substate(rdram) = 30;
      break;
    default:
      break;
  }
  if (data::battle_substate(rdram) != 30)
    return;
  // move_scripts_run may have let the turn script go on under kGoOnWithScripts, so it is waited
  // for again before the state changes. A missing partner does not hold this up.
  if (const BattleActor partner = partner_actor(rdram);
      partner && slot_script_runs(rdram, partner, BattleActor::kTurnSlot))
    return;
  call::btl_enter_state(rdram, state::kAfterPartnerMove);
}
GUEST_FUNCTION(kBattleSection, 0x80246B34, btl_state_update_partner_move)

}  // namespace game
