// The placements of the ring NPCs' functions.

#include "room_shared_9/ring_npcs.h"

namespace game {

// Ties the ring and crossing NPC functions to their copy families, one macro line per function,
// with the family's name first and the function second. The logic itself stays with the functions.
GUEST_COPY_FAMILY(kInitRingNpcCopies, InitRingNpc)
GUEST_COPY_FAMILY(kLinkNpcToNpcZeroCopies, LinkNpcToNpcZero)
GUEST_COPY_FAMILY(kClearRingNpcsEffectParamCopies, clear_ring_npcs_effect_param)
GUEST_COPY_FAMILY(kStepCrossingNpcCopies, StepCrossingNpc)
GUEST_COPY_FAMILY(kStepCrossingNpcNearCopies, StepCrossingNpcNear)
GUEST_COPY_FAMILY(kGetRingPointTowardPlayerCopies, GetRingPointTowardPlayer)
GUEST_COPY_FAMILY(kUpdateRingNpcsImgfxP255Copies, update_ring_npcs_imgfx_p255)
GUEST_COPY_FAMILY(kUpdateRingNpcsImgfxP0Copies, update_ring_npcs_imgfx_p0)

}  // namespace game
