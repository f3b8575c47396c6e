// The copies of the travelling NPC's presence, one of each function in every town room
// that carries them.

#include "room_shared_4/travelling_npc.h"

namespace game {

GUEST_COPY_COUNTS(kDecideTravellingNpcPresenceCopies, kDecideTravellingNpcPresenceCounts);
GUEST_COPY_FAMILY(kDecideTravellingNpcPresenceCopies, DecideTravellingNpcPresence, kDecideTravellingNpcPresenceSize)
GUEST_COPY_COUNTS(kGetTravellingNpcOverrideCopies, kGetTravellingNpcOverrideCounts);
GUEST_COPY_FAMILY(kGetTravellingNpcOverrideCopies, GetTravellingNpcOverride, kGetTravellingNpcOverrideSize)

}  // namespace game
