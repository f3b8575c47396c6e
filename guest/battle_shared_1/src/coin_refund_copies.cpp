// The copies of the coin refund pair, at the start of every battle item overlay.

#include "battle_shared_1/coin_refund.h"

namespace game {

GUEST_COPY_COUNTS(kGiveItemRefundCopies, kGiveItemRefundCounts);
GUEST_COPY_FAMILY(kGiveItemRefundCopies, GiveItemRefund, kGiveItemRefundSize)
GUEST_COPY_COUNTS(kRemoveItemRefundHudCopies, kRemoveItemRefundHudCounts);
GUEST_COPY_FAMILY(kRemoveItemRefundHudCopies, RemoveItemRefundHud, kRemoveItemRefundHudSize)

}  // namespace game
