// The copies of the front-UI effect hook, one of each function in every town room that
// carries it.

#include "room_shared_4/front_ui_effect_hook.h"

namespace game {

GUEST_COPY_COUNTS(kFrontUiEffectDrawCopies, kFrontUiEffectDrawCounts);
GUEST_COPY_FAMILY(kFrontUiEffectDrawCopies, front_ui_effect_draw, kFrontUiEffectDrawSize)
GUEST_COPY_COUNTS(kAddFrontUiEffectHookCopies, kAddFrontUiEffectHookCounts);
GUEST_COPY_FAMILY(kAddFrontUiEffectHookCopies, AddFrontUiEffectHook, kAddFrontUiEffectHookSize)

}  // namespace game
