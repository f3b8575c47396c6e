// The placements of the room utility functions and the effect and room-record setters.

#include "room_shared_9/room_utilities.h"

namespace game {

// Pairs each room utility function with its own table of copies, one line a function, so the two
// names on a line must belong together and a new function needs both its table and a line here.
GUEST_COPY_FAMILY(kStepTowardTargetCappedCopies, step_toward_target_capped)
GUEST_COPY_FAMILY(kFillRoomListWith128To218Copies, FillRoomListWith128To218)
GUEST_COPY_FAMILY(kSetLocalEffectColorsCopies, SetLocalEffectColors)
GUEST_COPY_FAMILY(kSetEffectDataPosition04Copies, SetEffectDataPosition04)
GUEST_COPY_FAMILY(kSetEffectDataPosition38Copies, SetEffectDataPosition38)
GUEST_COPY_FAMILY(kSetEffectDataWord18Copies, SetEffectDataWord18)
GUEST_COPY_FAMILY(kSetEffectDataWord38Copies, SetEffectDataWord38)
GUEST_COPY_FAMILY(kSetEffectDataFloat10Copies, SetEffectDataFloat10)
GUEST_COPY_FAMILY(kSetRoomRecordVectorCopies, SetRoomRecordVector)
GUEST_COPY_FAMILY(kSetRoomRecordPositionLiftedCopies, SetRoomRecordPositionLifted)

}  // namespace game
