// The placements of the one-argument forwarding script functions.

#include "room_shared_9/forwarding_calls.h"

namespace game {

GUEST_COPY_FAMILY(kRequestPartnerChangeCopies, RequestPartnerChange)
GUEST_COPY_FAMILY(kSetStageOverlayModeCopies, SetStageOverlayMode)
GUEST_COPY_FAMILY(kCheckNpcByIdCopies, CheckNpcById)
GUEST_COPY_FAMILY(kDestroyHudElementByIdCopies, DestroyHudElementById)
GUEST_COPY_FAMILY(kSetLinkedEntityContentDoneCopies, SetLinkedEntityContentDone)

}  // namespace game
