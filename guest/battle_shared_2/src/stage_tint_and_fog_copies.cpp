// The copies of the stage tint, fog and background wave functions, in the overlays that
// carry them.

#include "battle_shared_2/stage_tint_and_fog.h"

namespace game {

GUEST_COPY_COUNTS(kRampStageTintCopies, kRampStageTintCounts);
GUEST_COPY_FAMILY(kRampStageTintCopies, RampStageTint)
GUEST_COPY_COUNTS(kRampStageTintOutCopies, kRampStageTintOutCounts);
GUEST_COPY_FAMILY(kRampStageTintOutCopies, RampStageTintOut)
GUEST_COPY_COUNTS(kEnableStageTintCopies, kEnableStageTintCounts);
GUEST_COPY_FAMILY(kEnableStageTintCopies, EnableStageTint)
GUEST_COPY_COUNTS(kSetStageTintAlphaCopies, kSetStageTintAlphaCounts);
GUEST_COPY_FAMILY(kSetStageTintAlphaCopies, SetStageTintAlpha)
GUEST_COPY_COUNTS(kSetStageFogCopies, kSetStageFogCounts);
GUEST_COPY_FAMILY(kSetStageFogCopies, SetStageFog)
GUEST_COPY_COUNTS(kEnableBackgroundWaveCopies, kEnableBackgroundWaveCounts);
GUEST_COPY_FAMILY(kEnableBackgroundWaveCopies, EnableBackgroundWave)

}  // namespace game
