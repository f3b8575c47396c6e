// The script functions of an enemy's attack: they write the attack context into the
// battle record, run the test or the damage routine with the attacker and store the
// outcome; an attack that ended in a counter or a recoil stores nothing and ends the script.

#include "battle_damage/battle_events.h"
#include "battle_damage/enemy_attacks.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_damage.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace enemy_attack_natives {

enum class Run { kProbe, kHit };

int32_t finish(guest::Rdram rdram, ScriptInstance script, ScriptVar out, BattleActor attacker, Run run) {
  aim_attack_at_actor_target(rdram, attacker);
  const int32_t outcome =
      run == Run::kProbe ? call::test_enemy_attack(rdram, attacker) : call::resolve_enemy_attack(rdram, attacker);
  if (outcome < 0)
    return kScriptEnded;
  out.set_int(outcome);
  if (run == Run::kProbe)
    return kScriptDoneGoOn;
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptEnded;
}

}  // namespace enemy_attack_natives

// (attacker, out outcome, attack flags, status word, attack power, hit mode)
int32_t EnemyProbeTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  const BattleActor attacker = args.next_actor();
  const ScriptVar out = args.next_var();
  battle.attack_flags() = args.next_raw();
  battle.attack_flags2() = 0;
  battle.attack_status_flags() = static_cast<uint32_t>(args.next_raw());
  battle.attack_power() = static_cast<int16_t>(args.next_int());
  apply_hit_mode(rdram, static_cast<uint32_t>(args.next_raw()), false);
  return enemy_attack_natives::finish(rdram, script, out, attacker, enemy_attack_natives::Run::kProbe);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CFB8, EnemyProbeTarget)

// (attacker, out outcome, attack flags, second attack flags, status word, attack power, hit mode)
int32_t EnemyHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  const BattleActor attacker = args.next_actor();
  const ScriptVar out = args.next_var();
  battle.attack_flags() = args.next_raw();
  battle.attack_flags2() = static_cast<uint32_t>(args.next_raw());
  battle.attack_status_flags() = static_cast<uint32_t>(args.next_raw());
  battle.attack_power() = static_cast<int16_t>(args.next_int());
  apply_hit_mode(rdram, static_cast<uint32_t>(args.next_raw()), false);
  return enemy_attack_natives::finish(rdram, script, out, attacker, enemy_attack_natives::Run::kHit);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CCB4, EnemyHitTarget)

// (attacker, out outcome): the attack context and the battle flags as they are.
int32_t EnemyHitTargetAgain(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor attacker = args.next_actor();
  const ScriptVar out = args.next_var();
  return enemy_attack_natives::finish(rdram, script, out, attacker, enemy_attack_natives::Run::kHit);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CED4, EnemyHitTargetAgain)

}  // namespace game
