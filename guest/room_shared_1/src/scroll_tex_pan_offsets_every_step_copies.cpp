// The copies of ScrollTexPanOffsetsEveryStep.

#include "room_shared_1/tex_pan_scroll.h"

namespace game {

// Row order matters: kScrollTexPanOffsetsCopies is checked at compile time against these rows
// index by index, 0x124 bytes on.
GUEST_COPY_COUNTS(kScrollTexPanOffsetsEveryStepCopies, kScrollTexPanOffsetsEveryStepCounts);
GUEST_COPY_FAMILY(kScrollTexPanOffsetsEveryStepCopies, ScrollTexPanOffsetsEveryStep, kScrollTexPanOffsetsEveryStepSize)

}  // namespace game
