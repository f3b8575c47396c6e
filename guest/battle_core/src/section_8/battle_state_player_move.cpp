// The player's move (battle state 18): the turn bonus of kind 1 before it, the action script
// of the chosen move, the wait for every script it set off, the reports of the statuses it
// inflicted, and the hand-over to the close of the player's part. The wait and the enemy
// status report close the partner's move too.

#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/move_lists.h"
#include "battle_actors/status_infliction.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"

namespace game {

namespace battle_state_steps {

namespace {

constexpr int32_t kStatusReportSound = 0x2107;
constexpr int32_t kStatusPopupFrames = 60;
constexpr int32_t kEnemyStatusView = 3;
constexpr int32_t kStatusMoveFrames = 15, kStatusPause = 10;

// The popup messages of the inflicted status kinds 4 to 11; any other kind shows message 0.
constexpr int32_t kFirstReportedKind = 4;
constexpr int32_t kEnemyStatusMessages[] = {18, 23, 19, 20, 25, 21, 22, 24};
constexpr int32_t kReportedKinds = 8;

// The kind less 4 is the index: among the enemy messages kind 4 gives 18, kind 8 gives 25 and kind
// 11 gives 24, while kind 13 gives index 9 and so 0. Taking the array by reference with its size
// makes a table of another length fail to compile.
int32_t status_message(const int32_t (&messages)[kReportedKinds], int32_t kind) {
  const int32_t i = kind - kFirstReportedKind;
  return i >= 0 && i < kReportedKinds ? messages[i] : 0;
}

}  // namespace

// Returns true while the caller must keep waiting, and is meant to be polled on each call. It
// checks the acting ally's turn script, both allies' event scripts, the enemies' scripts and last
// the hold counter.
bool move_scripts_run(guest::Rdram rdram, BattleActor acting, BattleActor other) {
  const BattleRecord battle = battle_record(rdram);
  // kGoOnWithScripts lifts only the wait for the acting ally's turn script; every later check
  // still applies.
  if ((battle.flags1() & kGoOnWithScripts) == 0 && slot_script_runs(rdram, acting, BattleActor::kTurnSlot))
    return true;
  battle.flags1() &= ~kMoveRuns;
  // The other ally may be absent, as the partner can be during the player's move, so it is tested
  // before its slot is read.
  if (slot_script_runs(rdram, acting, BattleActor::kEventSlot) ||
      (other && slot_script_runs(rdram, other, BattleActor::kEventSlot)))
    return true;
  if (enemy_scripts_run(rdram, BattleActor::kTurnSlot) || enemy_scripts_run(rdram, BattleActor::kEventSlot))
    return true;
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) { enemy.flags() &= ~BattleActor::kTimedFlag; });
  // A nonzero counter keeps the move open even when no script runs. Both start_move functions zero
  // it, so a hold cannot carry over from an earlier move.
  return battle.hold_counter() != 0;
}

// Shows at most one popup for the whole enemy side and returns whether it did, which tells the
// caller whether there is a popup to wait for.
bool report_enemy_status(guest::Rdram rdram) {
  // Address 0 makes an empty actor, which stands for no enemy found yet.
  BattleActor reported(rdram, 0);
  for_each_enemy(rdram, [&](BattleActor enemy, int32_t) {
    // The walk cannot stop early, so this test keeps the first enemy with a status. If the first
    // has kind 4 and a later one kind 6, only message 18 is shown.
    if (!reported && enemy.last_status_key() != 0)
      reported = enemy;
  });
  if (!reported)
    return false;
  call::btl_cam_use_preset_unless_locked(rdram, kEnemyStatusView);
  const int32_t message = status_message(kEnemyStatusMessages, reported.last_status_key());
  call::sound_start(rdram, kStatusReportSound);
  call::btl_open_message_popup(rdram, message, kStatusPopupFrames);
  // The keys of the enemies that were not announced are cleared as well, so a second call finds
  // nothing and returns false.
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) { enemy.last_status_key() = 0; });
  return true;
}

// Returns false while the popup is up. The first call after it closes sends the camera back,
// starts a pause of 10 and returns true; the caller must then change substate, or the camera move
// and the timer would start over.
bool popup_closed_then_view_stage(guest::Rdram rdram) {
  if (call::btl_message_popup_is_shown(rdram) != 0)
    return false;
  call::btl_cam_use_preset_unless_locked(rdram, kStageView);
  call::btl_cam_start_move(rdram, kStatusMoveFrames);
  data::btl_state_timer(rdram) = kStatusPause;
  return true;
}

}  // namespace battle_state_steps

