// Room kzn_02's model centre for its scripts.

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Reads a model id from the script's arguments, has the model's bounds measured into a temporary
// guest frame, and gives the centre's x and z back to the script as whole numbers in local words 7
// and 8.
int32_t kzn_02_GetModelCenterXZ(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  guest::Frame frame(rdram);
  // Six floats of four bytes each. Only offsets 0 and 8 are read back.
  const guest::addr_t box = frame.bytes(24);  // centre x, y, z, then the size
  call::model_bounds_center_size(rdram, static_cast<uint16_t>(id), box, box + 4, box + 8, box + 12, box + 16, box + 20);
  // Truncation drops the fraction toward zero: 12.9 is stored as 12, -12.9 as -12.
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 7).word,
                      guest::trunc_w(guest::load<float>(rdram, box)));
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 8).word,
                      guest::trunc_w(guest::load<float>(rdram, box + 8)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKzn02Section, 0x80240310, kzn_02_GetModelCenterXZ)

}  // namespace game
