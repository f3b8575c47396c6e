/*
 * Plays a single strike before the first turn, in one of three battle states for the player, the
 * partner or an enemy. The ally states choose a move, start a turn script, wait for what it causes
 * and raise a closing event on the target; the enemy's state chooses and starts in one step and
 * has no closing event. A player's state that finds the hit was the partner's hands over to the
 * partner's. The substate holds the step, while btl_state_flag, opened after a short delay, lets
 * the draw functions fade the picture in.
 */
#include <algorithm>

#include "battle_actors/actor_lookup.h"
#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/target_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"

namespace game {
namespace opening_strike_steps {

using namespace battle_state_steps;

constexpr int32_t kStateBeginTurn = 5, kStatePartnerOpeningStrike = 3, kStateEndDemoBattle = 35;
constexpr int32_t kPlayerOpenedBattles = 4, kEnemyOpenedBattles = 5;  // of the player's counters
constexpr int16_t kCounterMax = 9999;
constexpr int8_t kHitJump = 2, kHitHammer = 4, kHitPartner = 6;  // kinds of the field hit
constexpr int16_t kJumpStrikeMove = 29, kHammerStrikeMove = 6;
constexpr int8_t kPartnerStrikeCategory = 5;
constexpr int8_t kStrikePartnerA = 2, kStrikePartnerB = 3;
constexpr int16_t kPartnerAStrikeMoves = 137, kPartnerBStrikeMoves = 143;
constexpr uint8_t kStrikeStartEvent = 56, kStrikeEndEvent = 53;
constexpr int8_t kStrikeCue = 1;
constexpr int32_t kStrikePreset = 10;
constexpr int32_t kFadeGateFrames = 3;
constexpr uint32_t kFlags1StrikeCleared = 0x2;
constexpr uint32_t kScriptGoesOn = 0x200000;  // `flags1`: the strike goes on while the player's script runs
constexpr uint32_t kFlags1ActionDone = 0x100;
constexpr uint32_t kOpeningStrike = 0x1000000, kEnemyStrikes = 0x4000;  // `flags2`
constexpr uint32_t kOutOfPhase = 0x200000 | 0x4000;                     // actor flags of an enemy that never acts
constexpr int32_t kFadeStep = 20, kDemoFadeStep = 50;

// The enemy's state uses only 0 and 2, because enemy_start both chooses and starts the strike.
enum StrikeStep : int32_t { kChooseMove = 0, kStartStrike = 1, kCloseStrike = 2, kEndStrike = 3 };

void go(guest::Rdram rdram, int32_t step) { data::battle_substate(rdram) = step; }

// The fade in waits three frames of the strike.
void fade_gate(guest::Rdram rdram) {
  // Each close step calls this before its own waits. The flag stays 1 from then on, until the
  // start of another strike sets it to 0.
  if (!state_timer_runs(rdram))
    data::btl_state_flag(rdram) = 1;
}

void choose_move(guest::Rdram rdram, int8_t category, int16_t move, int16_t variant) {
  BattleRecord battle = battle_record(rdram);
  battle.action_kind() = category;
  battle.selected_move() = move;
  battle.selected_item() = variant;
  // The flags come from the entry of the move just chosen, so move and flags have to change
  // together.
  battle.targeting_flags() = move_table(rdram, move).targeting_flags().get();
}

// What every strike clears as it starts.
void clear_for_strike(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // The close steps wait while this counter is not 0, so an old count would hold the strike open.
  battle.hold_counter() = 0;
  battle.hit_damage() = 0;
  battle.script_byte() = 0;
}

bool ally_event_runs(guest::Rdram rdram, BattleActor ally) {
  // A missing ally counts as idle, which lets callers pass the partner without checking for one.
  return ally && slot_script_runs(rdram, ally, BattleActor::kEventSlot);
}

// The last waits of every strike: the enemies' turn scripts, then their event scripts.
bool enemies_busy(guest::Rdram rdram) {
  return enemy_scripts_run(rdram, BattleActor::kTurnSlot) || enemy_scripts_run(rdram, BattleActor::kEventSlot);
}

bool battle_over(guest::Rdram rdram) {
  // The player is tested first, so if both sides are down the defeat is what ends the battle, and
  // the second call is not made.
  return call::btl_finish_if_player_down(rdram) == 1 || call::btl_finish_if_enemies_gone(rdram) == 1;
}

void raise_end_event(guest::Rdram rdram, BattleActor striker) {
  // The target may have gone during the strike; no event is raised then.
  if (const BattleActor target = call::actor_from_id(rdram, striker.target_actor()))
    raise_event(rdram, target, kStrikeEndEvent);
}

void player_choose(guest::Rdram rdram) {
  // The fade stays shut until fade_gate opens it in the close step.
  data::btl_state_flag(rdram) = 0;
  call::btl_roll_opening_strike_bonus(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  // The counter stops at 9999.
  if (stats.stat_counters(kPlayerOpenedBattles) < kCounterMax)
    stats.stat_counters(kPlayerOpenedBattles) = static_cast<int16_t>(stats.stat_counters(kPlayerOpenedBattles) + 1);
  apply_low_hp_abilities(rdram);
  const EncounterStatusRecord encounter = encounter_status(rdram);
  // The strike kind travels as the move's variant and ends up in selected_item.
  const int16_t level = encounter.strike_kind();
  switch (static_cast<int8_t>(encounter.contact_kind().get())) {
    case kHitHammer:
      choose_move(rdram, 1, kHammerStrikeMove, level);
      break;
    case kHitJump:
      choose_move(rdram, 0, kJumpStrikeMove, level);
      break;
    // The bonus roll, the counter and the low-HP abilities are already done for the partner's
    // strike too, and partner_choose does not repeat them. The start event is left to it, so
    // leaving before the raise below avoids a second one.
    case kHitPartner:
      call::btl_enter_state(rdram, kStatePartnerOpeningStrike);
      return;
    default:
      break;
  }
  // The event goes to the enemy in slot 0, and player_start waits for its script before it begins
  // the strike.
  raise_event(rdram, enemy_actor(rdram, 0), kStrikeStartEvent);
  go(rdram, kStartStrike);
}

void player_start(guest::Rdram rdram) {
  const BattleActor target = enemy_actor(rdram, 0);
  if (target.script_source(BattleActor::kEventSlot) != 0 && slot_script_runs(rdram, target, BattleActor::kEventSlot))
    return;
  const BattleActor player = player_actor(rdram);
  // The target list holds just the enemy of slot 0, whatever the chosen move could otherwise
  // reach. It must be ready before the action script starts.
  call::build_single_actor_target_list(rdram, player, target);
  BattleRecord battle = battle_record(rdram);
  // The player's strike clears the second controller's input, while partner_start sets it.
  battle.flags1() &= ~(kFlags1StrikeCleared | BattleRecord::kSecondControllerInput);
  clear_for_strike(rdram);
  battle.flags2() |= kOpeningStrike;
  // Paired with the resume in player_close.
  call::status_bar_suspend(rdram);
  call::btl_cam_use_preset_unless_locked(rdram, kStrikePreset);
  call::btl_cam_set_target_actor(rdram, actor_id::kPlayer);
  call::btl_clear_actor_turn_counters(rdram);
  launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, kStrikeCue,
                      actor_id::kPlayer);
  // Counted down by fade_gate, so the picture stays black for the first frames of the strike.
  data::btl_state_timer(rdram) = kFadeGateFrames;
  go(rdram, kCloseStrike);
}

void player_close(guest::Rdram rdram) {
  // The gate is stepped ahead of the waits; below them, its timer would stand still for as long as
  // the script runs.
  fade_gate(rdram);
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram);
  // With kScriptGoesOn set the strike can close while the player's turn script is still running;
  // player_end then waits for that script.
  if (!(battle.flags1() & kScriptGoesOn) && slot_script_runs(rdram, player, BattleActor::kTurnSlot))
    return;
  battle.flags1() &= ~kFlags1ActionDone;
  if (ally_event_runs(rdram, player) || ally_event_runs(rdram, partner_actor(rdram)))
    return;
  if (enemies_busy(rdram))
    return;
  // The timed flag is dropped only after the enemies' scripts are done, so it holds for the whole
  // of their reaction.
  clear_enemy_flags(rdram, BattleActor::kTimedFlag);
  if (battle.hold_counter() != 0)
    return;
  // The waits stand above this line, so the bar comes back when the strike is over and not on each
  // waiting call.
  call::status_bar_resume(rdram);
  // A demo ends here without looking at who is left standing.
  if (game_status(rdram).battle_flags() & kBattleFlagDemo) {
    call::btl_enter_state(rdram, kStateEndDemoBattle);
    return;
  }
  if (battle_over(rdram))
    return;
  raise_end_event(rdram, player);
  go(rdram, kEndStrike);
}

void player_end(guest::Rdram rdram) {
  // The closing event may have started a script on the target, so the first turn waits for that
  // before it checks the player's own turn script.
  if (enemy_scripts_run(rdram, BattleActor::kEventSlot))
    return;
  if (slot_script_runs(rdram, player_actor(rdram), BattleActor::kTurnSlot))
    return;
  call::btl_enter_state(rdram, kStateBeginTurn);
}

void partner_choose(guest::Rdram rdram) {
  data::btl_state_flag(rdram) = 0;
  const int8_t partner = player_stats(rdram).current_partner();
  if (partner == kStrikePartnerA || partner == kStrikePartnerB) {
    // The move number is the partner's first strike move plus its level: 137 + 2 = 139 for the
    // first partner at level 2, 143 + 1 = 144 for the second at level 1.
    const int16_t level = partner_actor(rdram).blueprint().level();
    const int16_t first = partner == kStrikePartnerA ? kPartnerAStrikeMoves : kPartnerBStrikeMoves;
    choose_move(rdram, kPartnerStrikeCategory, static_cast<int16_t>(first + level), 0);
  }
  raise_event(rdram, enemy_actor(rdram, 0), kStrikeStartEvent);
  go(rdram, kStartStrike);
}

void partner_start(guest::Rdram rdram) {
  const BattleActor partner = partner_actor(rdram);
  call::build_target_list_current(rdram, partner);
  // The order list holds indexes into the target list, so its first entry leads to the preferred
  // target. Actor and part are copied to the partner before its script starts.
  const TargetEntry chosen = partner.target(partner.target_order(0));
  partner.target_actor() = chosen.actor();
  partner.target_part() = static_cast<int8_t>(chosen.part_index());
  BattleRecord battle = battle_record(rdram);
  battle.flags1() = (battle.flags1() & ~kFlags1StrikeCleared) | BattleRecord::kSecondControllerInput;
  clear_for_strike(rdram);
  battle.flags2() |= kOpeningStrike;
  call::status_bar_suspend(rdram);
  call::btl_cam_use_preset_unless_locked(rdram, kStrikePreset);
  call::btl_cam_set_target_actor(rdram, actor_id::kPartner);
  call::btl_clear_actor_turn_counters(rdram);
  // start_turn_script takes no cue, unlike the launch in player_start, so the cue is stored in the
  // record beforehand.
  battle.situation() = kStrikeCue;
  start_turn_script(rdram, partner, actor_id::kPartner);
  data::btl_state_timer(rdram) = kFadeGateFrames;
  go(rdram, kCloseStrike);
}

void partner_close(guest::Rdram rdram) {
  fade_gate(rdram);
  const BattleActor partner = partner_actor(rdram);
  // Unlike the player's, this strike has no exception for a script that goes on: the partner's
  // turn script must have ended, so the end step need not wait for it.
  if (slot_script_runs(rdram, partner, BattleActor::kTurnSlot) || ally_event_runs(rdram, partner) ||
      ally_event_runs(rdram, player_actor(rdram)) || enemies_busy(rdram))
    return;
  clear_enemy_flags(rdram, BattleActor::kTimedFlag);
  if (battle_record(rdram).hold_counter() != 0)
    return;
  call::status_bar_resume(rdram);
  if (battle_over(rdram))
    return;
  raise_end_event(rdram, partner);
  go(rdram, kEndStrike);
}

void enemy_start(guest::Rdram rdram) {
  clear_for_strike(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.stat_counters(kEnemyOpenedBattles) = static_cast<int16_t>(stats.stat_counters(kEnemyOpenedBattles) + 1);
  BattleRecord battle = battle_record(rdram);
  battle.flags1() &= ~kFlags1StrikeCleared;
  data::btl_state_flag(rdram) = 0;
  player_actor(rdram).flags() &= ~BattleActor::kStatusShown;
  if (const BattleActor partner = partner_actor(rdram))
    partner.flags() &= ~BattleActor::kStatusShown;
  // kEnemyStrikes lasts until enemy_close has seen the scripts end; kOpeningStrike is not cleared
  // by that step.
  battle.flags2() |= kOpeningStrike | kEnemyStrikes;
  build_turn_order(rdram, false);
  const int32_t count = battle.turn_count();
  // The able enemy of the highest priority strikes; when none can, nobody does.
  int32_t i = 0;
  BattleActor striker(rdram, 0);
  for (; i < count; ++i) {
    striker = call::actor_from_id(rdram, battle.turn_order(i));
    // Entries whose actor is gone or flagged out of the phase are passed over, and the search ends
    // at the first that remains.
    if (striker && !(striker.flags() & kOutOfPhase))
      break;
  }
  // Zero stands for no striker; enemy_close checks for it before asking about a turn script.
  battle.acting_actor() = 0;
  if (i < count) {
    const int16_t id = battle.turn_order(i);
    battle.acting_actor() = striker.address();
    battle.turn_entry() = id;
    // The cursor moves past the striker and wraps at the end: with 3 entries, striker 0 leaves it
    // at 1 and striker 2 leaves it at 0.
    battle.turn_cursor() = static_cast<int8_t>(i + 1 < count ? i + 1 : 0);
    call::btl_cam_set_target_actor(rdram, id);
    call::btl_clear_actor_turn_counters(rdram);
    battle.situation() = kStrikeCue;
    start_turn_script(rdram, striker, id);
  }
  // Done even when nobody strikes, so the fade and the way to the first turn do not depend on a
  // striker.
  data::btl_state_timer(rdram) = kFadeGateFrames;
  go(rdram, kCloseStrike);
}

void enemy_close(guest::Rdram rdram) {
  fade_gate(rdram);
  BattleRecord battle = battle_record(rdram);
  const BattleActor striker(rdram, battle.acting_actor());
  if ((striker && slot_script_runs(rdram, striker, BattleActor::kTurnSlot)) ||
      ally_event_runs(rdram, player_actor(rdram)) || ally_event_runs(rdram, partner_actor(rdram)) ||
      enemies_busy(rdram))
    return;
  // Reached only after the strike's scripts have ended; the hold counter and the outcome are
  // tested later, so the flag is off in both cases.
  battle.flags2() &= ~kEnemyStrikes;
  clear_enemy_flags(rdram, BattleActor::kTimedFlag);
  if (battle.hold_counter() != 0)
    return;
  if (battle_over(rdram))
    return;
  call::btl_enter_state(rdram, kStateBeginTurn);
}

// The picture comes in from black once the fade gate opens, `step` a frame, and the front
// overlay goes off the frame after it is clear.
void fade_in(guest::Rdram rdram, int32_t step) {
  if (data::btl_fade_amount(rdram) == 0) {
    call::screen_overlay_set_front(rdram, 255, -1.0f);
    return;
  }
  // From 255 at 20 a call, twelve calls leave 15 and the thirteenth is held at 0; at the demo's 50
  // it takes six.
  data::btl_fade_amount(rdram) = std::max(data::btl_fade_amount(rdram) - step, 0);
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::btl_fade_amount(rdram).get()));
}

