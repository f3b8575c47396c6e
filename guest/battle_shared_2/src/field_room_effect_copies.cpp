// The copies of the field room's effect, in the battle areas that carry it.

#include "battle_shared_2/field_room_effect.h"

namespace game {

GUEST_COPY_COUNTS(kSpawnEffectForFieldRoomCopies, kSpawnEffectForFieldRoomCounts);
GUEST_COPY_FAMILY(kSpawnEffectForFieldRoomCopies, SpawnEffectForFieldRoom)

}  // namespace game
