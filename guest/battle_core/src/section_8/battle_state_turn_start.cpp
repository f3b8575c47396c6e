/*
 * Opens a battle turn in steps kept in the battle sub-state: one update does the set-up and
 * launches scripts, and later updates poll those scripts until none runs and the player's turn can
 * begin. The enemy order is built as a list of actor ids in the battle record, with a cursor set
 * to its start. The turn bonus lives partly in the player's stats (kind, uses, countdown) and
 * partly in the battle record (the armed kind), so a countdown begun by one roll goes on in the
 * next. The turn-start roll and the opening-strike roll share this data.
 */
#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/target_lists.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"

namespace game {
namespace turn_start_steps {

using namespace battle_state_steps;

// The turn bonus in the player data: its kind, the uses left and the countdown in turns.
struct TurnBonus {
  // The accessors give fields in guest memory, not copies, so assigning through a const TurnBonus
  // still writes the player's record.
  PlayerStatsRecord stats;
  guest::Field<int8_t> kind() const { return guest::Field<int8_t>(stats.rdram(), stats.battle_bytes(1).address()); }
  guest::Field<int8_t> uses() const { return stats.coinless_victories(); }
  guest::Field<int16_t> countdown() const { return stats.coinless_victory_word(); }
};

// Kinds 3 and 4 stay armed until a state consumes them; kind 4 triples the coins.
constexpr int8_t kBonusThird = 3, kBonusCoins = 4;
constexpr uint32_t kEncounterBonusOdds = 0x40000;  // of the current enemy's flags

// Nothing rolls in special mode, while kind 3 or 4 waits armed, or without uses.
bool bonus_rolls(guest::Rdram rdram, const TurnBonus& bonus) {
  // The armed kind comes from the battle record. The kind in the player data may only have been
  // drawn and still be counting down.
  const int8_t armed = battle_record(rdram).turn_bonus_kind();
  return !special_mode(rdram) && armed != kBonusThird && armed != kBonusCoins && bonus.uses() > 0;
}

int8_t choose_bonus_kind(guest::Rdram rdram) {
  const int32_t r = call::random_number(rdram, 100);
  const EnemyRecord enemy = encounter_status(rdram).current_enemy_record();
  // With the flag set, kind 4 can't come up: r = 90 gives kind 2 and r = 91 gives kind 3. Without
  // it, or with no current enemy, 60 gives 2, 80 gives 3 and 81 gives 4. The null test must come
  // before the flags are read.
  if (enemy && (enemy.flags() & kEncounterBonusOdds) != 0)
    return r <= 45 ? 1 : r <= 90 ? 2 : 3;
  return r <= 30 ? 1 : r <= 60 ? 2 : r <= 80 ? 3 : 4;
}

// Takes one turn off the countdown or, at 1 or less, arms the stored kind and spends one use. A
// countdown freshly set to 6 drops to 5 in the same call of btl_roll_turn_bonus, reaches 1 on the
// fifth call and arms on the sixth.
void arm_bonus(guest::Rdram rdram, const TurnBonus& bonus) {
  if (bonus.countdown() >= 2) {
    bonus.countdown() = static_cast<int16_t>(bonus.countdown() - 1);
    return;
  }
  // Zero makes the next roll draw a new kind; a leftover 1 would make it arm the old kind again.
  bonus.countdown() = 0;
  battle_record(rdram).turn_bonus_kind() = bonus.kind();
  bonus.uses() = static_cast<int8_t>(bonus.uses() - 1);
}

constexpr uint32_t kFlags2TurnCleared = 0x1E, kFlags2TurnCleared2 = 0x1000000;
constexpr uint32_t kRoomEffectTurns = 0x4000000;  // `flags1`: set every turn while +0x8B is non-zero
constexpr uint32_t kOrderByHomeX = 0x8000000;     // `flags1`
constexpr uint32_t kKeepEffectF = 0x10000000, kKeepEffectE = 0x20000000;  // `flags1`
constexpr uint32_t kLowHpBoost = 0x8000000;                               // `flags2`
constexpr uint8_t kLowHpLast = 1, kLowHpDanger = 2;                       // `danger_marks`
constexpr int32_t kAbilityLastStand = 20, kAbilityDanger = 30;
constexpr uint8_t kEnemiesOnlyEvent = 3, kRunEveryTurn = 4;  // of the game status's +0x74
constexpr uint8_t kTurnStartEvent = 32;
constexpr int8_t kTurnStartCue = 10;
constexpr int32_t kStateRunAway = 24, kStatePlayerTurn = 7;
enum BeginTurnStep : int32_t { kSetUp = 0, kAwaitPhaseScripts = 5, kAwaitEventScripts = 10 };

// Whether actor `a` goes after actor `b` in the enemies' turn order.
bool goes_after(guest::Rdram rdram, BattleActor a, BattleActor b, bool by_home_x) {
  // True means the pair stands in the wrong order. By home x the smaller value goes first; by
  // priority the larger one does, so priority 5 goes after 9. Equal values give false and cause no
  // swap.
  if (by_home_x && (battle_record(rdram).flags1() & kOrderByHomeX))
    return a.home().x() > b.home().x();
  return a.turn_priority() < b.turn_priority();
}

}  // namespace turn_start_steps

// Collects the ids of the filled enemy slots, then sorts them in place by comparing each entry
// with those behind it. Equal entries aren't swapped with each other, yet they can change places:
// priorities 3, 3, 5 become 5, 3, 3 with the first 3 now last.
void battle_state_steps::build_turn_order(guest::Rdram rdram, bool by_home_x) {
  using namespace turn_start_steps;
  BattleRecord battle = battle_record(rdram);
  int32_t count = 0;
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (battle.enemy_actors(slot) != 0)
      battle.turn_order(count++) = static_cast<int16_t>(actor_id::enemy(slot));
  battle.turn_count() = static_cast<int8_t>(count);
  // Looks the actor up in the list on each call, so after a swap the next comparison sees the new
  // entry at i. The mask turns an actor id back into a slot number.
  const auto actor_of = [&](int32_t i) { return enemy_actor(rdram, battle.turn_order(i) & actor_id::kSlotMask); };
  for (int32_t i = 0; i < count - 1; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      if (!goes_after(rdram, actor_of(i), actor_of(j), by_home_x))
        continue;
      const int16_t kept = battle.turn_order(i);
      battle.turn_order(i) = battle.turn_order(j);
      battle.turn_order(j) = kept;
    }
  }
  battle.turn_cursor() = 0;
}

