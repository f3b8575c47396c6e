// The copies of FillRoomWordList, each with its own list in its room's statics.

#include "room_shared_8/word_list.h"

namespace game {

GUEST_COPY_COUNTS(kFillRoomWordListCopies, kFillRoomWordListCounts);
GUEST_COPY_FAMILY(kFillRoomWordListCopies, FillRoomWordList, kFillRoomWordListSize)

}  // namespace game
