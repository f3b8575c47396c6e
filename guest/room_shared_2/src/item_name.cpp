// The item name reader, one shared source of the rooms with the local-variable stash.

#include "data/game_data.h"
#include "room_shared_2/item_name.h"

#include "data/player_data.h"
#include "player_data/abilities.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kIgnoredIdBits = 0x000F0000;
constexpr uint32_t kLastIndex = 0xFFFF;

}  // namespace

int32_t GetBaseRecordWord(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const ScriptVar variable = ScriptArgs(script).next_var();
  const uint32_t index = static_cast<uint32_t>(variable.get_int()) & ~kIgnoredIdBits;
  if (index <= kLastIndex)
    variable.set_int(guest::load<int32_t>(rdram, data::kItemTable + kItemRecordSize * index));
  return kScriptDoneGoOn;
}

}  // namespace game
