// The placements of the model tint and blend colour functions.

#include "room_shared_9/model_tints.h"

namespace game {

GUEST_COPY_FAMILY(kDarkenRoomExceptGroup269Copies, DarkenRoomExceptGroup269)
GUEST_COPY_FAMILY(kDarkenRoomExceptGroup156Copies, DarkenRoomExceptGroup156)
GUEST_COPY_FAMILY(kDarkenRoomExceptGroup158Copies, DarkenRoomExceptGroup158)
GUEST_COPY_FAMILY(kDarkenRoomExceptGroup138Copies, DarkenRoomExceptGroup138)
GUEST_COPY_FAMILY(kFadeRoomDarknessExceptGroupCopies, FadeRoomDarknessExceptGroup)
GUEST_COPY_FAMILY(kFadeModelTintColorBCopies, FadeModelTintColorB)
GUEST_COPY_FAMILY(kSetModelTintColorCCopies, SetModelTintColorC)

}  // namespace game
