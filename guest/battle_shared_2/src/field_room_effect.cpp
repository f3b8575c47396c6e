// Effect 0x82 chosen by the field room, one shared source of the battle areas' files
// that include it.

#include "battle_shared_2/field_room_effect.h"

#include "calls/system_library.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/room_loading.h"
#include "script_interpreter/native.h"

namespace game {

int32_t SpawnEffectForFieldRoom(guest::Rdram rdram, const FieldRoomEffectCopy& copy, ScriptInstance, bool) {
  int32_t kind = 0;
  for (int32_t i = 0; i < kFieldRoomEffectNames; ++i) {
    const GameStatusRecord status = game_status(rdram);
    const guest::addr_t room = area_table(rdram).at(status.area()).room(status.room()).name();
    const auto listed = guest::load<guest::addr_t>(rdram, copy.room_names + 4 * static_cast<uint32_t>(i));
    if (call::compare_strings(rdram, room, listed) == 0) {
      kind = 1;
      break;
    }
  }
  effects::spawn_effect_82(rdram, kind, 0.0f, 0.0f, 0.0f, 0, 0);
  return kScriptDoneGoOn;
}

}  // namespace game
