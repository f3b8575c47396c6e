// The copies of the star beam's presentation, in the two star-power overlays that play it.

#include "battle_shared_2/star_beam_sequence.h"

namespace game {

GUEST_COPY_COUNTS(kProcessQuenbyStarBeamCopies, kProcessQuenbyStarBeamCounts);
GUEST_COPY_FAMILY(kProcessQuenbyStarBeamCopies, ProcessQuenbyStarBeam)

}  // namespace game