namespace turn_start_steps {

void mark_ally_for_turn(BattleActor ally) {
  ally.flags() |= BattleActor::kStatusShown | BattleActor::kStatusAnims;
  ally.status_display_delay() = 0;
}

// Each path out of here enters another state or moves the sub-state on; staying in sub-state 0
// would repeat the set-up and roll the bonus again on the next update.
void set_up_turn(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  battle.bonus_shown_a() = 0;
  battle.bonus_shown_b() = 0;
  battle.flags2() &= ~kFlags2TurnCleared;
  battle.flags2() &= ~kFlags2TurnCleared2;
  mark_ally_for_turn(player_actor(rdram));
  if (const BattleActor partner = partner_actor(rdram))
    mark_ally_for_turn(partner);
  if (battle.room_set_byte() != 0)
    battle.flags1() |= kRoomEffectTurns;
  build_turn_order(rdram, true);
  call::btl_roll_turn_bonus(rdram);
  apply_low_hp_abilities(rdram);
  if (!(battle.flags1() & kKeepEffectE))
    battle.player_effect_e_turns() = 0;
  if (!(battle.flags1() & kKeepEffectF))
    battle.player_effect_f_turns() = 0;

  const uint8_t mode = game_status(rdram).saved_flag_74();
  // This exit comes after the resets, the order and the bonus roll but before a script is
  // launched, so it needs no waiting sub-state.
  if (mode == kRunEveryTurn) {
    call::btl_enter_state(rdram, kStateRunAway);
    return;
  }
  if (mode == kEnemiesOnlyEvent) {
    for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
      BattleActor enemy = enemy_actor(rdram, slot);
      if (!enemy)
        continue;
      // An enemy without an event script has nothing to launch, and its last event stays as it
      // was.
      const guest::addr_t source = enemy.script_source(BattleActor::kEventSlot);
      if (source == 0)
        continue;
      launch_actor_script(rdram, enemy, BattleActor::kEventSlot, source, actor_id::enemy(slot));
      enemy.last_event() = kTurnStartEvent;
    }
    // Polling starts with the next update, since the caller's switch has already chosen its case.
    data::battle_substate(rdram) = kAwaitEventScripts;
    return;
  }
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (const BattleActor enemy = enemy_actor(rdram, slot))
      launch_phase_script(rdram, enemy, actor_id::enemy(slot), kTurnStartCue);
  if (const BattleActor partner = partner_actor(rdram))
    launch_phase_script(rdram, partner, actor_id::kPartner, kTurnStartCue);
  data::battle_substate(rdram) = kAwaitPhaseScripts;
}

