// Room sam_10's two points beside the player.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Finds two points 100 units from the player on opposite sides, as yaws 310 and 130 differ by half
// a turn. With the player at x = z = 0 they are (-76, -64) and (76, 64) after truncation. Local
// words 0 and 1 take the first x and z, and 2 and 3 the second.
int32_t sam_10_GetPointsBesidePlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  constexpr float kYaws[] = {310.0f, 130.0f};
  constexpr float kDistance = 100.0f;
  for (int i = 0; i < 2; ++i) {
    const int32_t x = guest::trunc_w(player.pos_x() + call::sine_degrees(rdram, kYaws[i]) * kDistance);
    const int32_t z = guest::trunc_w(player.pos_z() - call::cosine_degrees(rdram, kYaws[i]) * kDistance);
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 2 * i).word, x);
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 2 * i + 1).word, z);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSam10Section, 0x802402F0, sam_10_GetPointsBesidePlayer)

}  // namespace game
