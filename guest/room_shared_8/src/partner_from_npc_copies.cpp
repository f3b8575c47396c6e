// The copies of the NPC replaced by a partner.

#include "room_shared_8/partner_from_npc.h"

namespace game {

GUEST_COPY_COUNTS(kReplaceNpcWithPartnerCopies, kReplaceNpcWithPartnerCounts);
GUEST_COPY_FAMILY(kReplaceNpcWithPartnerCopies, ReplaceNpcWithPartner, kReplaceNpcWithPartnerSize)

}  // namespace game
