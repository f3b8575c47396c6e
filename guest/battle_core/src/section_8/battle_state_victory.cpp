// Battle states 26 and 30: the won battle and the battle a script ends. Both end every
// status of the player and the partner and let the partner play its phase script; the
// victory also walks swapped allies back, settles a turn bonus that acts on the battle's
// points and waits for the point counter before the celebration or the end of the battle.

#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"

namespace game {

namespace victory {

using battle_state_steps::AllyWalk;
using battle_state_steps::fade_out_music;
using battle_state_steps::launch_actor_script;
using battle_state_steps::partner_actor;
using battle_state_steps::player_actor;
using battle_state_steps::script_id_live;
using battle_state_steps::settle_home;
using battle_state_steps::show_status_turns;
using battle_state_steps::slot_script_runs;
using battle_state_steps::start_ally_walk;
using battle_state_steps::state_timer_runs;
using battle_state_steps::step_ally_walk;

constexpr int32_t kCelebrationState = 33;
constexpr int8_t kCuePartnerVictory = 12, kCuePointsBonus = 22;
constexpr int8_t kStatusSlot13 = 13;
constexpr int32_t kStatusEndedEvent = 52;
constexpr int8_t kPointsBonus = 3;  // the turn bonus kind that acts on the battle's points
// Given to the tally timer, which tally_points lowers by one a call and divides by the points
// still pending to space them out.
constexpr int8_t kBonusTallyFrames = 20;
// The same flags that mark_ally_for_turn sets on the allies when a turn opens.
constexpr uint32_t kAllyTurnMarks = BattleActor::kStatusAnims | BattleActor::kStatusShown;
constexpr int32_t kWinsCounter = 8, kScriptedEndsCounter = 11;  // of the player's counters
constexpr uint16_t kCounterMax = 9999;
constexpr uint8_t kOutcomeWon = 0, kOutcomeByScript = 3;
constexpr int32_t kScriptedEndFrames = 30;

void drop_turn_marks(guest::Rdram rdram) {
  player_actor(rdram).flags() &= ~kAllyTurnMarks;
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null())
    partner.flags() &= ~kAllyTurnMarks;
}

// An ally's statuses end; one whose display copy is up is told so, and the state then
// waits for its event script.
// `send_event` is the typed call that hands the actor an event.
template <class SendEvent>
void end_statuses(guest::Rdram rdram, BattleActor actor, const SendEvent& send_event) {
  // Tested before the keys are cleared, because the clearing below wipes status_key_13. Sub-state
  // 10 replaces the 11 that clean_up_statuses has set, so one ally with this status is enough to
  // make the state wait.
  if (actor.status_key_13() == kStatusSlot13) {
    send_event(rdram, kStatusEndedEvent);
    data::battle_substate(rdram) = 10;
  }
  actor.status_key() = 0;
  actor.status_key_11() = 0;
  actor.status_key_12() = 0;
  actor.transparency_key() = 0;
  actor.status_key_13() = 0;
  actor.status_turns_13() = 0;
  show_status_turns(rdram, actor, 0);
}

// Shared by the won battle and the scripted end, so sub-states 10 and 11, written here and in
// await_events, must keep the same meaning in both.
void clean_up_statuses(guest::Rdram rdram, bool victory) {
  const BattleRecord battle = battle_record(rdram);
  drop_turn_marks(rdram);
  battle.flags2() &= ~BattleRecord::kTurnMarks;
  // The scripted end passes false and so leaves kRevived as it is.
  if (victory)
    battle.flags1() &= ~BattleRecord::kRevived;
  // Must come before the end_statuses calls, which may replace it with 10; set after them, it
  // would skip the wait for their event scripts.
  data::battle_substate(rdram) = 11;
  end_statuses(rdram, player_actor(rdram), call::start_player_event_script);
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null())
    end_statuses(rdram, partner, call::send_event_to_partner);
}

// Waits for the event scripts the clean-up started, then goes on to sub-state 11.
void await_events(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  if (script_id_live(rdram, player.script_id(BattleActor::kEventSlot)))
    return;
  if (!partner.is_null() && script_id_live(rdram, partner.script_id(BattleActor::kEventSlot)))
    return;
  // The handles are cleared only when neither script is live, since the checks above need them on
  // the next update.
  player.script(BattleActor::kEventSlot) = 0;
  if (!partner.is_null())
    partner.script(BattleActor::kEventSlot) = 0;
  data::battle_substate(rdram) = 11;
}

