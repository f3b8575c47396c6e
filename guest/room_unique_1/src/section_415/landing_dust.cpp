// Room isk_05: a landing dust puff at the point the script keeps in its locals.

#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

int32_t isk_05_SpawnLandingDust(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto local = [&](int32_t k) {
    return static_cast<float>(
        call::evt_resolve_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, k).word));
  };
  const float x = local(2);
  const float y = local(0);
  const float z = local(4);
  effects::spawn_landing_dust(rdram, 0, x, y, z, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk05Section, 0x80241E24, isk_05_SpawnLandingDust)

}  // namespace game
