// The move set-up queries, one shared source of the player's move overlays.

#include "battle_shared_2/move_set_up_queries.h"

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "guest/arith.h"
#include "player_data/abilities.h"

namespace game {

namespace {

// 15 units of time for each 100 units of distance, before the limits below are applied.
constexpr float kTimePerDistance = 15.0f, kDistanceUnit = 100.0f;
constexpr int32_t kLongestTime = 20;
constexpr int32_t kShortestTimeWithCommands = 6, kShortestTimeWithout = 12;

constexpr int32_t kCommandsOffAbility = 21;  // the mode reads as off, with a longer companion
constexpr int32_t kCompanion = 15, kCompanionWithAbility = 40;
constexpr int32_t kAutoCommandAbility = 22;
constexpr uint32_t kAutoCommands = 0x1000;  // in the battle's flag word
constexpr int32_t kChanceAbility = 0;
constexpr int32_t kChanceBonus = 7;
constexpr int32_t kRollHit = 99;

}  // namespace

// The time follows the straight line from the player's position to its motion goal, so the goal
// has to be set before this runs. Distance 200 gives 30, cut to 20. Distance 50 gives 7, which
// stays 7 with a nonzero action command mode and is raised to 12 with mode 0.
int32_t SetMoveTimeFromDistance(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  const Vec3f from = player.position(), to = player.motion().goal();
  const float distance = call::spatial_distance(rdram, from.x(), from.y(), from.z(), to.x(), to.y(), to.z());
  int32_t time = guest::trunc_w(distance * kTimePerDistance / kDistanceUnit);
  if (time > kLongestTime)
    time = kLongestTime;
  const int32_t shortest = battle.action_command_mode() != 0 ? kShortestTimeWithCommands : kShortestTimeWithout;
  if (time < shortest)
    time = shortest;
  script.localWords(0) = time;
  return kScriptDoneGoOn;
}

// Word 0 gets the mode and word 1 its companion value, 15. An active ability 21 replaces both,
// with 0 and 40, but only in the script's words: the battle record keeps its mode.
int32_t GetActionCommandMode(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(1) = kCompanion;
  script.localWords(0) = battle_record(rdram).action_command_mode().get();
  if (call::is_ability_active(rdram, kCommandsOffAbility) != 0) {
    script.localWords(0) = 0;
    script.localWords(1) = kCompanionWithAbility;
  }
  return kScriptDoneGoOn;
}

// Either source is enough: the ability or the battle flag sets word 0 to 1, and with both it is
// still 1. Word 0 is also the result word of the other queries here, so a script has to use it
// before calling the next one.
int32_t CheckActionCommandAutoSuccess(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(0) = 0;
  if (call::is_ability_active(rdram, kAutoCommandAbility) != 0)
    script.localWords(0) = 1;
  if ((battle_record(rdram).flags1() & kAutoCommands) != 0)
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}

// Leaves 99 in word 0 for a hit and 0 for a miss. The hit is written first and only a failed roll
// clears it.
int32_t RollChanceAgainstTarget(guest::Rdram rdram, const ChanceRollCopy& copy, ScriptInstance script, bool) {
  const BattleActor own = call::actor_from_id(rdram, script.ownerActorId());
  const BattleActor target = call::actor_from_id(rdram, own.target_actor());
  script.localWords(0) = kRollHit;
  int32_t percent = target.blueprint().repeat_chance();
  if (call::is_ability_active(rdram, kChanceAbility) != 0)
    percent += kChanceBonus;
  // The word keeps every scaling until the overlay is loaded again.
  const guest::Field<int32_t> chance(rdram, copy.move_chance);
  // The product is formed unsigned, so an overflow wraps instead of being undefined, then made
  // signed again for the division, which drops the remainder. A chance of 80 against 50 percent
  // becomes 40; with the ability's 7 added it is 80 * 57 / 100 = 45.
  chance = static_cast<int32_t>(static_cast<uint32_t>(chance.get()) * static_cast<uint32_t>(percent)) / 100;
  // The roll has to exceed the chance to miss, so an equal roll is a hit.
  if (chance.get() < call::random_number(rdram, 100))
    script.localWords(0) = 0;
  return kScriptDoneGoOn;
}

}  // namespace game
