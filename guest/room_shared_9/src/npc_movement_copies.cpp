// The placements of the player, partner and NPC movement functions.

#include "room_shared_9/npc_movement.h"

namespace game {

// Pairs each placement table of the movement family with the function that serves it. The table
// and the function on a line have to belong together, because a mismatched pair would tie one
// function's placements to another's behaviour.
GUEST_COPY_FAMILY(kPushAlongXOnCollidersCopies, PushAlongXOnColliders)
GUEST_COPY_FAMILY(kPushAlongXOnColliderCopies, PushAlongXOnCollider)
GUEST_COPY_FAMILY(kGetColliderBelowPartnerCopies, GetColliderBelowPartner)
GUEST_COPY_FAMILY(kWaitForPartnerNpcFlag1000Copies, WaitForPartnerNpcFlag1000)
GUEST_COPY_FAMILY(kBobOwnerNpcSlowCopies, BobOwnerNpcSlow)
GUEST_COPY_FAMILY(kBobOwnerNpcFastCopies, BobOwnerNpcFast)
GUEST_COPY_FAMILY(kSetNpcShadowScaleCopies, SetNpcShadowScale)
GUEST_COPY_FAMILY(kDisableOwnerNpcShadowCopies, DisableOwnerNpcShadow)
GUEST_COPY_FAMILY(kRecordOwnerNpcTrailCopies, RecordOwnerNpcTrail)
GUEST_COPY_FAMILY(kStepOwnerNpcAlongTrailCopies, StepOwnerNpcAlongTrail)
GUEST_COPY_FAMILY(kGetYawBetweenLocalPointsCopies, GetYawBetweenLocalPoints)

}  // namespace game
