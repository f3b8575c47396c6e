// The copies of the partner-NPC spin and timed move, one of each function in every town
// room that carries them.

#include "room_shared_4/partner_npc_spin.h"

namespace game {

GUEST_COPY_COUNTS(kSpinPartnerNpcCopies, kSpinPartnerNpcCounts);
GUEST_COPY_FAMILY(kSpinPartnerNpcCopies, SpinPartnerNpc, kSpinPartnerNpcSize)
GUEST_COPY_COUNTS(kMovePartnerNpcByCopies, kMovePartnerNpcByCounts);
GUEST_COPY_FAMILY(kMovePartnerNpcByCopies, MovePartnerNpcBy, kMovePartnerNpcBySize)

}  // namespace game
