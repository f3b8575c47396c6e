// The placements of the rooms' render hook registrations and hook callbacks.

#include "room_shared_9/room_draw_hooks.h"

namespace game {

GUEST_COPY_FAMILY(kAddRoomWorldDrawHookCopies, AddRoomWorldDrawHook)
GUEST_COPY_FAMILY(kAddRoomFrontUIDrawHookCopies, AddRoomFrontUIDrawHook)
GUEST_COPY_FAMILY(kHookUpdateRoomAnimatorCopies, hook_update_room_animator)
GUEST_COPY_FAMILY(kHookDrawRoomHudElementCopies, hook_draw_room_hud_element)

}  // namespace game
