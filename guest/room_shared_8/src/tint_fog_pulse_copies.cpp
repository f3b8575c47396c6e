// The copies of the tint fog pulse and the tint selector reset.

#include "room_shared_8/tint_fog_pulse.h"

namespace game {

GUEST_COPY_COUNTS(kAnimateModelTintFogCopies, kAnimateModelTintFogCounts);
GUEST_COPY_FAMILY(kAnimateModelTintFogCopies, AnimateModelTintFog, kAnimateModelTintFogSize)
GUEST_COPY_COUNTS(kResetModelTintSelectorCopies, kResetModelTintSelectorCounts);
GUEST_COPY_FAMILY(kResetModelTintSelectorCopies, ResetModelTintSelector, kResetModelTintSelectorSize)

}  // namespace game
