/*
 * Runs the opening of the player's turn as a step machine whose position lives in the shared word
 * battle_substate, so each update call takes up where the last one stopped. A step function either
 * returns with that word unchanged, which means wait, or names its successor through go().
 * Counting the statuses leaves two shared results: btl_state_flag, which costs the player the
 * turn, and btl_status_change_delay, which holds the state for some frames. finish() reads both
 * and enters the next battle state.
 */
#include "battle_actors/actor_drawing.h"
#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/target_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "game_data/turn_effect_counts.h"
#include "guest/data.h"

namespace game {
namespace player_turn_steps {

using namespace battle_state_steps;

GUEST_DATA(kBattleSection, 0x80289110, kCountdownEventScript, guest::addr_t)
constexpr int32_t kSettleFrames = 5;
constexpr int8_t kEarlyPhaseCue = 12;
constexpr uint32_t kFlags2ActionCleared = 0x1000000;
// The same bit as kEventRemap in battle_state_steps.h; the two must change together.
constexpr uint32_t kDamageOverTimeStruck = 0x20;  // `flags1`
constexpr uint32_t kSkipThirdCount = 0x100;       // `flags2`
constexpr uint32_t kAllyTurnMarks = BattleActor::kStatusShown | BattleActor::kStatusAnims;
constexpr int8_t kNoGuard = 127;
// kKindDamageOverTime doubles as a limit in count_player_statuses(), so changing it also changes
// which statuses cost the player the turn.
constexpr int8_t kKindDamageOverTime = 9, kKindFrozenEffect = 7, kKindDisplay = 13;
constexpr int32_t kStatusChangeDelay = 20;
constexpr int32_t kAbilityAllStatusesEnd = 14, kAbilitySecondStatusKept = 19;
constexpr int32_t kEventStatusEnded = 49, kEventFrozenEnded = 50;
constexpr int32_t kDamageOverTimeEvent = 10;
constexpr int32_t kFirstEndSound = 665, kFrozenEndSound = 231;
constexpr int32_t kPopupTime = 60, kFirstEndMessage = 39, kSecondEndMessage = 41, kThirdEndMessage = 43;
constexpr int32_t kStatePartnerTurn = 8, kStateSwitchToPlayer = 10;
constexpr int8_t kCountdownMarks[3] = {1, 0, 2};  // of the three script countdowns, in order
constexpr int32_t kCountdownStagger = 8;

// The values are labels, not the running order, which is 0, 100, 10, 11, 15, 21, 22, 1, 30. Step
// 20 slips in between 100 and 10 for a dimmed player, and 2, 12 and 16 wait for the popups of 10,
// 11 and 15. kCountdownsFired is the step that lowers the countdowns.
enum PlayerTurnStep : int32_t {
  kSettle = 0,
  kCountdownsFired = 1,
  kFirstEndShown = 2,
  kFirstCounter = 10,
  kSecondCounter = 11,
  kSecondEndShown = 12,
  kThirdCounter = 15,
  kThirdEndShown = 16,
  kEarlyPhase = 20,
  kStatusStrike = 21,
  kStatusCount = 22,
  kFinish = 30,
  kCameraMove = 100,
};

int32_t substate(guest::Rdram rdram) { return data::battle_substate(rdram); }
void go(guest::Rdram rdram, int32_t step) { data::battle_substate(rdram) = step; }

// Lowers a count of turns and answers what is left, as the signed byte it is.
int8_t lower(guest::Field<uint8_t> turns) {
  // The byte wraps as unsigned but is judged as signed: 1 gives 0, and 0 gives 255, which reads as
  // -1. Callers testing for <= 0 take both as run out.
  turns = static_cast<uint8_t>(turns - 1);
  return static_cast<int8_t>(turns.get());
}
int8_t lower(guest::Field<int8_t> turns) {
  turns = static_cast<int8_t>(turns - 1);
  return turns;
}

// Asks an effect to end itself; a counter or status whose effect is missing ends without.
void end_effect(guest::Rdram rdram, guest::addr_t effect) {
  if (effect != 0)
    EffectObject(rdram, effect).flags() |= kEffectEndRequest;
}

TurnEffectCounts effect_counts(guest::Rdram rdram) {
  return TurnEffectCounts(rdram, EffectObject(rdram, battle_record(rdram).player_effects_display()).data());
}

// One turn-limited counter: lowered and shown; true when it ran out this turn.
bool counter_ran_out(guest::Field<int8_t> counter, guest::Field<int16_t> shown) {
  // The display receives the same number as the counter, the final 0 included: 3 shows 2 and goes
  // on, 1 shows 0 and reports the end.
  const int8_t left = lower(counter);
  shown = left;
  return left <= 0;
}

void settle(guest::Rdram rdram) {
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
  call::btl_cam_start_move(rdram, kSettleFrames);
  go(rdram, kCameraMove);
}

void mark_ally(BattleActor ally) {
  ally.flags() |= kAllyTurnMarks;
  ally.status_display_delay() = 0;
}

void reset_for_turn(guest::Rdram rdram) {
  // Nothing is reset until the camera has finished the move that settle() started.
  if (call::btl_cam_is_move_done(rdram) == 0)
    return;
  BattleRecord battle = battle_record(rdram);
  battle.flags1() &= ~BattleRecord::kSecondControllerInput;
  call::btl_clear_actor_turn_counters(rdram);
  battle.action_rating() = kNoGuard;
  battle.guard_result() = kNoGuard;
  battle.selected_move() = 0;
  battle.flags1() |= BattleRecord::kRevived;
  battle.flags2() &= ~kFlags2ActionCleared;
  mark_ally(player_actor(rdram));
  if (const BattleActor partner = partner_actor(rdram))
    mark_ally(partner);
  battle.hold_counter() = 0;
  data::btl_state_flag(rdram) = 0;
  // count_statuses() clears the flag again but not this delay, so a leftover value would hold up
  // finish().
  data::btl_status_change_delay(rdram) = 0;
  // A dimmed player lets the partner's phase script run before any counter is touched. This branch
  // relies on a partner being present.
  if (battle.player_dimmed() != 0) {
    const BattleActor partner = partner_actor(rdram);
    launch_actor_script(rdram, partner, BattleActor::kPhaseSlot, partner.script_source(BattleActor::kPhaseSlot),
                        kEarlyPhaseCue, actor_id::kPartner);
    go(rdram, kEarlyPhase);
  } else {
    go(rdram, kFirstCounter);
  }
}

void await_early_phase(guest::Rdram rdram) {
  // Asks by id alone and leaves the slot's script word as it is, unlike slot_script_runs().
  if (script_id_live(rdram, partner_actor(rdram).script_id(BattleActor::kPhaseSlot)))
    return;
  BattleRecord battle = battle_record(rdram);
  battle.player_dimmed() = 0;
  // battle_state_steps.h names this bit kPartnerTurnUsed: the partner's turn now counts as spent.
  battle.flags2() |= BattleRecord::kPartnerFaded;
  go(rdram, kFirstCounter);
}

// The first counter's end: its effect ends, and sparkles rise around the player.
void end_first_effect(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  end_effect(rdram, battle.player_follow_a());
  const Vec3f at = player_actor(rdram).position();
  const float x = at.x(), y = at.y(), z = at.z();
  effects::spawn_effect_5a(rdram, 1, x, y + 18.0f, z + 5.0f, 1.5f, 10);
  effects::spawn_effect_5f(rdram, 0, x - 10.0f, y + 5.0f, z + 5.0f, 1.0f, 24);
  effects::spawn_effect_5f(rdram, 0, x - 15.0f, y + 32.0f, z + 5.0f, 1.0f, 24);
  effects::spawn_effect_5f(rdram, 1, x + 15.0f, y + 22.0f, z + 5.0f, 1.0f, 24);
  // Zero means no effect is attached, and end_effect() skips it, so the old address is not used
  // again.
  battle.player_follow_a() = 0;
  call::sound_start(rdram, kFirstEndSound);
  call::btl_open_message_popup(rdram, kFirstEndMessage, kPopupTime);
}

void first_counter(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // reset_for_turn() set this to 0, so the step waits only if the count was raised since then.
  if (battle.hold_counter() != 0)
    return;
  // A counter of 0 is inactive. The short circuit keeps it from being lowered to -1 and leaves the
  // display untouched.
  if (battle.player_follow_a_turns() == 0 ||
      !counter_ran_out(battle.player_follow_a_turns(), effect_counts(rdram).first())) {
    go(rdram, kSecondCounter);
    return;
  }
  end_first_effect(rdram);
  go(rdram, kFirstEndShown);
}

void second_counter(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  if (battle.player_follow_b_turns() == 0 ||
      !counter_ran_out(battle.player_follow_b_turns(), effect_counts(rdram).second())) {
    go(rdram, kThirdCounter);
    return;
  }
  // This effect is freed outright, not asked to end like the first one, so its address must be
  // cleared right after.
  if (battle.player_follow_b() != 0)
    call::free_effect_instance(rdram, battle.player_follow_b());
  battle.player_follow_b() = 0;
  call::btl_open_message_popup(rdram, kSecondEndMessage, kPopupTime);
  go(rdram, kSecondEndShown);
}

void third_counter(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  if (battle.player_effect_11_turns() == 0) {
    go(rdram, kStatusStrike);
    return;
  }
  // The bit spares the counter once and is used up by it: a count of 3 stays 3 this turn and drops
  // to 2 on the next.
  if (battle.flags2() & kSkipThirdCount) {
    battle.flags2() &= ~kSkipThirdCount;
    go(rdram, kStatusStrike);
    return;
  }
  if (!counter_ran_out(battle.player_effect_11_turns(), effect_counts(rdram).third())) {
    go(rdram, kStatusStrike);
    return;
  }
  call::btl_open_message_popup(rdram, kThirdEndMessage, kPopupTime);
  go(rdram, kThirdEndShown);
}

void await_popup(guest::Rdram rdram, int32_t next) {
  // The popup must be gone before the next count, which may open one of its own.
  if (call::btl_message_popup_is_shown(rdram) == 0)
    go(rdram, next);
}

void status_strike(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram);
  // An active status 12 blocks the strike. Otherwise 1 damage is dealt, with the flag already in
  // place when the damage event is delivered.
  if (player.status_key() == kKindDamageOverTime && player.status_key_12() == 0) {
    battle_record(rdram).flags1() |= kDamageOverTimeStruck;
    call::deliver_player_damage_event_default(rdram, 1, kDamageOverTimeEvent);
  }
  // Comes after the strike so that HP already lost counts: 6 brought down to 5 falls below the
  // second ability's limit.
  apply_low_hp_abilities(rdram);
  go(rdram, kStatusCount);
}

// Whether the player's event script still runs; once it has ended its word is cleared.
bool player_event_runs(guest::Rdram rdram) {
  return slot_script_runs(rdram, player_actor(rdram), BattleActor::kEventSlot);
}

void count_player_statuses(guest::Rdram rdram, BattleActor player) {
  // Turns are set to 1, not 0, so that the ordinary counting below reaches 0 and does the ending
  // with its icons and scripts. The two arrays pair up by index and must keep the same order.
  if (call::is_ability_active(rdram, kAbilityAllStatusesEnd) != 0) {
    const guest::Field<int8_t> kinds[] = {player.status_key(), player.status_key_11(), player.status_key_12(),
                                          player.status_key_13(), player.transparency_key()};
    const guest::Field<uint8_t> turns[] = {player.status_turns(), player.status_turns_11(), player.status_turns_12(),
                                           player.status_turns_13(), player.transparency_turns()};
    for (size_t i = 0; i < std::size(kinds); ++i)
      if (kinds[i] != 0)
        turns[i] = 1;
  }
  // While status 12 lasts, the others keep their turns and the player is not marked as losing this
  // one, because the function returns before reaching them.
  if (player.status_key_12() != 0) {
    if (lower(player.status_turns_12()) <= 0) {
      player.status_key_12() = 0;
      call::start_player_event_script(rdram, kEventStatusEnded);
    }
    return;
  }
  // lower() changes the count, so it must stay last in this chain; with the ability active the
  // turns are not touched.
  if (call::is_ability_active(rdram, kAbilitySecondStatusKept) == 0 && player.status_key_11() != 0 &&
      lower(player.status_turns_11()) <= 0) {
    player.status_key_11() = 0;
    call::status_icon_end_group_b(rdram, player.status_icons());
  }
  if (player.transparency_key() != 0) {
    const int8_t left = lower(player.transparency_turns());
    const ActorPartRecord part = player.first_part();
    // Put on again at each count while the status lasts, and taken off below once it ends.
    part.flags() |= ActorPartRecord::kTranslucent;
    if (left <= 0) {
      player.transparency_key() = 0;
      part.flags() &= ~ActorPartRecord::kTranslucent;
      call::status_icon_end_group_c(rdram, player.status_icons());
    }
  }
  if (const int8_t kind = player.status_key(); kind != 0) {
    // Set before the turns are lowered, so a status ending now still costs the turn: kind 7 with 1
    // turn left ends here, yet finish() goes to the partner's turn. Kind 9 does not set it.
    if (kind < kKindDamageOverTime)
      data::btl_state_flag(rdram) = 1;
    data::btl_status_change_delay(rdram) = kStatusChangeDelay;
    if (lower(player.status_turns()) <= 0) {
      int32_t event = kEventStatusEnded;
      if (kind == kKindFrozenEffect) {
        call::sound_start(rdram, kFrozenEndSound);
        end_effect(rdram, player.status_7_effect());
        player.status_7_effect() = 0;
        event = kEventFrozenEnded;
      }
      call::start_player_event_script(rdram, event);
      player.status_key() = 0;
      player.status_turns() = 0;
      call::status_icon_end_group_a(rdram, player.status_icons());
    }
  }
  const StatusDisplayData display(rdram, EffectObject(rdram, player.status_display()).data());
  // Read before the next line overwrites it. Status 13 mirrors the main status: 3 lowered to 2
  // shows 2, while 1 lowered to 0 differs from the old 1 and clears kind and display. If both were
  // already 0, neither is written.
  const uint8_t shown_before = player.status_turns_13();
  player.status_turns_13() = player.status_turns();
  if (static_cast<int8_t>(player.status_turns().get()) > 0) {
    player.status_key_13() = kKindDisplay;
    display.turn_count() = player.status_turns_13();
  } else if (shown_before != player.status_turns()) {
    player.status_key_13() = 0;
    player.status_turns_13() = 0;
    display.turn_count() = 0;
  }
}

void count_statuses(guest::Rdram rdram) {
  // An event script still running, such as one begun by the strike, must end before the player is
  // tested for being down.
  if (player_event_runs(rdram))
    return;
  if (call::btl_finish_if_player_down(rdram) == 1)
    return;
  data::btl_state_flag(rdram) = 0;
  BattleActor player = player_actor(rdram);
  player.status_display_delay() = 0;
  player.flags() |= kAllyTurnMarks;
  count_player_statuses(rdram, player);
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    BattleActor enemy = enemy_actor(rdram, slot);
    if (!enemy)
      continue;
    enemy.flags() |= kAllyTurnMarks;
    // A count of 0 is inactive and is not lowered; the bonus ends on the step from 1 to 0.
    if (enemy.bonus_companion() != 0 && lower(enemy.bonus_companion()) == 0) {
      enemy.icon_group_d() = 0;
      call::status_icon_end_group_d(rdram, enemy.status_icons());
      data::btl_status_change_delay(rdram) = kStatusChangeDelay;
    }
  }
  go(rdram, kCountdownsFired);
}

