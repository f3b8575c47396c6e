// The placements of the script functions that remove what their overlay kept.

#include "room_shared_9/stored_removals.h"

namespace game {

GUEST_COPY_FAMILY(kRemoveStoredRenderHookCopies, RemoveStoredRenderHook)
GUEST_COPY_FAMILY(kFreeStoredEffectCopies, FreeStoredEffect)

}  // namespace game
