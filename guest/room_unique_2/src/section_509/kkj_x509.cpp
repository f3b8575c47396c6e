// Room kkj_x509's setter of the player's byte +0xC4 from a float argument.

#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kkj_x509_SetPlayerByteC4(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto value = static_cast<uint8_t>(guest::trunc_w(args.next_float()));
  player_record(rdram).alt_idle_hold() = value;
  game_status(rdram).second_character_look() = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKkjX509Section, 0x80240730, kkj_x509_SetPlayerByteC4)

}  // namespace game
