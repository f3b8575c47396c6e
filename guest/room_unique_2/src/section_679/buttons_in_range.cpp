// Room omo_x679's button check within range.

#include <cmath>

#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "room_unique_2/omo_small_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace omo_x679_buttons {

// Tells the script, through local word 0, whether A or B is newly pressed while the value in
// context word 11 lies within range.
constexpr int32_t kRangeWord = ScriptArgWord::variable(VarSpace::ContextWords, 11).word;
constexpr float kRange = 2000.0f;

}  // namespace omo_x679_buttons

int32_t omo_x679_CheckButtonsInRange(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_x679_buttons;
  const float v = call::evt_resolve_float(rdram, script, kRangeWord);
  const bool pressed = (game_status(rdram).buttons_pressed(0) & (kButtonA | kButtonB)) != 0;
  // The absolute value makes the range reach both ways, from -2000 to 2000 with both ends left
  // out. The word is written on every call, so no old 1 remains.
  script.localWords(0) = std::fabs(v) < kRange && pressed ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmoX679Section, 0x8024055C, omo_x679_CheckButtonsInRange)

}  // namespace game
