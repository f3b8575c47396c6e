// The copies of the rooms' effect and screen functions, one of each in every room that
// carries them.

#include "room_shared_3/room_effects.h"

namespace game {

GUEST_COPY_COUNTS(kSpawnEnergyOrbWaveAtEntityCopies, kSpawnEnergyOrbWaveAtEntityCounts);
GUEST_COPY_FAMILY(kSpawnEnergyOrbWaveAtEntityCopies, SpawnEnergyOrbWaveAtEntity, kSpawnEnergyOrbWaveAtEntitySize)
GUEST_COPY_COUNTS(kSpawnShimmerAtEntityCopies, kSpawnShimmerAtEntityCounts);
GUEST_COPY_FAMILY(kSpawnShimmerAtEntityCopies, SpawnShimmerAtEntity, kSpawnShimmerAtEntitySize)
GUEST_COPY_COUNTS(kSpawnShimmerAtPartnerCopies, kSpawnShimmerAtPartnerCounts);
GUEST_COPY_FAMILY(kSpawnShimmerAtPartnerCopies, SpawnShimmerAtPartner, kSpawnShimmerAtPartnerSize)
GUEST_COPY_COUNTS(kFlashScreenOverlayCopies, kFlashScreenOverlayCounts);
GUEST_COPY_FAMILY(kFlashScreenOverlayCopies, FlashScreenOverlay, kFlashScreenOverlaySize)
GUEST_COPY_COUNTS(kSpawnSparklesAtPartnerCopies, kSpawnSparklesAtPartnerCounts);
GUEST_COPY_FAMILY(kSpawnSparklesAtPartnerCopies, SpawnSparklesAtPartner, kSpawnSparklesAtPartnerSize)

}  // namespace game
