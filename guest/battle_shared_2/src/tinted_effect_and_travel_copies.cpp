// The copies of the battle areas' tinted effect and travel wait, each in the areas that
// carry it.

#include "battle_shared_2/tinted_effect_and_travel.h"

namespace game {

GUEST_COPY_FAMILY(kSpawnTintedEffect6fAtCopies, SpawnTintedEffect6fAt, kSpawnTintedEffect6fAtSize)
GUEST_COPY_FAMILY(kWaitTravelTimeWithSoundsCopies, WaitTravelTimeWithSounds, kWaitTravelTimeWithSoundsSize)

}  // namespace game
