// The copies of the effect ring sent to the partner, one in every room that carries it.

#include "room_shared_3/effect_ring.h"

namespace game {

GUEST_COPY_COUNTS(kSendEffectRingToPartnerCopies, kSendEffectRingToPartnerCounts);
GUEST_COPY_FAMILY(kSendEffectRingToPartnerCopies, SendEffectRingToPartner)

}  // namespace game