void fire_countdowns(guest::Rdram rdram) {
  if (call::btl_finish_if_enemies_gone(rdram) == 1)
    return;
  BattleRecord battle = battle_record(rdram);
  battle.hold_counter() = 0;
  int32_t stagger = 1;
  for (int32_t i = 0; i < 3; ++i) {
    // A negative countdown is off. One set to 2 goes to 1, 0 and then -1, firing on the third
    // turn, and the -1 left behind keeps it from firing again.
    if (battle.script_countdowns(i) < 0)
      continue;
    if (lower(battle.script_countdowns(i)) != -1)
      continue;
    const ScriptInstance script = launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot,
                                                      data::kCountdownEventScript, actor_id::kPlayer);
    // The delay depends on how many have fired, not on the index: three at once get 1, 9 and 17,
    // while a lone third one gets 1. All are launched into the same slot, which records the last.
    script.localWords(0) = stagger;
    script.localWords(10) = kCountdownMarks[i];
    battle.hold_counter() = 1;
    stagger += kCountdownStagger;
  }
  go(rdram, kFinish);
}

void finish(guest::Rdram rdram) {
  if (player_event_runs(rdram))
    return;
  if (call::btl_finish_if_player_down(rdram) == 1 || call::btl_finish_if_enemies_gone(rdram) == 1)
    return;
  // Falls by one per call, so a delay of 20 holds the state for 20 calls and the next one goes on.
  if (data::btl_status_change_delay(rdram) != 0) {
    data::btl_status_change_delay(rdram) -= 1;
    return;
  }
  if (data::btl_state_flag(rdram) != 0) {
    call::btl_enter_state(rdram, kStatePartnerTurn);
    // battle_state_steps.h names this bit kPlayerTurnUsed: a player who cannot act has spent the
    // turn.
    battle_record(rdram).flags2() |= BattleRecord::kPlayerFaded;
  } else {
    call::btl_enter_state(rdram, kStateSwitchToPlayer);
  }
}

}  // namespace player_turn_steps