void draw_ally_or_enemy_strike(guest::Rdram rdram) {
  // Nothing is drawn before the gate opens, so the overlay keeps the level it already had.
  if (data::btl_state_flag(rdram) != 0)
    fade_in(rdram, kFadeStep);
}

}  // namespace opening_strike_steps

// The player struck first in the field: the move of the field hit, the player's action
// script against the enemy of slot 0, the closing event on the target, then the first turn.
void btl_state_update_player_opening_strike(guest::Rdram rdram) {
  using namespace opening_strike_steps;
  switch (data::battle_substate(rdram)) {
    case kChooseMove:
      player_choose(rdram);
      return;
    case kStartStrike:
      player_start(rdram);
      return;
    case kCloseStrike:
      player_close(rdram);
      return;
    case kEndStrike:
      player_end(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80247B04, btl_state_update_player_opening_strike)

void btl_state_draw_player_opening_strike(guest::Rdram rdram) {
  using namespace opening_strike_steps;
  // A demo fade level other than -1 stops this fade, so the two do not both set the front overlay
  // here.
  if (data::demo_battle_fade_level(rdram) != -1 || data::btl_state_flag(rdram) == 0)
    return;
  fade_in(rdram, (game_status(rdram).battle_flags() & kBattleFlagDemo) ? kDemoFadeStep : kFadeStep);
}
GUEST_FUNCTION(kBattleSection, 0x802480F0, btl_state_draw_player_opening_strike)

// The partner's hit in the field: the partner's strike move and turn script, then the
// closing event on its target and the first turn.
void btl_state_update_partner_opening_strike(guest::Rdram rdram) {
  using namespace opening_strike_steps;
  switch (data::battle_substate(rdram)) {
    case kChooseMove:
      partner_choose(rdram);
      return;
    case kStartStrike:
      partner_start(rdram);
      return;
    case kCloseStrike:
      partner_close(rdram);
      return;
    case kEndStrike:
      // partner_close has already waited for the partner's turn script, so only the target's
      // reaction to the closing event can still be running.
      if (!enemy_scripts_run(rdram, BattleActor::kEventSlot))
        call::btl_enter_state(rdram, kStateBeginTurn);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80248190, btl_state_update_partner_opening_strike)

void btl_state_draw_partner_opening_strike(guest::Rdram rdram) {
  opening_strike_steps::draw_ally_or_enemy_strike(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x802485FC, btl_state_draw_partner_opening_strike)

// An enemy struck first: the able enemy of the highest priority runs its turn script, then
// the first turn.
void btl_state_update_enemy_opening_strike(guest::Rdram rdram) {
  using namespace opening_strike_steps;
  // enemy_start goes straight to the close step, and the close step enters the first turn itself,
  // so 1 and 3 have no case.
  switch (data::battle_substate(rdram)) {
    case kChooseMove:
      enemy_start(rdram);
      return;
    case kCloseStrike:
      enemy_close(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80248660, btl_state_update_enemy_opening_strike)

void btl_state_draw_enemy_opening_strike(guest::Rdram rdram) { opening_strike_steps::draw_ally_or_enemy_strike(rdram); }
GUEST_FUNCTION(kBattleSection, 0x80248AA4, btl_state_draw_enemy_opening_strike)

}  // namespace game
