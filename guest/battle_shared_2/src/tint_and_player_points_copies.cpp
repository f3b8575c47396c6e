// The copies of the stage tint ramp and the HP and FP additions, in the overlays that
// carry them.

#include "battle_shared_2/tint_and_player_points.h"

namespace game {

GUEST_COPY_COUNTS(kRampStageTintAlphaCopies, kRampStageTintAlphaCounts);
GUEST_COPY_FAMILY(kRampStageTintAlphaCopies, RampStageTintAlpha)
GUEST_COPY_COUNTS(kAddPlayerHPCopies, kAddPlayerHPCounts);
GUEST_COPY_FAMILY(kAddPlayerHPCopies, AddPlayerHP)
GUEST_COPY_COUNTS(kAddPlayerFPCopies, kAddPlayerFPCounts);
GUEST_COPY_FAMILY(kAddPlayerFPCopies, AddPlayerFP)

}  // namespace game
