// The copies of the fixed effects of battle areas 189 and 190.

#include "battle_shared_2/fixed_effects.h"

namespace game {

GUEST_COPY_FAMILY(kSpawnFixedEffectPairCopies, SpawnFixedEffectPair)
GUEST_COPY_FAMILY(kFreeFixedEffectPairCopies, FreeFixedEffectPair)
GUEST_COPY_FAMILY(kSpawnFixedEffectCopies, SpawnFixedEffect)

}  // namespace game
