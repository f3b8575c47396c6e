#pragma once

// The attack bonus moves of six player move overlays: native script functions that raise
// one of the battle's two attack bonus counters (marking it pending and clearing the
// other), tell whether it is full and whether the last raise found it above 0, and show
// the moves' energy and shimmer effects.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The counters a raising copy works on: offsets of its own and the other counter in the
// battle record, and their pending bits in its flag word.
struct AttackBonusCounters {
  uint32_t own_counter, other_counter;
  uint32_t own_bit, other_bit;
};
struct RaiseAttackBonusCopy {
  AttackBonusCounters counters;
  int32_t increment;
  int32_t effect_variant;
  guest::addr_t prior_bonus;  // a word of the overlay's data
};
struct RaiseAttackBonusByOneCopy {
  AttackBonusCounters counters;
};
struct IsAttackBonusFullCopy {
  uint32_t counter;
};
struct GetAttackBonusRaiseKindCopy {
  guest::addr_t prior_bonus;
  int32_t base;
};
struct SpawnEnergyInOutAndShimmerCopy {
  int32_t shimmer_kind;
};

// (x, y, z: integers): effect 0x56 of the copy's variant there; the prior-bonus word :=
// whether the own counter was above 0; the own counter raised by the increment (99 at
// most), the other one 0, the own pending bit set and the other's cleared. Returns 2.
int32_t RaiseAttackBonus(guest::Rdram rdram, const RaiseAttackBonusCopy& copy, ScriptInstance script,
                         bool isInitialCall);
// As RaiseAttackBonus with increment 1 and variant 0, without a prior-bonus word.
int32_t RaiseAttackBonusByOne(guest::Rdram rdram, const RaiseAttackBonusByOneCopy& copy, ScriptInstance script,
                              bool isInitialCall);
// Local word 0 := 1 when the copy's counter is 99 or more, else 0. Returns 2.
int32_t IsAttackBonusFull(guest::Rdram rdram, const IsAttackBonusFullCopy& copy, ScriptInstance script,
                          bool isInitialCall);
// Local word 0 := the copy's base, plus 1 when its prior-bonus word is set. Returns 2.
int32_t GetAttackBonusRaiseKind(guest::Rdram rdram, const GetAttackBonusRaiseKindCopy& copy, ScriptInstance script,
                                bool isInitialCall);
// (x, y, z: integers; scale: float): the energy effect of kind 6 and the copy's radial
// shimmer at (x + 10, y + 18, z). Returns 2.
int32_t SpawnEnergyInOutAndShimmer(guest::Rdram rdram, const SpawnEnergyInOutAndShimmerCopy& copy,
                                   ScriptInstance script, bool isInitialCall);
// As SpawnEnergyInOutAndShimmer without the shimmer.
int32_t SpawnEnergyInOutEffect(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, own, other, own_bit, other_bit, increment, variant, prior) \
  {section, address, {{own, other, own_bit, other_bit}, increment, variant, prior}},
inline constexpr guest::CopyRow<RaiseAttackBonusCopy> kRaiseAttackBonusCopies[] = {
#include "copies/RaiseAttackBonus.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, own, other, own_bit, other_bit) \
  {section, address, {{own, other, own_bit, other_bit}}},
inline constexpr guest::CopyRow<RaiseAttackBonusByOneCopy> kRaiseAttackBonusByOneCopies[] = {
#include "copies/RaiseAttackBonusByOne.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<IsAttackBonusFullCopy> kIsAttackBonusFullCopies[] = {
#include "copies/IsAttackBonusFull.inc"
};
inline constexpr guest::CopyRow<GetAttackBonusRaiseKindCopy> kGetAttackBonusRaiseKindCopies[] = {
#include "copies/GetAttackBonusRaiseKind.inc"
};
inline constexpr guest::CopyRow<SpawnEnergyInOutAndShimmerCopy> kSpawnEnergyInOutAndShimmerCopies[] = {
#include "copies/SpawnEnergyInOutAndShimmer.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEnergyInOutEffectCopies[] = {
#include "copies/SpawnEnergyInOutEffect.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRaiseAttackBonusCounts[] = {
#include "copies/RaiseAttackBonus.inc"
};
inline constexpr guest::CopyCount kRaiseAttackBonusByOneCounts[] = {
#include "copies/RaiseAttackBonusByOne.inc"
};
inline constexpr guest::CopyCount kIsAttackBonusFullCounts[] = {
#include "copies/IsAttackBonusFull.inc"
};
inline constexpr guest::CopyCount kGetAttackBonusRaiseKindCounts[] = {
#include "copies/GetAttackBonusRaiseKind.inc"
};
inline constexpr guest::CopyCount kSpawnEnergyInOutAndShimmerCounts[] = {
#include "copies/SpawnEnergyInOutAndShimmer.inc"
};
inline constexpr guest::CopyCount kSpawnEnergyInOutEffectCounts[] = {
#include "copies/SpawnEnergyInOutEffect.inc"
};
#undef COPY_COUNT

}  // namespace game
