// The item kind-flag test, one shared source of the room overlays.

#include "data/game_data.h"
#include "room_shared_1/item_kind_flag.h"

#include "data/player_data.h"
#include "player_data/abilities.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint16_t kKindFlag40 = 0x40;
constexpr int32_t kLastItemId = 0xFFFF;

}  // namespace

int32_t TestItemKindFlag40(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t item = args.next_int();
  // This 0 stands as the answer for a clear bit and for an id out of range alike; only a set bit
  // replaces it.
  script.localWords(0) = 0;
  // Must come before the cast below, which would turn -1 into 0xFFFFFFFF and load from an
  // unrelated address.
  if (item >= 0 && item <= kLastItemId) {
    const auto flags =
        guest::load<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags);
    if ((flags & kKindFlag40) != 0)
      script.localWords(0) = 1;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
