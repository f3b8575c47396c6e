// The copies of get_room_tattle_msg, each at the start of its room's overlay.

#include "room_shared_2/room_tattle.h"

namespace game {

GUEST_COPY_COUNTS(kGetRoomTattleMsgCopies, kGetRoomTattleMsgCounts);
GUEST_COPY_FAMILY(kGetRoomTattleMsgCopies, get_room_tattle_msg)

}  // namespace game
