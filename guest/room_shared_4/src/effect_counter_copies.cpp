// The copies of the effect counter, one in each room that carries it.

#include "room_shared_4/effect_counter.h"

namespace game {

GUEST_COPY_COUNTS(kIncrementEffectCounterCopies, kIncrementEffectCounterCounts);
GUEST_COPY_FAMILY(kIncrementEffectCounterCopies, IncrementEffectCounter, kIncrementEffectCounterSize)

}  // namespace game
