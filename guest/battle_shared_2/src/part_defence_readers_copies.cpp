// The copies of the part-defence and equipment-level readers, one of each in every
// battle area that carries them.

#include "battle_shared_2/part_defence_readers.h"

namespace game {

GUEST_COPY_COUNTS(kGetPartBaseDefenseCopies, kGetPartBaseDefenseCounts);
GUEST_COPY_FAMILY(kGetPartBaseDefenseCopies, GetPartBaseDefense)
GUEST_COPY_COUNTS(kGetEquipmentLevelsCopies, kGetEquipmentLevelsCounts);
GUEST_COPY_FAMILY(kGetEquipmentLevelsCopies, GetEquipmentLevels)

}  // namespace game
