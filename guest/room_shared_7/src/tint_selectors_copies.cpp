// The copies of the tint selector and tint colour functions.

#include "room_shared_7/tint_selectors.h"

namespace game {

GUEST_COPY_COUNTS(kApplyTintModeToModelsCopies, kApplyTintModeToModelsCounts);
GUEST_COPY_FAMILY(kApplyTintModeToModelsCopies, ApplyTintModeToModels, kApplyTintModeToModelsSize)
GUEST_COPY_COUNTS(kStoreTintColorsCopies, kStoreTintColorsCounts);
GUEST_COPY_FAMILY(kStoreTintColorsCopies, StoreTintColors, kStoreTintColorsSize)

}  // namespace game
