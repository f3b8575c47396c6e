// The copies of the vertex wave's geometry step and builder.

#include "room_shared_8/vertex_wave.h"

namespace game {

GUEST_COPY_COUNTS(kUnkVtxFunc001Copies, kUnkVtxFunc001Counts);
GUEST_COPY_FAMILY(kUnkVtxFunc001Copies, unkVtxFunc001, kUnkVtxFunc001Size)
GUEST_COPY_COUNTS(kAppendGfxVertexWaveCopies, kAppendGfxVertexWaveCounts);
GUEST_COPY_FAMILY(kAppendGfxVertexWaveCopies, appendGfx_vertex_wave, kAppendGfxVertexWaveSize)

}  // namespace game
