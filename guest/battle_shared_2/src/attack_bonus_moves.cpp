// The attack bonus moves' functions, one shared source of the six move overlays that
// carry them.

#include "battle_shared_2/attack_bonus_moves.h"

#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int8_t kAttackBonusMost = 99;
constexpr int8_t kAttackBonusTooMany = 100;
constexpr float kAttackBonusEffectScale = 1.0f;
constexpr int32_t kAttackBonusEffectFrames = 60;
constexpr int32_t kEnergyKind = 6, kEnergyFrames = 45, kShimmerFrames = 30;
constexpr int32_t kEnergyOffsetX = 10, kEnergyOffsetY = 18;

// A counter of the battle record, at the copy's offset.
guest::Field<int8_t> bonus_counter(guest::Rdram rdram, uint32_t offset) {
  return guest::Field<int8_t>(rdram, battle_record(rdram).address() + offset);
}

// Steps 1 to 2 of a raise: the effect at the script's point.
void spawn_bonus_effect(guest::Rdram rdram, ScriptInstance script, int32_t variant) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  effects::spawn_effect_56(rdram, variant, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                           kAttackBonusEffectScale, kAttackBonusEffectFrames);
}

// The counter raised (its byte read unsigned, 99 at most read signed), the other one
// cleared, the own pending bit set and the other's cleared.
void raise_counter(guest::Rdram rdram, const AttackBonusCounters& counters, int32_t increment) {
  const guest::Field<int8_t> own = bonus_counter(rdram, counters.own_counter);
  own = static_cast<int8_t>(static_cast<uint8_t>(own.get()) + increment);
  if (own.get() >= kAttackBonusTooMany)
    own = kAttackBonusMost;
  bonus_counter(rdram, counters.other_counter) = 0;
  const BattleRecord battle = battle_record(rdram);
  battle.flags1() = (battle.flags1() | counters.own_bit) & ~counters.other_bit;
}

// The energy effect (and the shimmer of `shimmer_kind` where there is one) at the point.
void spawn_energy(guest::Rdram rdram, ScriptInstance script, const int32_t* shimmer_kind) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const float scale = args.next_float();
  const float px = static_cast<float>(x + kEnergyOffsetX), py = static_cast<float>(y + kEnergyOffsetY),
              pz = static_cast<float>(z);
  effects::spawn_energy_in_out(rdram, kEnergyKind, px, py, pz, scale, kEnergyFrames);
  if (shimmer_kind != nullptr)
    effects::spawn_radial_shimmer(rdram, *shimmer_kind, px, py, pz, scale, kShimmerFrames);
}

}  // namespace

int32_t RaiseAttackBonus(guest::Rdram rdram, const RaiseAttackBonusCopy& copy, ScriptInstance script, bool) {
  spawn_bonus_effect(rdram, script, copy.effect_variant);
  const guest::Field<int32_t> prior(rdram, copy.prior_bonus);
  prior = 0;
  if (bonus_counter(rdram, copy.counters.own_counter).get() > 0)
    prior = 1;
  raise_counter(rdram, copy.counters, copy.increment);
  return kScriptDoneGoOn;
}

int32_t RaiseAttackBonusByOne(guest::Rdram rdram, const RaiseAttackBonusByOneCopy& copy, ScriptInstance script, bool) {
  spawn_bonus_effect(rdram, script, 0);
  raise_counter(rdram, copy.counters, 1);
  return kScriptDoneGoOn;
}

int32_t IsAttackBonusFull(guest::Rdram rdram, const IsAttackBonusFullCopy& copy, ScriptInstance script, bool) {
  script.localWords(0) = 0;
  if (bonus_counter(rdram, copy.counter).get() >= kAttackBonusMost)
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}

int32_t GetAttackBonusRaiseKind(guest::Rdram rdram, const GetAttackBonusRaiseKindCopy& copy, ScriptInstance script,
                                bool) {
  script.localWords(0) = guest::load<int32_t>(rdram, copy.prior_bonus) != 0 ? copy.base + 1 : copy.base;
  return kScriptDoneGoOn;
}

int32_t SpawnEnergyInOutAndShimmer(guest::Rdram rdram, const SpawnEnergyInOutAndShimmerCopy& copy,
                                   ScriptInstance script, bool) {
  spawn_energy(rdram, script, &copy.shimmer_kind);
  return kScriptDoneGoOn;
}

int32_t SpawnEnergyInOutEffect(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  spawn_energy(rdram, script, nullptr);
  return kScriptDoneGoOn;
}

}  // namespace game
