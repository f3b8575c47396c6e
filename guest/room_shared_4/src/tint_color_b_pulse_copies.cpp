// The copies of the tint colour B pulse, one in each room that carries it.

#include "room_shared_4/tint_color_b_pulse.h"

namespace game {

GUEST_COPY_COUNTS(kPulseTintColorBCopies, kPulseTintColorBCounts);
GUEST_COPY_FAMILY(kPulseTintColorBCopies, PulseTintColorB, kPulseTintColorBSize)

}  // namespace game
