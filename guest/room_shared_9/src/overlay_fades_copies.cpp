// The placements of the screen overlay fades.

#include "room_shared_9/overlay_fades.h"

namespace game {

// Hands the overlay fades and the status bar function to GUEST_COPY_FAMILY, one line for each,
// pairing a family name ending in Copies with its function.
GUEST_COPY_FAMILY(kFadeInGreyFrontOverlayCopies, FadeInGreyFrontOverlay)
GUEST_COPY_FAMILY(kFadeInFrontOverlayBy10Copies, FadeInFrontOverlayBy10)
GUEST_COPY_FAMILY(kFadeInFrontOverlayBy16Copies, FadeInFrontOverlayBy16)
GUEST_COPY_FAMILY(kFadeOutFrontOverlayBy10Copies, FadeOutFrontOverlayBy10)
GUEST_COPY_FAMILY(kFadeOutFrontOverlayBy16Copies, FadeOutFrontOverlayBy16)
GUEST_COPY_FAMILY(kSuspendStatusBarAndDarkenBackCopies, SuspendStatusBarAndDarkenBack)

}  // namespace game
