// The placements of the enemy record lookups.

#include "room_shared_9/enemy_lookups.h"

namespace game {

// Pairs a copies name with each lookup: four script functions, which answer through local word 0,
// and three pool searches, which return an id or -1.
GUEST_COPY_FAMILY(kGetEnemyRecordOfNpc0Copies, GetEnemyRecordOfNpc0)
GUEST_COPY_FAMILY(kGetEnemyRecordOfNpc2Copies, GetEnemyRecordOfNpc2)
GUEST_COPY_FAMILY(kHasEnemyNpc1Copies, HasEnemyNpc1)
GUEST_COPY_FAMILY(kHasEnemyNpc6Copies, HasEnemyNpc6)
GUEST_COPY_FAMILY(kFindFreeEnemy50To53Copies, find_free_enemy_50_to_53)
GUEST_COPY_FAMILY(kFindFreeEnemy50To59Copies, find_free_enemy_50_to_59)
GUEST_COPY_FAMILY(kFindFreeEnemy50To55Copies, find_free_enemy_50_to_55)

}  // namespace game
