// The copies of the vertex-wave rooms' script functions and NPC resolver.

#include "room_shared_8/wave_room_scripts.h"

namespace game {

// Each family takes a pair of lines that must name the same copies table: the first ties the table
// to its counts, the second ties it to the one body its copies share and to the code size given
// for them.
GUEST_COPY_COUNTS(kCosineBlendValueDegreesCopies, kCosineBlendValueDegreesCounts);
GUEST_COPY_FAMILY(kCosineBlendValueDegreesCopies, CosineBlendValueDegrees, kCosineBlendValueDegreesSize)
GUEST_COPY_COUNTS(kRoomResolveScriptNpcCopies, kRoomResolveScriptNpcCounts);
GUEST_COPY_FAMILY(kRoomResolveScriptNpcCopies, room_resolve_script_npc, kRoomResolveScriptNpcSize)
GUEST_COPY_COUNTS(kGetNpcPositionWithBobCopies, kGetNpcPositionWithBobCounts);
GUEST_COPY_FAMILY(kGetNpcPositionWithBobCopies, GetNpcPositionWithBob, kGetNpcPositionWithBobSize)
GUEST_COPY_COUNTS(kGetOffsetPointNearNpc0Copies, kGetOffsetPointNearNpc0Counts);
GUEST_COPY_FAMILY(kGetOffsetPointNearNpc0Copies, GetOffsetPointNearNpc0, kGetOffsetPointNearNpc0Size)

}  // namespace game
