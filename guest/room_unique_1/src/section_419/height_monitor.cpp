// The isk room of section 419: room variable 9 follows the player's ground height.

#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Writes 0 or 1 to a room variable by comparing the player's height with two limits; the second
// test wins if both hold, and between them the old value stays. It always reports blocked, so the
// calling script never gets past it.
int32_t isk_s419_TrackPlayerHeight(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto h = static_cast<double>(player_record(rdram).safe_pos_y());
  int32_t result = -1;
  if (h > data::isk_s419_low_above(rdram))
    result = 0;
  if (h < data::isk_s419_high_below(rdram))
    result = 1;
  if (result >= 0)
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 9).word, result);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kIskS419Section, 0x80240D38, isk_s419_TrackPlayerHeight)

}  // namespace game
