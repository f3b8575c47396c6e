// The placements of the item, effect, NPC and encounter setters.

#include "room_shared_9/room_record_setters.h"

namespace game {

// Ties the item, effect, NPC and encounter setters to their copy families, one macro line per
// script function. Functions that differ only in a scale or an offset, such as the two item
// scales, still have a family each.
GUEST_COPY_FAMILY(kSetItemEntityScale06Copies, SetItemEntityScale06)
GUEST_COPY_FAMILY(kSetItemEntityScale08Copies, SetItemEntityScale08)
GUEST_COPY_FAMILY(kEnableItemEntityOpacityCopies, EnableItemEntityOpacity)
GUEST_COPY_FAMILY(kSetEffectDataPosition8Copies, SetEffectDataPosition8)
GUEST_COPY_FAMILY(kSetEffectDataPosition4Copies, SetEffectDataPosition4)
GUEST_COPY_FAMILY(kCopyNpcCollisionSizeCopies, CopyNpcCollisionSize)
GUEST_COPY_FAMILY(kSetEncounterBattleByZeroCountCopies, SetEncounterBattleByZeroCount)
GUEST_COPY_FAMILY(kSetEncounterStageByPlayerAreaCopies, SetEncounterStageByPlayerArea)

}  // namespace game