namespace player_move {

using namespace battle_state_steps;

constexpr int8_t kArmedBonusMove = 1;  // the turn bonus spent before a move
constexpr uint8_t kBonusSpent = 3;
// Categories 0 and 1, the two gears, lie below this bound, so one comparison covers both.
constexpr uint8_t kFirstNonGearCategory = 2;
constexpr int8_t kNoChoiceYet = 127;
constexpr int32_t kHintFreeAbility = 21;
constexpr int32_t kHintPopupBase = 46;
constexpr int32_t kBonusPause = 2;
constexpr int32_t kPlayerFocus = 33;
// Indexed like the enemy messages, from kind 4. Kind 8 has the entry 0 here, the same result as a
// kind outside the table.
constexpr int32_t kPlayerStatusMessages[kReportedKinds] = {10, 15, 11, 12, 0, 13, 14, 16};

// The moves that keep a chain going: three of the second gear's, three of the first's.
constexpr int16_t kSecondGearChain[] = {11, 15, 17};
constexpr int16_t kFirstGearChain[] = {35, 37, 39};
constexpr uint8_t kFirstGear = 0, kSecondGear = 1;

bool keeps_chain(const int16_t (&moves)[3], int16_t move) {
  return move == moves[0] || move == moves[1] || move == moves[2];
}

// Clears the leftovers of the last move, then either spends an armed turn bonus through substate 1
// or goes to substate 3, which a later switch in the same call turns into run_move.
void start_move(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  battle.action_rating() = kNoChoiceYet;
  battle.guard_result() = kNoChoiceYet;
  battle.hold_counter() = 0;
  battle.hit_damage() = 0;
  battle.script_byte() = 0;
  battle.flags1() &= ~(kAutoCommands | kAllHpBarsShown);
  call::btl_clear_actor_turn_counters(rdram);
  player.flags() &= ~BattleActor::kStatusShown;
  if (partner)
    partner.flags() &= ~BattleActor::kStatusShown;
  call::btl_cam_set_target_actor(rdram, actor_id::kPlayer);
  // Stays clear while the move runs; wrap_up sets it again after the scripts are done, before it
  // checks whether the player is down.
  battle.flags1() &= ~BattleRecord::kRevived;
  player.last_status_key() = 0;
  battle.flags2() |= kPlayerMoves;
  battle.flags1() &= ~kGoOnWithScripts;
  // report_enemy_status takes any nonzero key as a status to announce, so old ones must go before
  // the scripts can set new ones.
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) { enemy.last_status_key() = 0; });
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) {
    enemy.flags() &= ~(BattleActor::kStatusShown | BattleActor::kTimedFlag);
  });
  // Only a gear action spends the bonus. With bonus kind 1 armed, category 0 or 1 uses it up,
  // while category 2 goes straight to the move and leaves it armed.
  if (static_cast<uint8_t>(battle.action_kind()) < kFirstNonGearCategory &&
      battle.turn_bonus_kind() == kArmedBonusMove) {
    battle.bonus_shown_a() = kBonusSpent;
    // Zeroed so that the bonus is not played again before the next move.
    battle.turn_bonus_kind() = 0;
    // The bonus uses the same turn slot as the move itself and differs from a normal launch of
    // this script by its cue, so the move has to wait until it ends.
    launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, cue::kBonusMove,
                        actor_id::kPlayer);
    battle.flags1() |= kCommandOver;
    call::btl_close_action_hint_popup(rdram);
    data::battle_substate(rdram) = 1;
    return;
  }
  data::battle_substate(rdram) = 3;
  battle.flags1() &= ~kAllHpBarsShown;
}

// After the bonus script: the chosen move's action hint, unless an ability hides hints.
void after_bonus(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // run_move launches into this same slot, so the bonus script must finish first.
  if (slot_script_runs(rdram, player_actor(rdram), BattleActor::kTurnSlot))
    return;
  if (call::is_ability_active(rdram, kHintFreeAbility) == 0) {
    const int16_t move = battle.selected_move();
    // Move 0 has no hint to look up. For other moves a negative hint means none, and hint 3 would
    // open message 49.
    if (move != 0) {
      const int8_t hint = move_table(rdram, move).hint_popup();
      if (hint >= 0)
        call::btl_open_message_popup(rdram, kHintPopupBase + hint, kStatusPopupFrames);
    }
  }
  // Substate 2 waits for this short timer and not for the hint popup to close, so the move can
  // start while the hint is still up.
  data::btl_state_timer(rdram) = kBonusPause;
  data::battle_substate(rdram) = 2;
}

