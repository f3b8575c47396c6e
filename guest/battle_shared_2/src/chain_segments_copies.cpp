// The copies of the chain enemy's set-up and polar helpers, one of each in battle areas
// 189 and 190.

#include "battle_shared_2/chain_segments.h"

namespace game {

GUEST_COPY_COUNTS(kCreateChainSegmentsCopies, kCreateChainSegmentsCounts);
GUEST_COPY_FAMILY(kCreateChainSegmentsCopies, CreateChainSegments)
GUEST_COPY_COUNTS(kAddPolarOffsetXyCopies, kAddPolarOffsetXyCounts);
GUEST_COPY_FAMILY(kAddPolarOffsetXyCopies, add_polar_offset_xy)
GUEST_COPY_COUNTS(kScaledCosineDegCopies, kScaledCosineDegCounts);
GUEST_COPY_FAMILY(kScaledCosineDegCopies, scaled_cosine_deg)

}  // namespace game
