// Room sam_x628's item entity value, three room variables kept in save bytes, and its
// list of numbers.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/item_entities.h"
#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace sam_x628_room {

// Moves values between script variables and longer-lived or larger storage. Room variables 0 to 2
// are split into save bytes 264 to 269, low byte first, and the load function joins them again, so
// both must use the same layout. The other two functions leave a result in local word 0: an item
// entity's item id, or the address of a newly allocated list.
constexpr int32_t kKeptVars = 3, kFirstByte = 264, kNone = -1, kNoneByte = 255;
constexpr int32_t kListWords = 92, kNumbers = 91, kFirstNumber = 128;

int32_t room_word(int32_t n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }
int32_t save_byte(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveBytes, n).word; }
int32_t local_word(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

}  // namespace sam_x628_room

int32_t sam_x628_ReadItemEntityValue(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemEntity item = call::item_entity_lookup(rdram, args.next_int());
  call::evt_store_int(rdram, script, sam_x628_room::local_word(0), item.item_id());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSamX628Section, 0x80240118, sam_x628_ReadItemEntityValue)

int32_t sam_x628_SaveRoomVarsToBytes(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace sam_x628_room;
  for (int32_t k = 0; k < kKeptVars; ++k) {
    // The value -1 is kept as low byte 255 and high byte 0. Others keep their low 16 bits: 300 is
    // stored as 44 and 1.
    int32_t v = call::evt_resolve_int(rdram, script, room_word(k));
    if (v == kNone)
      v = kNoneByte;
    call::evt_store_int(rdram, script, save_byte(kFirstByte + 2 * k), v & 0xFF);
    call::evt_store_int(rdram, script, save_byte(kFirstByte + 2 * k + 1), (v >> 8) & 0xFF);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSamX628Section, 0x80240158, sam_x628_SaveRoomVarsToBytes)

int32_t sam_x628_LoadRoomVarsFromBytes(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace sam_x628_room;
  for (int32_t k = 0; k < kKeptVars; ++k) {
    // The bytes read back as the unsigned halves they were stored as.
    const int32_t lo = call::evt_resolve_int(rdram, script, save_byte(kFirstByte + 2 * k)) & 0xFF;
    const int32_t hi = call::evt_resolve_int(rdram, script, save_byte(kFirstByte + 2 * k + 1)) & 0xFF;
    // The low byte alone marks -1, so a kept value must lie in 0 to 65535 and not have 255 as its
    // low byte. Bytes 44 and 1 give back 256 + 44 = 300.
    call::evt_store_int(rdram, script, room_word(k), lo == kNoneByte ? kNone : (hi << 8) | lo);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSamX628Section, 0x80240264, sam_x628_LoadRoomVarsFromBytes)

int32_t sam_x628_MakeNumberList(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace sam_x628_room;
  // Each call allocates 368 bytes and leaves them allocated; the address in local word 0 is how
  // the script reaches them.
  const guest::addr_t list = call::game_alloc(rdram, 4 * kListWords);
  for (int32_t k = kNumbers - 1; k >= 0; --k)
    guest::store<int32_t>(rdram, list + 4 * static_cast<guest::addr_t>(k), kFirstNumber + k);
  // Words 0 to 90 hold 128 to 218, and this zero in word 91 ends the list.
  guest::store<int32_t>(rdram, list + 4 * kNumbers, 0);
  call::evt_store_int(rdram, script, local_word(0), static_cast<int32_t>(list));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSamX628Section, 0x802403A0, sam_x628_MakeNumberList)

}  // namespace game
