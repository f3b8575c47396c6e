#include "battle_script_api/bring_in_enemy.h"

#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace bring_in_enemy {

enum Scratch { kPhase = 0, kActor = 1, kPlacement = 2 };
constexpr int16_t kDropped = -1;
constexpr int32_t kAheadKey = 1000;

constexpr int32_t slot_of(int16_t entry) { return entry & actor_id::kSlotMask; }

// Removes the dropped entries of [from, n), keeping the order of the others; returns the
// new count.
int32_t compact(BattleRecord battle, int32_t from, int32_t n) {
  int32_t kept = from;
  for (int32_t i = from; i < n; ++i) {
    const int16_t entry = battle.turn_order(i);
    if (entry != kDropped)
      battle.turn_order(kept++) = entry;
  }
  return kept;
}

// During a cycle of enemy turns (the cursor past 0). A full list first loses its dropped
// entries: those still to come, then those already passed (the cursor following them,
// and never below the entry it has just passed), so that the live entries keep their
// order. A list still full takes the newcomer only ahead, into a dropped entry just
// passed; otherwise it is left as it is.
void insert_in_cycle(BattleRecord battle, BattleActor actor, bool ahead) {
  int32_t n = battle.turn_count();
  int32_t cursor = battle.turn_cursor();
  for (int32_t i = 0; i < n; ++i) {
    const int16_t entry = battle.turn_order(i);
    if (entry != kDropped && battle.enemy_actors(slot_of(entry)) == actor.address())
      battle.turn_order(i) = kDropped;
  }
  if (n >= BattleRecord::kEnemySlots)
    n = compact(battle, std::min(cursor, n), n);
  if (n >= BattleRecord::kEnemySlots && cursor > 1) {
    const int32_t passed = compact(battle, 0, cursor - 1);
    const int32_t removed = cursor - 1 - passed;
    for (int32_t i = cursor - 1; i < n; ++i)
      battle.turn_order(i - removed) = battle.turn_order(i);
    n -= removed;
    cursor -= removed;
  }
  if (n >= BattleRecord::kEnemySlots) {
    // Ahead of the cursor, a dropped entry just passed takes the newcomer in its place.
    if (ahead && battle.turn_order(cursor - 1) == kDropped)
      battle.turn_order(cursor - 1) = actor.id();
    battle.turn_count() = static_cast<int8_t>(n);
    battle.turn_cursor() = static_cast<int8_t>(cursor);
    return;
  }
  if (!ahead) {
    battle.turn_order(n) = actor.id();
  } else {
    for (int32_t i = n - 1; i >= cursor - 1; --i)
      battle.turn_order(i + 1) = battle.turn_order(i);
    battle.turn_order(cursor - 1) = actor.id();
    ++cursor;
  }
  battle.turn_count() = static_cast<int8_t>(n + 1);
  battle.turn_cursor() = static_cast<int8_t>(cursor);
}

// With no cycle under way: every enemy in slot order, then sorted by turn priority,
// highest first, the new enemy raised or lowered by 1000. Equal keys keep their places.
void rebuild(guest::Rdram rdram, BattleRecord battle, BattleActor actor, bool ahead) {
  int32_t n = 0;
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (battle.enemy_actors(slot) != 0)
      battle.turn_order(n++) = static_cast<int16_t>(actor_id::enemy(slot));
  battle.turn_count() = static_cast<int8_t>(n);
  const auto key = [&](int32_t i) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot_of(battle.turn_order(i))));
    int32_t k = enemy.turn_priority();
    if (enemy.address() == actor.address())
      k += ahead ? kAheadKey : -kAheadKey;
    return k;
  };
  for (int32_t i = 0; i < n - 1; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (key(i) < key(j)) {
        const int16_t t = battle.turn_order(i);
        battle.turn_order(i) = battle.turn_order(j).get();
        battle.turn_order(j) = t;
      }
    }
  }
}

}  // namespace bring_in_enemy

int32_t BringInEnemy(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace bring_in_enemy;
  if (isInitialCall)
    script.scratch(kPhase) = 0;
  switch (script.scratch(kPhase)) {
    case 0: {
      ScriptArgs args(script);
      const auto entry = static_cast<guest::addr_t>(args.next_int());
      const BattleActor actor = call::spawn_enemy_actor(rdram, FormationEntry(rdram, entry));
      script.scratch(kActor) = actor.address();
      script.scratch(kPlacement) = static_cast<uint32_t>(args.next_int());
      // No enemy made: nothing to wait for or to place, and local word 0 stays as it was.
      if (!actor)
        return kScriptDoneGoOn;
      script.scratch(kPhase) = 1;
      return kScriptBlocked;
    }
    case 1: {
      const BattleActor actor(rdram, script.scratch(kActor));
      if (call::is_script_id_live(rdram, actor.script_id(BattleActor::kTurnSlot)) == 1)
        return kScriptBlocked;
      const BattleRecord battle = battle_record(rdram);
      const bool ahead = script.scratch(kPlacement) == 0;
      if (battle.turn_cursor() != 0)
        insert_in_cycle(battle, actor, ahead);
      else
        rebuild(rdram, battle, actor, ahead);
      script.localWords(0) = actor.id();
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DB64, BringInEnemy)

}  // namespace game
