// The item entity kept above an NPC, one shared source of the rooms that carry it.

#include "room_shared_8/item_above_npc.h"

#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"

namespace game {

namespace item_above_npc {

constexpr int32_t kOwnerNpc = -1;
constexpr int32_t kNpcAddressBelow = -270000000;  // a value below it is a record's address
constexpr float kHeightAbove = 30.0f;
// The scratch words of the call in progress.
constexpr int kNpcWord = 0, kItemWord = 1, kRunWord = 2;

}  // namespace item_above_npc

int32_t KeepItemAboveNpc(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace item_above_npc;
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t named = args.next_int();
    const int32_t item = args.next_int();
    const int32_t run = args.next_raw();
    guest::addr_t npc = static_cast<guest::addr_t>(named);
    if (named == kOwnerNpc)
      npc = call::find_npc_by_id(rdram, script.ownerNpcId()).address();
    else if (named >= kNpcAddressBelow)
      npc = call::find_npc_by_id(rdram, named).address();
    script.scratch(kNpcWord) = npc;
    script.scratch(kItemWord) = static_cast<uint32_t>(item);
    script.scratch(kRunWord) = static_cast<uint32_t>(run);
  }
  if (call::evt_resolve_int(rdram, script, static_cast<int32_t>(script.scratch(kRunWord).get())) == 0)
    return kScriptDoneGoOn;
  const Vec3f pos = NpcRecord(rdram, script.scratch(kNpcWord)).pos();
  call::item_entity_move_to(rdram, static_cast<int32_t>(script.scratch(kItemWord).get()), pos.x(),
                            pos.y() + kHeightAbove, pos.z());
  return kScriptBlocked;
}

}  // namespace game
