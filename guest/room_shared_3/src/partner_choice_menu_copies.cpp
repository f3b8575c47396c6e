// The copies of the partner choice menu's unit, one of each function in every room that
// carries it.

#include "room_shared_3/partner_choice_menu.h"

namespace game {

GUEST_COPY_COUNTS(kPartnerLevelWithinLimitCopies, kPartnerLevelWithinLimitCounts);
GUEST_COPY_FAMILY(kPartnerLevelWithinLimitCopies, partner_level_within_limit, kPartnerLevelWithinLimitSize)
GUEST_COPY_COUNTS(kHasPartnerWithinLevelLimitCopies, kHasPartnerWithinLevelLimitCounts);
GUEST_COPY_FAMILY(kHasPartnerWithinLevelLimitCopies, HasPartnerWithinLevelLimit, kHasPartnerWithinLevelLimitSize)
GUEST_COPY_COUNTS(kShowPartnerChoiceMenuCopies, kShowPartnerChoiceMenuCounts);
GUEST_COPY_FAMILY(kShowPartnerChoiceMenuCopies, ShowPartnerChoiceMenu, kShowPartnerChoiceMenuSize)

}  // namespace game
