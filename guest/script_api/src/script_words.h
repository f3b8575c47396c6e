#pragma once

// The script-record words the multi-frame natives keep their state in, seen as the
// floats and records they hold.

#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

inline guest::Field<float> scratch_float(ScriptInstance script, int32_t i) {
  return {script.rdram(), script.scratch(i).address()};
}
inline guest::Field<float> local_float(ScriptInstance script, int32_t i) {
  return {script.rdram(), script.localWords(i).address()};
}
// The NPC the next argument names (resolve_script_npc), a null record when there is none.
inline NpcRecord next_script_npc(ScriptArgs& args, ScriptInstance script) {
  const int32_t argument = args.next_int();
  return NpcRecord(script.rdram(), call::resolve_script_npc(script.rdram(), script, argument));
}

// The camera the next argument names (0 to 3), a null record for any other index.
inline CameraRecord next_script_camera(ScriptArgs& args, guest::Rdram rdram) {
  const int32_t index = args.next_int();
  return index >= 0 && index < 4 ? cameras(rdram, index) : CameraRecord(rdram, 0);
}

inline NpcRecord scratch_npc(ScriptInstance script, int32_t i) { return NpcRecord(script.rdram(), script.scratch(i)); }

}  // namespace game
