// Room flo_00's turns of the player and of NPC 0 about the pivot (-83, 87).

#include "../pivot_turn.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/flo_pivot_turns.h"
#include "script_interpreter/native.h"

namespace game {

namespace flo_00_turns {
// Both natives hand the same pivot and one actor's position to the shared turn_about, which does
// the work. They differ in whose position they pass and in which locals constant goes with it, and
// each returns done after a single turn, so further turning needs further calls from the script.
constexpr float kPivotX = -83.0f, kPivotZ = 87.0f;
}

int32_t flo_00_RotatePlayerAboutPivot(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace flo_00_turns;
  const PlayerRecord p = player_record(rdram);
  flo_pivot_turn::turn_about(rdram, script, kPivotX, kPivotZ, flo_pivot_turn::kPlayerLocals, p.pos_x(), p.pos_y(),
                             p.pos_z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFlo00Section, 0x80240F80, flo_00_RotatePlayerAboutPivot)

int32_t flo_00_RotateNpc0AboutPivot(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace flo_00_turns;
  // The NPC is taken by its index in the list, not by its id, so the result depends on list order.
  const NpcRecord npc = call::npc_by_list_index(rdram, 0);
  flo_pivot_turn::turn_about(rdram, script, kPivotX, kPivotZ, flo_pivot_turn::kNpcLocals, npc.pos().x(), npc.pos().y(),
                             npc.pos().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFlo00Section, 0x802410B4, flo_00_RotateNpc0AboutPivot)

}  // namespace game
