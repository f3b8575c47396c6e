// The placements of the one-call controls.

#include "room_shared_9/one_call_controls.h"

namespace game {

// Hands the one-call controls to GUEST_COPY_FAMILY, one line for each, pairing a family name
// ending in Copies with the function it belongs to. The lines hold no logic of their own and do
// not depend on one another's order.
GUEST_COPY_FAMILY(kAddOneCoinCopies, AddOneCoin)
GUEST_COPY_FAMILY(kSetFadeStep10Copies, SetFadeStep10)
GUEST_COPY_FAMILY(kSetFadeStep5Copies, SetFadeStep5)
GUEST_COPY_FAMILY(kSetFadeStep1Copies, SetFadeStep1)
GUEST_COPY_FAMILY(kSetAllModelsTintMode3Copies, SetAllModelsTintMode3)
GUEST_COPY_FAMILY(kChooseMapTransition4Copies, ChooseMapTransition4)
GUEST_COPY_FAMILY(kSetStageFxTargetA2Copies, SetStageFxTargetA2)
GUEST_COPY_FAMILY(kLoseOneHpCopies, LoseOneHp)
GUEST_COPY_FAMILY(kSwitchToGameMode10Copies, SwitchToGameMode10)
GUEST_COPY_FAMILY(kEndProxyNpcCopies, EndProxyNpc)
GUEST_COPY_FAMILY(kSetPartnerFollowParam20Copies, SetPartnerFollowParam20)

}  // namespace game
