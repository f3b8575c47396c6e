// The copies of the battle areas' small flag functions, each in the areas that carry it.

#include "battle_shared_2/area_flag_functions.h"

namespace game {

GUEST_COPY_FAMILY(kIsSaveByte123AtLeast8Copies, IsSaveByte123AtLeast8)
GUEST_COPY_FAMILY(kSetOwnBlueprintByte1DCopies, SetOwnBlueprintByte1D)
GUEST_COPY_FAMILY(kGetThreeSlotsTakenCopies, GetThreeSlotsTaken)
GUEST_COPY_FAMILY(kIgnoreArgumentsCopies, IgnoreArguments)
GUEST_COPY_FAMILY(kGetStatusByteAABit0Copies, GetStatusByteAABit0)
GUEST_COPY_FAMILY(kRegisterOwnActorInAreaRecordCopies, RegisterOwnActorInAreaRecord)

}  // namespace game
