// Room x495's bobbing of its script's owner NPC.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"

namespace game {

// Bobs the script's owner NPC through its draw offset, after a start delay chosen by the NPC's id.
// Angle, NPC address and delay stay in scratch words 1 to 3 between calls. Each path returns
// blocked, so the function never ends by itself.
int32_t x495_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  constexpr int32_t kFirstDelayedId = 2;
  constexpr float kAngleStep = 18.0f, kHeight = 1.5f;
  const guest::Field<float> angle(rdram, script.scratch(1).address());
  const guest::Field<int32_t> delay(rdram, script.scratch(3).address());
  if (isInitialCall) {
    angle = 0.0f;
    const int32_t owner = script.ownerNpcId();
    script.scratch(2) = call::find_npc_by_id_or_null(rdram, owner).address();
    // The table holds 16-bit delays starting at id 2, so id 5 reads byte offset 6.
    delay = guest::load<int16_t>(rdram, data::x495_bob_delays + 2u * static_cast<uint32_t>(owner - kFirstDelayedId));
  }
  if (delay != 0) {
    delay -= 1;
    return kScriptBlocked;
  }
  const NpcRecord npc(rdram, script.scratch(2));
  if (npc) {
    // Cutting toward zero leaves only -1, 0 or 1; at 18 degrees a call, one full bob takes 20
    // calls.
    npc.draw_offset_y() = static_cast<int8_t>(guest::trunc_w(call::sine_degrees(rdram, angle) * kHeight));
    angle = call::wrap_angle_360(rdram, angle + kAngleStep);
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kX495Section, 0x80240060, x495_BobOwnerNpc)

}  // namespace game