void run_move(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram);
  // Takes back the flag that start_move set for the bonus script.
  battle.flags1() &= ~(kCommandOver | kHintWaits);
  call::status_bar_suspend(rdram);
  battle.flags1() |= kMoveRuns;
  call::restore_default_actor_sounds(rdram, player);
  // The special mode bit swaps in another action script; slot, cue and actor stay the same.
  const guest::addr_t script =
      (battle.flags2() & BattleRecord::kSpecialMode) != 0 ? btl_quenby_action_script : data::btl_player_action_script;
  launch_actor_script(rdram, player, BattleActor::kTurnSlot, script, cue::kMove, actor_id::kPlayer);
  data::battle_substate(rdram) = 4;
}

void wrap_up(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // The player is the acting side here. An absent partner is passed as an empty actor, which
  // move_scripts_run accepts.
  if (move_scripts_run(rdram, player_actor(rdram), partner_actor(rdram)))
    return;
  // Leaves before kRevived is set again and before kPlayerMoves is cleared.
  if ((game_status(rdram).battle_flags() & kBattleFlagDemo) != 0) {
    call::btl_enter_state(rdram, kBattleStateEndDemoBattle);
    return;
  }
  call::status_bar_resume(rdram);
  battle.flags1() |= BattleRecord::kRevived;
  // Cleared before the check below, so the bit is gone even when that check ends the function.
  battle.flags2() &= ~kPlayerMoves;
  if (call::btl_finish_if_player_down(rdram) != 0)
    return;
  const auto category = static_cast<uint8_t>(battle.action_kind());
  const int16_t move = battle.selected_move();
  // A gear's move can break only its own chain: in category 1, move 11 keeps chain F and move 12
  // ends it, while neither touches chain E. Actions outside the two gears leave both flags as they
  // were.
  if (category == kSecondGear && !keeps_chain(kSecondGearChain, move))
    battle.flags1() &= ~kChainF;
  if (category == kFirstGear && !keeps_chain(kFirstGearChain, move))
    battle.flags1() &= ~kChainE;
  // The flag is tested instead of the category, so the turn count also returns to zero when the
  // chain had already ended before this move.
  if ((battle.flags1() & kChainE) == 0)
    battle.player_effect_e_turns() = 0;
  if ((battle.flags1() & kChainF) == 0)
    battle.player_effect_f_turns() = 0;
  for_each_enemy(rdram, [](BattleActor enemy, int32_t) {
    if ((enemy.flags() & BattleActor::kNotCountedForClear) == 0)
      enemy.flags() |= kTurnMarks;
  });
  call::btl_refresh_status_turn_counters(rdram);
  // Enemy statuses come first: 11 and 12 show the report and then reach 20, where the player's own
  // status is looked at. Without a report, 20 is handled later in this same call.
  data::battle_substate(rdram) = report_enemy_status(rdram) ? 11 : 20;
}

void report_player_status(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram);
  // With nothing to show, substate 30 is tested at the end of the update function in this same
  // call.
  if (player.last_status_key() == 0) {
    data::battle_substate(rdram) = 30;
    return;
  }
  call::btl_cam_use_preset_unless_locked(rdram, kPlayerFocus);
  call::btl_open_message_popup(rdram, status_message(kPlayerStatusMessages, player.last_status_key()),
                               kStatusPopupFrames);
  // The key is used up here, so the status is announced once.
  player.last_status_key() = 0;
  player.status_display_delay() = 0;
  data::battle_substate(rdram) = 21;
  // start_move took this flag away for the length of the move; it returns with the announcement.
  player.flags() |= BattleActor::kStatusShown;
}

}  // namespace player_move

// The steps are split over four switches so that a new substate can be picked up further down in
// the same call: 0 can go to 3 and launch the move at once, and 4 can go through 20 and 30 to the
// next state. Cases sharing a switch, such as 3 and 4, are a call apart, so the wait starts one
// call after the launch.
void btl_state_update_player_move(guest::Rdram rdram) {
  using namespace player_move;
  switch (data::battle_substate(rdram)) {
    case 0:
      start_move(rdram);
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 1:
      after_bonus(rdram);
      break;
    case 2:
      if (state_timer_ran_out(rdram))
        data::battle_substate(rdram) = 3;
      break;
    default:
      break;
  }
  switch (data::battle_substate(rdram)) {
    case 3:
      run_move(rdram);
      break;
    case 4:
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
      report_player_status(rdram);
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
  // The player's turn script may have been left running under kGoOnWithScripts, so the state is
  // held until the slot is free.
  if (data::battle_substate(rdram) == 30 && !slot_script_runs(rdram, player_actor(rdram), BattleActor::kTurnSlot))
    call::btl_enter_state(rdram, state::kAfterPlayerMove);
}
GUEST_FUNCTION(kBattleSection, 0x80245AD0, btl_state_update_player_move)

}  // namespace game
