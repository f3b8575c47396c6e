// The placements of the room load callbacks and message image set-ups.

#include "room_shared_9/room_load_setups.h"

namespace game {

GUEST_COPY_FAMILY(kRoomInitSpriteSet1Copies, room_init_sprite_set_1)
GUEST_COPY_FAMILY(kRoomInitSpriteSet2Copies, room_init_sprite_set_2)
GUEST_COPY_FAMILY(kRoomInitSpriteSet3Copies, room_init_sprite_set_3)
GUEST_COPY_FAMILY(kUseRoomMessageImageTableCopies, UseRoomMessageImageTable)

}  // namespace game
