// Room iwa_04: the owner NPC's heading.

#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "room_unique_1/iwa_sbk_small.h"
#include "script_interpreter/native.h"

namespace game {

int32_t iwa_04_SetNpcHeading(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, -1));
  ScriptArgs args(script);
  // Takes one whole number from the script and stores it as given, without wrapping it to a full
  // turn: 450 would be stored as 450.
  npc.drawn_yaw() = static_cast<float>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIwa04Section, 0x8024107C, iwa_04_SetNpcHeading)

}  // namespace game
