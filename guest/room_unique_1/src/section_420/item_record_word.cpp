// The isk room of section 420: the first word of an item's record.

#include "data/game_data.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"

namespace game {

int32_t isk_s420_GetItemRecordWord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The item word's bits 16 to 19 are not part of its index.
  const auto item = static_cast<uint32_t>(args.next_int()) & 0xFFF0FFFFu;
  args.next_var().set_int(guest::load<int32_t>(rdram, data::kItemTable + 32u * item));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIskS420Section, 0x802400B0, isk_s420_GetItemRecordWord)

}  // namespace game
