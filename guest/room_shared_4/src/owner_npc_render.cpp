// The owner-NPC render callback and endless wait, one shared source of the town rooms
// that carry them.

#include "room_shared_4/owner_npc_render.h"

#include <cstdio>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "script_interpreter/native.h"

namespace game {

int32_t SetOwnerNpcRenderCallback(guest::Rdram rdram, const OwnerNpcRenderCopy& copy, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  npc.draw_callback() = copy.render_callback;
  const NpcFlagBlock block(rdram, call::game_alloc(rdram, NpcFlagBlock::kSize));
  // The block shares the NPC's word of a motion trail's buffer.
  npc.trail_buffer() = block.address();
  if (block.is_null())
    std::fprintf(stderr, "[WARN] The heap has no room for NPC %d's flag block: the NPC draws without one\n",
                 script.ownerNpcId().get());
  else
    block.flags() = 0;
  return kScriptDone;
}

int32_t IdleOwnerNpcForever(guest::Rdram, const guest::NoCopyValues&, ScriptInstance, bool) { return kScriptBlocked; }

void npc_flag_block_render_callback(guest::Rdram rdram, const guest::NoCopyValues&, NpcRecord npc) {
  const NpcFlagBlock block(rdram, npc.trail_buffer());
  if (block.is_null() || (block.flags() & kNpcFlagBlockFaceCamera) == 0)
    return;
  // The direction facing the camera being drawn; the draw keeps nothing of it.
  call::wrap_angle_360(rdram, -cameras(rdram, data::active_camera_index(rdram)).yaw());
}

}  // namespace game
