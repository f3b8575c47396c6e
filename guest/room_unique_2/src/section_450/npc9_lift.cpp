// Room hos_05's lift of NPC 9: 500 up over 40 frames, easing in and out.

#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "room_unique_2/hos_05.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_05_lift {

// Raises one NPC by feeding a start height and an elapsed count, both kept in room data, to an
// easing function that writes straight into the NPC's y. The count runs even when the NPC is not
// found, so the script still ends.
constexpr int32_t kLiftedNpc = 9, kEaseInOut = 3;
constexpr float kRise = 500.0f, kFrames = 40.0f;

}  // namespace hos_05_lift

int32_t hos_05_LiftNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_lift;
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, kLiftedNpc));
  if (npc) {
    if (isInitialCall)
      data::hos_05_lift_start_height(rdram) = npc.pos().y();
    const float start = data::hos_05_lift_start_height(rdram);
    call::hos_05_interp_value_with_easing(rdram, kEaseInOut, start, start + kRise, data::hos_05_lift_elapsed(rdram),
                                          kFrames, npc.pos().y().address());
  }
  // The count is not reset here. Starting from 0, the call that sees 40 reaches the full height
  // and ends, which makes 41 calls.
  const float elapsed = data::hos_05_lift_elapsed(rdram) + 1.0f;
  data::hos_05_lift_elapsed(rdram) = elapsed;
  if (npc)
    npc.previous_pos().y() = npc.pos().y();
  return elapsed > kFrames ? kScriptDone : kScriptBlocked;
}
GUEST_FUNCTION(kHos05RoomSection, 0x8024486C, hos_05_LiftNpc9)

}  // namespace game