// Polls without blocking: one running script ends this update, and the next one asks again. The
// partner is checked only for phase scripts, as set_up_turn starts no event script for it.
void await_scripts(guest::Rdram rdram, int32_t slot, bool with_partner) {
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (sourced_script_runs(rdram, enemy_actor(rdram, i), slot))
      return;
  if (with_partner && sourced_script_runs(rdram, partner_actor(rdram), slot))
    return;
  if (call::btl_finish_if_enemies_gone(rdram) == 0)
    call::btl_enter_state(rdram, kStatePlayerTurn);
}

}  // namespace turn_start_steps

void battle_state_steps::apply_low_hp_abilities(guest::Rdram rdram) {
  using namespace turn_start_steps;
  BattleRecord battle = battle_record(rdram);
  // Boost and marks are cleared first, so they follow the HP and abilities of the moment; in
  // special mode they stay off.
  battle.flags2() &= ~kLowHpBoost;
  battle.danger_marks() = 0;
  if (special_mode(rdram))
    return;
  const int8_t hp = player_stats(rdram).hp();
  if (hp < 2 && call::is_ability_active(rdram, kAbilityLastStand) != 0) {
    battle.flags2() |= kLowHpBoost;
    battle.danger_marks() |= kLowHpLast;
  }
  // The first mark shuts out the second: at 1 HP with both abilities only kLowHpLast is set. With
  // ability 30 alone, 1 HP and 5 HP both give kLowHpDanger, and 6 HP gives nothing.
  if (hp < 6 && call::is_ability_active(rdram, kAbilityDanger) != 0 && !(battle.danger_marks() & kLowHpLast)) {
    battle.flags2() |= kLowHpBoost;
    battle.danger_marks() |= kLowHpDanger;
  }
}

void btl_roll_turn_bonus(guest::Rdram rdram) {
  using namespace turn_start_steps;
  const TurnBonus bonus{player_stats(rdram)};
  if (!bonus_rolls(rdram, bonus))
    return;
  // A countdown of 0 or less means no kind is waiting, so one is drawn together with its delay.
  // The arm_bonus call below takes the first turn off that fresh delay at once.
  if (bonus.countdown() <= 0) {
    bonus.kind() = choose_bonus_kind(rdram);
    bonus.countdown() = static_cast<int16_t>(call::random_number(rdram, 10) + 6);
  }
  arm_bonus(rdram, bonus);
}
GUEST_FUNCTION(kBattleSection, 0x80240E60, btl_roll_turn_bonus)

void btl_roll_opening_strike_bonus(guest::Rdram rdram) {
  using namespace turn_start_steps;
  const TurnBonus bonus{player_stats(rdram)};
  if (!bonus_rolls(rdram, bonus))
    return;
  if (bonus.countdown() <= 0) {
    bonus.kind() = choose_bonus_kind(rdram);
    const int32_t countdown =
        bonus.kind() == kBonusCoins ? call::random_number(rdram, 8) + 5 : call::random_number(rdram, 5) + 5;
    bonus.countdown() = static_cast<int16_t>(countdown);
  }
  // Kinds 1 and 2 aren't counted down here. One drawn by this roll stays stored with its
  // countdown, and btl_roll_turn_bonus goes on from there.
  if (bonus.kind() == kBonusThird || bonus.kind() == kBonusCoins)
    arm_bonus(rdram, bonus);
}
GUEST_FUNCTION(kBattleSection, 0x80240FDC, btl_roll_opening_strike_bonus)

// A turn opens: the per-turn resets, the enemies' order, the turn bonus, the low-HP
// abilities, and every enemy's and the partner's phase script (or, in one mode of the game
// status, the enemies' event scripts) before the player's turn.
void btl_state_update_begin_turn(guest::Rdram rdram) {
  using namespace turn_start_steps;
  switch (data::battle_substate(rdram)) {
    case kSetUp:
      set_up_turn(rdram);
      return;
    case kAwaitPhaseScripts:
      await_scripts(rdram, BattleActor::kPhaseSlot, true);
      return;
    case kAwaitEventScripts:
      await_scripts(rdram, BattleActor::kEventSlot, false);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80241B14, btl_state_update_begin_turn)

void btl_state_draw_begin_turn(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8024201C, btl_state_draw_begin_turn)

}  // namespace game
