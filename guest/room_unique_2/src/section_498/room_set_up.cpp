// Room kkj_00's init and its choice of slide parameters.

#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "room_unique_2/kkj_rooms.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Picks the battle sprite set in the room's init and the player's slide parameters when a script
// asks for them. The init has no script of its own, so it reads save byte 0 through a null script
// instance.
int32_t kkj_00_room_init(guest::Rdram rdram) {
  constexpr int32_t kLaterProgress = 96;
  constexpr int8_t kLaterSpriteSet = 2;
  const int32_t progress = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                                 ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  // 96 itself already counts as later; below it the sprite set keeps its earlier value.
  if (progress >= kLaterProgress)
    game_status(rdram).battle_sprite_set() = kLaterSpriteSet;
  return 0;
}
GUEST_FUNCTION(kKkj00Section, 0x80240000, kkj_00_room_init)

int32_t kkj_00_SetSlideParameters(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  // A nonzero argument selects the second parameters and zero the first; the flag below is set in
  // either case.
  player.slide_params() =
      ScriptArgs(script).next_int() != 0 ? data::kkj_00_slide_params_second : data::kkj_00_slide_params_first;
  player.flags() |= PlayerRecord::kFlag10;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkj00Section, 0x80240040, kkj_00_SetSlideParameters)

}  // namespace game
