// The placements of the model shadow script function.

#include "room_shared_9/model_shadow.h"

namespace game {

GUEST_COPY_FAMILY(kAttachShadowToModelCopies, AttachShadowToModel)

}  // namespace game