// The partner's phase script with the victory cue, when the battle asks for it.
bool launch_partner_phase(guest::Rdram rdram, int32_t next) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  // False means nothing was launched and the sub-state is untouched, so the caller must choose the
  // next one itself. On success the sub-state becomes `next`, where the caller polls
  // partner_phase_runs.
  if (battle.player_dimmed() == 0 || partner.is_null())
    return false;
  launch_actor_script(rdram, partner, BattleActor::kPhaseSlot, partner.script_source(BattleActor::kPhaseSlot),
                      kCuePartnerVictory, actor_id::kPartner);
  data::battle_substate(rdram) = next;
  return true;
}

bool partner_phase_runs(guest::Rdram rdram) {
  const BattleActor partner = partner_actor(rdram);
  // Without a partner this is false, so the wait ends and no null actor is read.
  return !partner.is_null() && script_id_live(rdram, partner.script_id(BattleActor::kPhaseSlot));
}

void bump_counter(guest::Rdram rdram, int32_t counter) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // The counter stops at its maximum: 9998 rises to 9999 and stays there. Because of the unsigned
  // read, a negative stored word counts as a large one and is left alone too.
  if (static_cast<uint16_t>(stats.stat_counters(counter)) < kCounterMax)
    stats.stat_counters(counter) = static_cast<int16_t>(stats.stat_counters(counter) + 1);
}

void begin(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  drop_turn_marks(rdram);
  battle.hold_counter() = 0;
  if (battle.player_dimmed() > 0)
    data::btl_state_flag(rdram) = 1;
  // Sub-state 1 waits for the script. Without one, 5 is picked up by the second switch of
  // btl_state_update_victory in the same update.
  if (!launch_partner_phase(rdram, 1))
    data::battle_substate(rdram) = 5;
}

// Allies that stand swapped walk back, the partner leading: it heads for the player's
// place while the player heads for the partner's.
void plan_walk_back(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // With no swap to undo, the walk in sub-state 12 is skipped and settle_bonus follows in the same
  // update.
  if (partner.is_null() || (battle_record(rdram).flags1() & BattleRecord::kPartnerInFront) == 0) {
    data::battle_substate(rdram) = 2;
    return;
  }
  start_ally_walk(partner, partner.position().x(), partner.position().z(), player.position().x(),
                  player.position().z());
  data::battle_substate(rdram) = 12;
}

void walk_back(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // An unfinished walk leaves sub-state 12 in place, so the next update takes the next step.
  if (!step_ally_walk(rdram, partner, player, AllyWalk::kWalkerLeads))
    return;
  settle_home(partner);
  settle_home(player);
  data::battle_substate(rdram) = 2;
  // The flag goes only after both allies have arrived, because it is what tells plan_walk_back
  // that they stand swapped.
  battle_record(rdram).flags1() &= ~BattleRecord::kPartnerInFront;
}

// A points bonus with points gathered plays its script; without any it goes back to the
// player's pending bonuses.
void settle_bonus(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
  if (battle.turn_bonus_kind() == kPointsBonus) {
    // The bonus stays armed on this path, for await_bonus to apply once the script has ended.
    if (battle.reward_count() != 0) {
      launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot, data::btl_player_action_script,
                          kCuePointsBonus, actor_id::kPlayer);
    } else {
      const PlayerStatsRecord stats = player_stats(rdram);
      // Undoes the arming. If arm_bonus took the uses from 3 to 2, they go back to 3 here, and the
      // zero word makes the next roll draw a new kind. Clearing the armed kind keeps await_bonus
      // from applying the bonus and stops it from blocking later rolls.
      battle.turn_bonus_kind() = 0;
      stats.coinless_victory_word() = 0;
      stats.coinless_victories() = static_cast<int8_t>(stats.coinless_victories() + 1);
    }
  }
  data::battle_substate(rdram) = 3;
  data::btl_state_timer(rdram) = 0;
  battle.flags1() &= ~BattleRecord::kEnemyHpBarsShown;
}

void await_bonus(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (state_timer_runs(rdram))
    return;
  if (slot_script_runs(rdram, player_actor(rdram), BattleActor::kTurnSlot))
    return;
  // Still armed here means that settle_bonus found points and played the script. The kind is
  // cleared in the same step, so the bonus is applied once.
  if (battle.turn_bonus_kind() == kPointsBonus) {
    battle.tally_timer() = kBonusTallyFrames;
    battle.turn_bonus_kind() = 0;
    // Doubles the final total. With 12 points gathered and 3 pending, 12 + 2 * 3 = 18 become
    // pending; added to the 12 already counted they make 30, twice 15.
    battle.points_pending() = static_cast<int8_t>(battle.reward_count() + 2 * battle.points_pending());
  }
  data::battle_substate(rdram) = 4;
}

