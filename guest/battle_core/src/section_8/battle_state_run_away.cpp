// Battle state 24: the player tries to run away. The state supplies the escape chance from
// the enemies and runs the player's action script, which marks a success in the battle
// flags; an escape may turn the battle's points into star points before the battle ends.

#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"

namespace game {

namespace run_away {

using battle_state_steps::fade_out_music;
using battle_state_steps::launch_actor_script;
using battle_state_steps::partner_actor;
using battle_state_steps::player_actor;
using battle_state_steps::script_id_live;
using battle_state_steps::state_timer_runs;

constexpr int8_t kCueAttempt = 3, kCueFailed = 7;
constexpr int32_t kNextAllyState = 9;
constexpr uint8_t kOutcomeFled = 2;
constexpr uint8_t kForcedEscapeMode = 4;  // the game status's +0x74: the escape always succeeds
constexpr int32_t kPointsToStarPointsAbility = 23;
constexpr int32_t kAttemptsCounter = 9, kEscapesCounter = 10;  // of the player's counters
constexpr int32_t kTransferFrames = 20;
constexpr int32_t kPointPaidSound = 0x211;
constexpr int32_t kStarPointsMax = 99;
constexpr int8_t kStatusCertainEscapeFirst = 3, kStatusCertainEscapeLast = 8;
constexpr uint32_t kNotRemaining = BattleActor::kIntangible | BattleActor::kNotCountedForClear;

// The mean of the chances of the enemies still standing; one whose main status keeps it
// from acting cannot stop the player. Without any (a battle that is already won) the
// chance is 0.
int32_t escape_chance(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  float sum = 0.0f;
  int32_t count = 0;
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot));
    if (enemy.is_null() || (enemy.flags() & kNotRemaining) != 0)
      continue;
    const int8_t status = enemy.status_key();
    const int32_t chance = status >= kStatusCertainEscapeFirst && status <= kStatusCertainEscapeLast
                               ? 100
                               : enemy.blueprint().escape_chance();
    sum += static_cast<float>(chance);
    ++count;
  }
  return count == 0 ? 0 : guest::trunc_w(sum / static_cast<float>(count));
}

// The player's action script with the cue, and the partner's turn script beside it while
// the partner is free to act.
void launch_scripts(guest::Rdram rdram, int8_t cue, int32_t next) {
  launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot, data::btl_player_action_script, cue,
                      actor_id::kPlayer);
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null() && partner.status_key_13() == 0)
    launch_actor_script(rdram, partner, BattleActor::kTurnSlot, partner.script_source(BattleActor::kTurnSlot),
                        actor_id::kPartner);
  data::battle_substate(rdram) = next;
}

void bump_counter(guest::Rdram rdram, int32_t counter) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.stat_counters(counter) = static_cast<int16_t>(stats.stat_counters(counter) + 1);
}

void attempt(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  battle.flags1() &= ~BattleRecord::kOutcomeByScript;
  battle.hold_counter() = 0;
  battle.flags2() |= BattleRecord::kTurnMarks;
  bump_counter(rdram, kAttemptsCounter);
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_PLAYER_POINT_266);
  call::btl_cam_set_target_actor(rdram, actor_id::kPlayer);
  const BattleActor player = player_actor(rdram);
  player.variables(0) = escape_chance(rdram);
  if (game_status(rdram).saved_flag_74() == kForcedEscapeMode)
    player.variables(0) = 100;
  launch_scripts(rdram, kCueAttempt, 2);
}

void await_attempt(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (script_id_live(rdram, player_actor(rdram).script_id(BattleActor::kTurnSlot)) || battle.hold_counter() != 0)
    return;
  if ((battle.flags1() & BattleRecord::kOutcomeByScript) == 0) {
    data::battle_substate(rdram) = 3;
    return;
  }
  encounter_status(rdram).battle_outcome() = kOutcomeFled;
  if (call::is_ability_active(rdram, kPointsToStarPointsAbility) == 0) {
    data::battle_substate(rdram) = 11;
    return;
  }
  call::status_bar_blink_points_start(rdram);
  call::btl_counter_start_blink(rdram);
  const int32_t hundredths = battle.reward_count() * 100;
  data::btl_points_transfer_left(rdram) = hundredths;
  data::btl_points_transfer_step(rdram) = hundredths / kTransferFrames;
  data::btl_points_transfer_timer(rdram) = kTransferFrames;
  data::btl_points_transfer_word_a(rdram) = 0;
  data::btl_points_transfer_word_b(rdram) = 0;
  data::btl_fade_amount(rdram) = 0;
  data::battle_substate(rdram) = 10;
}

// One frame of the move of the battle's points into the star points; what is left below a
// whole point at the end is lost.
void transfer_points(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  if (battle.reward_count() != 0) {
    data::btl_points_transfer_left(rdram) -= data::btl_points_transfer_step(rdram);
    const int32_t left = data::btl_points_transfer_left(rdram) / 100;
    const int32_t paid = battle.reward_count() - left;
    battle.reward_count() = static_cast<int8_t>(left);
    if (paid > 0)
      call::sound_start(rdram, kPointPaidSound);
    stats.star_points() = static_cast<int8_t>(stats.star_points() + paid);
    data::btl_fade_amount(rdram) += 1;
  }
  if (stats.star_points() > kStarPointsMax - 1)
    stats.star_points() = kStarPointsMax;
  if (battle.reward_count() != 0)
    return;
  if (data::btl_points_transfer_timer(rdram) != 0) {
    data::btl_points_transfer_timer(rdram) -= 1;
    return;
  }
  call::status_bar_blink_points_stop(rdram);
  call::btl_counter_stop_blink(rdram);
  data::battle_substate(rdram) = 11;
}

void fled(guest::Rdram rdram) {
  bump_counter(rdram, kEscapesCounter);
  fade_out_music(rdram);
  call::btl_enter_state(rdram, kBattleStateEndBattle);
}

void await_failure(guest::Rdram rdram) {
  if (state_timer_runs(rdram))
    return;
  if (script_id_live(rdram, player_actor(rdram).script_id(BattleActor::kTurnSlot)))
    return;
  if (const BattleActor partner = partner_actor(rdram);
      !partner.is_null() && script_id_live(rdram, partner.script_id(BattleActor::kTurnSlot)))
    return;
  if (battle_record(rdram).hold_counter() != 0)
    return;
  call::btl_enter_state(rdram, kNextAllyState);
}

}  // namespace run_away

void btl_state_update_run_away(guest::Rdram rdram) {
  switch (data::battle_substate(rdram)) {
    case 0:
      run_away::attempt(rdram);
      break;
    case 2:
      run_away::await_attempt(rdram);
      break;
    default:
      break;
  }
  if (data::battle_substate(rdram) == 10)
    run_away::transfer_points(rdram);
  if (data::battle_substate(rdram) == 11)
    run_away::fled(rdram);
  switch (data::battle_substate(rdram)) {
    case 3:
      run_away::launch_scripts(rdram, run_away::kCueFailed, 4);
      break;
    case 4:
      run_away::await_failure(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244F00, btl_state_update_run_away)

void btl_state_draw_run_away(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80245438, btl_state_draw_run_away)

}  // namespace game
