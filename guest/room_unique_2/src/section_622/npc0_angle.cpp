// Room sam_03's yaw from NPC 0 to the player.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Measures the yaw in the x-z plane from the NPC with id 0 to the player and leaves it in local
// word 0. The fraction is dropped, so 89.9 is stored as 89. It finishes at once and moves neither
// of them, so a script must call it again after either has moved.
int32_t sam_03_GetNpc0AngleToPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, 0);
  const PlayerRecord player = player_record(rdram);
  const float yaw = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word, guest::trunc_w(yaw));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSam03Section, 0x80240000, sam_03_GetNpc0AngleToPlayer)

}  // namespace game
