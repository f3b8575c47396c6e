// The copies of the room unit's partner level, name, dismissal and hold-flag functions,
// one of each in every room that carries the unit, and of the wait for a global value.

#include "room_shared_3/partner_level_flags.h"

namespace game {

GUEST_COPY_COUNTS(kIncrementPartnerLevelCopies, kIncrementPartnerLevelCounts);
GUEST_COPY_FAMILY(kIncrementPartnerLevelCopies, IncrementPartnerLevel)
GUEST_COPY_COUNTS(kStoreCurrentPartnerNameCopies, kStoreCurrentPartnerNameCounts);
GUEST_COPY_FAMILY(kStoreCurrentPartnerNameCopies, StoreCurrentPartnerName)
GUEST_COPY_COUNTS(kDismissEffectInstanceCopies, kDismissEffectInstanceCounts);
GUEST_COPY_FAMILY(kDismissEffectInstanceCopies, DismissEffectInstance)
GUEST_COPY_COUNTS(kSetEncounterHoldFlagCopies, kSetEncounterHoldFlagCounts);
GUEST_COPY_FAMILY(kSetEncounterHoldFlagCopies, SetEncounterHoldFlag)
GUEST_COPY_COUNTS(kClearEncounterHoldFlagCopies, kClearEncounterHoldFlagCounts);
GUEST_COPY_FAMILY(kClearEncounterHoldFlagCopies, ClearEncounterHoldFlag)
GUEST_COPY_COUNTS(kWaitForGlobalValueCopies, kWaitForGlobalValueCounts);
GUEST_COPY_FAMILY(kWaitForGlobalValueCopies, WaitForGlobalValue)

}  // namespace game
