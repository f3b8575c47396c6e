// The copies of the owner NPC's lowering, proximity and landing functions, the three back
// to back in every room that carries them.

#include "room_shared_3/owner_npc_landing.h"

namespace game {

GUEST_COPY_COUNTS(kLowerSelfBelowSpriteCopies, kLowerSelfBelowSpriteCounts);
GUEST_COPY_FAMILY(kLowerSelfBelowSpriteCopies, LowerSelfBelowSprite, kLowerSelfBelowSpriteSize)
GUEST_COPY_COUNTS(kWaitForPlayerNearSelfCopies, kWaitForPlayerNearSelfCounts);
GUEST_COPY_FAMILY(kWaitForPlayerNearSelfCopies, WaitForPlayerNearSelf, kWaitForPlayerNearSelfSize)
GUEST_COPY_COUNTS(kWaitForSelfLandingSetBattleCopies, kWaitForSelfLandingSetBattleCounts);
GUEST_COPY_FAMILY(kWaitForSelfLandingSetBattleCopies, WaitForSelfLandingSetBattle, kWaitForSelfLandingSetBattleSize)

}  // namespace game