void record_win(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // The pending count is brought down by tally_points while the counter is drawn, so this state
  // waits on the drawing side. The hidden frames of a blinking counter hold the tally back, and
  // with it the end of the battle.
  if (battle.points_pending() > 0)
    return;
  // Must come before the outcome is chosen below, which reads the flag dropped here.
  if ((battle.flags1() & BattleRecord::kDropOutcomeByScript) != 0)
    battle.flags1() &= ~BattleRecord::kOutcomeByScript;
  // Counted once per won battle, since both paths below enter another state. A win whose outcome
  // is then set as decided by script counts here as well.
  bump_counter(rdram, kWinsCounter);
  encounter_status(rdram).battle_outcome() =
      (battle.flags1() & BattleRecord::kOutcomeByScript) != 0 ? kOutcomeByScript : kOutcomeWon;
  if ((battle.flags1() & BattleRecord::kNoCelebration) == 0) {
    call::btl_enter_state(rdram, kCelebrationState);
    return;
  }
  fade_out_music(rdram);
  call::btl_enter_state(rdram, kBattleStateEndBattle);
}

void scripted_end_phase(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  battle.hold_counter() = 0;
  battle.flags2() &= ~BattleRecord::kTurnMarks;
  // Here 12 is the wait for the partner's script, not the walk it stands for in the victory state.
  if (!launch_partner_phase(rdram, 12))
    data::battle_substate(rdram) = 13;
}

void scripted_end_count(guest::Rdram rdram) {
  // Sub-state 13 sets the timer to 30 and the first count comes one update later, so the battle
  // ends on the 30th update spent in sub-state 14.
  data::btl_state_timer(rdram) -= 1;
  if (data::btl_state_timer(rdram) != 0)
    return;
  bump_counter(rdram, kScriptedEndsCounter);
  encounter_status(rdram).battle_outcome() = kOutcomeByScript;
  fade_out_music(rdram);
  call::btl_enter_state(rdram, kBattleStateEndBattle);
}

}  // namespace victory

void btl_state_update_victory(guest::Rdram rdram) {
  // Each test reads the sub-state afresh, so a step with nothing to wait for hands on to the next
  // within one update: with no scripts, swap or pending points, 0 runs through 5, 11, 2, 3 and 4
  // at once. The order of the tests therefore matters. A 10 set by the clean-up waits for the next
  // update, because its switch has already picked a case.
  switch (data::battle_substate(rdram)) {
    case 0:
      victory::begin(rdram);
      break;
    case 1:
      if (victory::partner_phase_runs(rdram))
        return;
      // Cleared only when the script is over, as launch_partner_phase reads this value to decide
      // whether there is a script to play.
      battle_record(rdram).player_dimmed() = 0;
      data::battle_substate(rdram) = 5;
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 5:
      victory::clean_up_statuses(rdram, true);
      break;
    case 10:
      victory::await_events(rdram);
      break;
    default:
      break;
  }
  if (data::battle_substate(rdram) == 11)
    victory::plan_walk_back(rdram);
  if (data::battle_substate(rdram) == 12)
    victory::walk_back(rdram);
  if (data::battle_substate(rdram) == 2)
    victory::settle_bonus(rdram);
  if (data::battle_substate(rdram) == 3)
    victory::await_bonus(rdram);
  if (data::battle_substate(rdram) == 4)
    victory::record_win(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80244008, btl_state_update_victory)

void btl_state_draw_victory(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80244708, btl_state_draw_victory)

void btl_state_update_scripted_end(guest::Rdram rdram) {
  // The steps are split over three switches so that one can lead into the next: 0 can pass through
  // 11 and 13 to 14 in one update. If the partner's script was launched, polling in 12 starts with
  // the next update, and its end reaches 13 at once.
  switch (data::battle_substate(rdram)) {
    case 0:
      victory::clean_up_statuses(rdram, false);
      break;
    case 10:
      victory::await_events(rdram);
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 11:
      victory::scripted_end_phase(rdram);
      break;
    case 12:
      if (victory::partner_phase_runs(rdram))
        return;
      battle_record(rdram).player_dimmed() = 0;
      data::battle_substate(rdram) = 13;
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 13:
      call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
      data::btl_state_timer(rdram) = victory::kScriptedEndFrames;
      data::battle_substate(rdram) = 14;
      break;
    case 14:
      victory::scripted_end_count(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244710, btl_state_update_scripted_end)

void btl_state_draw_scripted_end(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80244A48, btl_state_draw_scripted_end)

}  // namespace game
