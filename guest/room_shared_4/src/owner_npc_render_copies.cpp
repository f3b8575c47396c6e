// The copies of the owner-NPC render callback and endless wait, one of each function in
// every town room that carries them.

#include "room_shared_4/owner_npc_render.h"

namespace game {

GUEST_COPY_COUNTS(kSetOwnerNpcRenderCallbackCopies, kSetOwnerNpcRenderCallbackCounts);
GUEST_COPY_FAMILY(kSetOwnerNpcRenderCallbackCopies, SetOwnerNpcRenderCallback, kSetOwnerNpcRenderCallbackSize)
GUEST_COPY_COUNTS(kIdleOwnerNpcForeverCopies, kIdleOwnerNpcForeverCounts);
GUEST_COPY_FAMILY(kIdleOwnerNpcForeverCopies, IdleOwnerNpcForever, kIdleOwnerNpcForeverSize)
GUEST_COPY_COUNTS(kNpcFlagBlockRenderCallbackCopies, kNpcFlagBlockRenderCallbackCounts);
GUEST_COPY_FAMILY(kNpcFlagBlockRenderCallbackCopies, npc_flag_block_render_callback, kNpcFlagBlockRenderCallbackSize)

}  // namespace game
