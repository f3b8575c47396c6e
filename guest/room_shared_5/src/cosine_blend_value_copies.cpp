// The copies of the cosine blend, in the rooms and battle areas that carry it.

#include "room_shared_5/cosine_blend.h"

namespace game {

GUEST_COPY_COUNTS(kCosineBlendValueCopies, kCosineBlendValueCounts);
GUEST_COPY_FAMILY(kCosineBlendValueCopies, CosineBlendValue)

}  // namespace game