// The player's turn opens: the camera settles, the per-action fields reset, the partner's
// early phase script, three turn-limited effects counted down, the player's statuses and
// one of every enemy's, the battle's script countdowns, then the player's menu (or the
// partner's turn when the player cannot act). Several steps can pass in one call.
void btl_state_update_begin_player_turn(guest::Rdram rdram) {
  using namespace player_turn_steps;
  if (substate(rdram) == kSettle)
    settle(rdram);
  // The else matters: when reset_for_turn() picks the early phase, its script is first polled on
  // the next call.
  if (substate(rdram) == kEarlyPhase)
    await_early_phase(rdram);
  else if (substate(rdram) == kCameraMove)
    reset_for_turn(rdram);
  // In this pair and the two after it, a popup opened in this call is not polled until the next
  // one.
  if (substate(rdram) == kFirstEndShown)
    await_popup(rdram, kSecondCounter);
  else if (substate(rdram) == kFirstCounter)
    first_counter(rdram);
  if (substate(rdram) == kSecondCounter)
    second_counter(rdram);
  else if (substate(rdram) == kSecondEndShown)
    await_popup(rdram, kThirdCounter);
  if (substate(rdram) == kThirdCounter)
    third_counter(rdram);
  else if (substate(rdram) == kThirdEndShown)
    await_popup(rdram, kStatusStrike);
  // From here the tests follow the running order, so a turn without counters or waits can go from
  // the reset to finish() in one call. Moving a test above its predecessor would cost an extra
  // call.
  if (substate(rdram) == kStatusStrike)
    status_strike(rdram);
  if (substate(rdram) == kStatusCount)
    count_statuses(rdram);
  if (substate(rdram) == kCountdownsFired)
    fire_countdowns(rdram);
  if (substate(rdram) == kFinish)
    finish(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80242024, btl_state_update_begin_player_turn)

void btl_state_draw_begin_player_turn(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80242AC0, btl_state_draw_begin_player_turn)

}  // namespace game
