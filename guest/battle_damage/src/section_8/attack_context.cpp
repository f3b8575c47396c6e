/*
 * Turns the arguments of an attack script call into the attack context kept in the battle record,
 * and answers questions about the hit from that record. The words are read into a PartyAttack,
 * then stored together with the target of the script's owner. The outcome helpers and the status
 * scripts take no attack of their own: they read the flags and the status word back from the
 * record, so the context must be stored before they run.
 */
#include "battle_damage/attack_context.h"

#include <cstdio>

#include "battle_damage/battle_events.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"
#include "guest/arith.h"

namespace game {

namespace attack_context {

constexpr uint32_t kNoDamageFlag = 0x800;
// The battle flags that follow the hit mode's bits of the same value.
constexpr uint32_t kModeFlags[] = {hit_flag::kMarked40, hit_flag::kMarked200, hit_flag::kMarked80, kNoDamageFlag};
constexpr uint8_t kChanceNone = 0xFF;
constexpr int32_t kStatusScriptPriority = 10;

// First and last are copied as given, so both can be set at once. A bit absent from the mode is
// cleared, which keeps a mark of the previous attack from leaking into this one; unrelated bits of
// flags1 survive.
void apply_mode(BattleRecord battle, uint32_t mode) {
  uint32_t flags = battle.flags1() & ~(hit_flag::kFirst | hit_flag::kLast);
  flags |= mode & (hit_flag::kFirst | hit_flag::kLast);
  for (const uint32_t bit : kModeFlags)
    flags = (mode & bit) != 0 ? flags | bit : flags & ~bit;
  battle.flags1() = flags;
}

}  // namespace attack_context

// Each read advances through the script's arguments, so the order here is the argument order. One
// shape has an extra status word before the power, the other a bonus after it; a wrong shape would
// shift the fields that follow.
PartyAttack read_party_attack(ScriptInstance script, AttackArgs shape) {
  ScriptArgs args(script);
  PartyAttack attack{args.next_var(), 0, 0, 0, 0, 0, 0};
  attack.elements = static_cast<uint32_t>(args.next_raw());
  attack.suppression = static_cast<uint32_t>(args.next_raw());
  attack.status = static_cast<uint32_t>(args.next_raw());
  if (shape == AttackArgs::kWithStatus)
    attack.status |= static_cast<uint32_t>(args.next_int());
  attack.power = args.next_int();
  if (shape == AttackArgs::kWithBonus)
    attack.bonus = args.next_int();
  attack.hit_mode = static_cast<uint32_t>(args.next_raw());
  return attack;
}

void set_party_attack_context(guest::Rdram rdram, ScriptInstance script, const PartyAttack& attack) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor owner = call::actor_from_id(rdram, script.ownerActorId());
  battle.attack_flags() = static_cast<int32_t>(attack.elements);
  battle.attack_flags2() = attack.suppression;
  battle.attack_status_flags() = attack.status;
  battle.attack_power() = static_cast<int16_t>(attack.power);
  battle.damage_bonus() = static_cast<int8_t>(attack.bonus);
  attack_context::apply_mode(battle, attack.hit_mode);
  battle.chosen_target() = static_cast<uint16_t>(owner.target_actor());
  battle.chosen_target_part() = static_cast<uint8_t>(owner.target_part());
  // The base chance is whatever the record already holds; 0xFF there stands for no chance and
  // becomes 0.
  const uint8_t chance = battle.attack_status_base_chance();
  battle.attack_status_chance() = chance == attack_context::kChanceNone ? 0 : chance;
  // The turns are bits 8 to 11 of the status word stored above, so 0x300 gives 3 and the range is
  // 0 to 15.
  battle.attack_status_turns() = static_cast<int8_t>((battle.attack_status_flags() >> 8) & 0xF);
}

int32_t hit_outcome(guest::Rdram rdram) {
  return (battle_record(rdram).flags1() & hit_flag::kMarked) != 0 ? attack_outcome::kHitMarked : attack_outcome::kHit;
}

int32_t marked_outcome(guest::Rdram rdram, int32_t outcome) {
  if ((battle_record(rdram).flags1() & hit_flag::kMarked) == 0)
    return outcome;
  if (outcome == attack_outcome::kHit)
    return attack_outcome::kHitMarked;
  // Just the plain hit and the no-damage result have marked forms; other outcomes pass through.
  if (outcome == attack_outcome::kNoDamage)
    return attack_outcome::kNoDamageMarked;
  return outcome;
}

int32_t remap_hit_codes(int32_t event, int32_t hit, int32_t death) {
  using namespace battle_event;
  if (event == kHit || event == kHitLast || event == kZeroDamage || event == kZeroDamageLast)
    return hit;
  return event == kDeath ? death : event;
}

void start_status_scripts(guest::Rdram rdram, BattleActor target, float x, float y, float z, int32_t own_sound) {
  const uint32_t status = battle_record(rdram).attack_status_flags();
  for (const StatusScript& row : kStatusScripts) {
    if ((status & row.bit) == 0)
      continue;
    const ScriptInstance script = call::launch_script(rdram, row.script, attack_context::kStatusScriptPriority, 0);
    // The script locals hold whole numbers, so 12.9 becomes 12, while the sound below gets the
    // exact point.
    script.localWords(0) = guest::trunc_w(x);
    script.localWords(1) = guest::trunc_w(y);
    script.localWords(2) = guest::trunc_w(z);
    if (row.given_target)
      script.localWords(3) = static_cast<int32_t>(target.address());
    call::sound_play_positional(rdram, row.bit == kStatusScriptWithOwnSound ? own_sound : row.sound, 0, x, y, z);
  }
}

void report_missing_part(BattleActor target, int32_t index) {
  std::fprintf(stderr, "[WARN] the attack's target 0x%X has no part %d: it misses\n",
               static_cast<unsigned>(static_cast<uint16_t>(target.id())), index);
}

}  // namespace game
