// The placements of the encounter, flag and item script values.

#include "room_shared_9/encounter_values.h"

namespace game {

GUEST_COPY_FAMILY(kSetFlagForMatchingLocal0Copies, SetFlagForMatchingLocal0)
GUEST_COPY_FAMILY(kSetEncounterBattleFromTableCopies, SetEncounterBattleFromTable)
GUEST_COPY_FAMILY(kCountLiveEnemiesCopies, CountLiveEnemies)
GUEST_COPY_FAMILY(kGetItemTypeFlag80Copies, GetItemTypeFlag80)

}  // namespace game
