// The copies of the vertex colour wave and bob offset, one of each in every source file
// of the battle areas that includes their unit.

#include "battle_shared_2/vertex_color_wave.h"

namespace game {

GUEST_COPY_COUNTS(kAppendGfxVertexColorWaveCopies, kAppendGfxVertexColorWaveCounts);
GUEST_COPY_FAMILY(kAppendGfxVertexColorWaveCopies, appendGfx_vertex_color_wave)
GUEST_COPY_COUNTS(kGetBobOffsetCopies, kGetBobOffsetCounts);
GUEST_COPY_FAMILY(kGetBobOffsetCopies, GetBobOffset)

}  // namespace game
