// The script functions of the party's attacks without an attacker: the attack context from
// the script, the target from the script's own actor, and the outcome stored.

#include "battle_damage/battle_events.h"
#include "battle_damage/party_attacks.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace party_attack_natives {

enum class Status { kRaw, kRawWithExtra, kResolved };
enum class Run { kProbe, kHit };

int32_t run(guest::Rdram rdram, ScriptInstance script, Status status, Run which) {
  ScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  const ScriptVar out = args.next_var();
  battle.attack_flags() = args.next_raw();
  battle.attack_flags2() = 0;
  if (status == Status::kResolved) {
    battle.attack_status_flags() = static_cast<uint32_t>(args.next_int());
  } else {
    battle.attack_status_flags() = static_cast<uint32_t>(args.next_raw());
    if (status == Status::kRawWithExtra)
      battle.attack_status_flags() |= static_cast<uint32_t>(args.next_int());
  }
  battle.attack_power() = static_cast<int16_t>(args.next_int());
  apply_hit_mode(rdram, static_cast<uint32_t>(args.next_raw()), true);
  aim_attack_at_actor_target(rdram, call::actor_from_id(rdram, script.ownerActorId()));
  const int32_t outcome = which == Run::kProbe ? call::test_party_attack(rdram) : call::resolve_party_attack(rdram);
  if (outcome < 0)
    return kScriptEnded;
  out.set_int(outcome);
  if (which == Run::kProbe)
    return kScriptDoneGoOn;
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptEnded;
}

}  // namespace party_attack_natives

// (out outcome, attack flags, status word, attack power, hit mode)
int32_t PartyProbeTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace party_attack_natives;
  return run(rdram, script, Status::kRaw, Run::kProbe);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80252D40, PartyProbeTarget)

// (out outcome, attack flags, status word, attack power, hit mode)
int32_t PartyHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace party_attack_natives;
  return run(rdram, script, Status::kRaw, Run::kHit);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80252728, PartyHitTarget)

// (out outcome, attack flags, status word, extra status bits, attack power, hit mode)
int32_t PartyHitTargetWithStatus(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace party_attack_natives;
  return run(rdram, script, Status::kRawWithExtra, Run::kHit);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80252924, PartyHitTargetWithStatus)

// (out outcome, attack flags, status word resolved, attack power, hit mode)
int32_t PartyHitTargetResolvedStatus(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace party_attack_natives;
  return run(rdram, script, Status::kResolved, Run::kHit);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80252B3C, PartyHitTargetResolvedStatus)

}  // namespace game
