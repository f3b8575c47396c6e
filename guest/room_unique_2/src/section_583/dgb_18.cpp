// Room dgb_18's NPC 0 that chases the player.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/dgb_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace dgb_18_room {

// Moves NPC 0 a step along its yaw on every call and never finishes, so the script stays on it.
// The yaw is aimed at the player only now and then, which lets the NPC run straight between aims.
constexpr float kChaseSpeed = 3.7f;
constexpr int16_t kAimFrames = 15;

void aim(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
}

}  // namespace dgb_18_room

int32_t dgb_18_ChasePlayerWithNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace dgb_18_room;
  const NpcRecord npc = call::find_npc_by_id(rdram, 0);
  if (isInitialCall) {
    npc.move_speed() = kChaseSpeed;
    aim(rdram, npc);
    script.scratch(1) = 0;
    npc.state_timer() = kAimFrames;
  }
  if (script.scratch(1) == 0u) {
    // The first call sets 15 and counts it to 14 at once, the fifteenth leaves 0, and the
    // sixteenth aims again.
    if (npc.state_timer() == 0) {
      aim(rdram, npc);
      npc.state_timer() = kAimFrames;
    }
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  }
  // The move uses the stored yaw, so any new aim must come before it.
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kDgb18Section, 0x80240EBC, dgb_18_ChasePlayerWithNpc0)

}  // namespace game
