// The copies of the item entity placement and the partner's status countdown, at one
// address each in every item overlay that carries the pair.

#include "battle_shared_1/item_entity_and_partner_status.h"

namespace game {

GUEST_COPY_COUNTS(kPlaceItemEntityAtCopies, kPlaceItemEntityAtCounts);
GUEST_COPY_FAMILY(kPlaceItemEntityAtCopies, PlaceItemEntityAt, kPlaceItemEntityAtSize)
GUEST_COPY_COUNTS(kReducePartnerStatusTurnsCopies, kReducePartnerStatusTurnsCounts);
GUEST_COPY_FAMILY(kReducePartnerStatusTurnsCopies, ReducePartnerStatusTurns, kReducePartnerStatusTurnsSize)

}  // namespace game
