// The copies of the moving effect spawn and the type-group test, once or several times in
// each battle area that carries the group.

#include "battle_shared_1/moving_effect_and_type_group.h"

namespace game {

GUEST_COPY_COUNTS(kSpawnMovingEffect12Copies, kSpawnMovingEffect12Counts);
GUEST_COPY_FAMILY(kSpawnMovingEffect12Copies, SpawnMovingEffect12, kSpawnMovingEffect12Size)
GUEST_COPY_COUNTS(kCheckActorTypeGroupCopies, kCheckActorTypeGroupCounts);
GUEST_COPY_FAMILY(kCheckActorTypeGroupCopies, CheckActorTypeGroup, kCheckActorTypeGroupSize)

}  // namespace game
