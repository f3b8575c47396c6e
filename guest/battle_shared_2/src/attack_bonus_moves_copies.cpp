// The copies of the attack bonus moves' functions, in the six move overlays.

#include "battle_shared_2/attack_bonus_moves.h"

namespace game {

// Each table is named twice: beside its counts, then beside the shared function whose body serves
// the whole family. Both lines have to name the same table, and the function has to take that
// table's entry type as its copy argument.
GUEST_COPY_COUNTS(kRaiseAttackBonusCopies, kRaiseAttackBonusCounts);
GUEST_COPY_FAMILY(kRaiseAttackBonusCopies, RaiseAttackBonus)
GUEST_COPY_COUNTS(kRaiseAttackBonusByOneCopies, kRaiseAttackBonusByOneCounts);
GUEST_COPY_FAMILY(kRaiseAttackBonusByOneCopies, RaiseAttackBonusByOne)
GUEST_COPY_COUNTS(kIsAttackBonusFullCopies, kIsAttackBonusFullCounts);
GUEST_COPY_FAMILY(kIsAttackBonusFullCopies, IsAttackBonusFull)
GUEST_COPY_COUNTS(kGetAttackBonusRaiseKindCopies, kGetAttackBonusRaiseKindCounts);
GUEST_COPY_FAMILY(kGetAttackBonusRaiseKindCopies, GetAttackBonusRaiseKind)
GUEST_COPY_COUNTS(kSpawnEnergyInOutAndShimmerCopies, kSpawnEnergyInOutAndShimmerCounts);
GUEST_COPY_FAMILY(kSpawnEnergyInOutAndShimmerCopies, SpawnEnergyInOutAndShimmer)
GUEST_COPY_COUNTS(kSpawnEnergyInOutEffectCopies, kSpawnEnergyInOutEffectCounts);
// This function takes guest::NoCopyValues, so its copies differ in no value, unlike the shimmer
// family above, whose entries carry a shimmer_kind.
GUEST_COPY_FAMILY(kSpawnEnergyInOutEffectCopies, SpawnEnergyInOutEffect)

}  // namespace game
