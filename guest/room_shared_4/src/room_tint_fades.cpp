// The room tint fades, one shared source of the town rooms that carry them.

#include "room_shared_4/room_tint_fades.h"

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/item_entities.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace room_tint_fades {

constexpr int32_t kPartnerNpcId = -4;  // the NPC the partner code makes for the follower
constexpr int32_t kNpcSlots = 64, kItemEntitySlots = 256;
constexpr int32_t kAmountStep = 8, kFullAmount = 255;
constexpr int32_t kTintBlend = 1, kTintOff = 0;  // the models' high selector and the background's
constexpr int kAmount = 0, kRestorePending = 1;  // the scratch words

void set_black(guest::Rdram rdram, int32_t amount) {
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(amount));
}

void set_tint(guest::Rdram rdram, int32_t mode) {
  call::all_models_set_tint_mode(rdram, mode);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), static_cast<uint8_t>(mode));
}

// Marks (or unmarks) every NPC in use but the partner's and the spared one, and every
// created item entity, to fade with the blend amount.
void mark_all(guest::Rdram rdram, const RoomTintCopy& copy, bool mark) {
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    const NpcRecord npc = call::npc_by_list_index(rdram, i);
    if (npc.is_null() || npc.flags() == 0)
      continue;
    const int32_t id = npc.npc_id();
    if (id != kPartnerNpcId && id != copy.spared_npc_id)
      npc.flags() = mark ? npc.flags() | kNpcBlendAlpha : npc.flags() & ~kNpcBlendAlpha;
  }
  for (int32_t i = 0; i < kItemEntitySlots; ++i) {
    const ItemEntity item = call::item_entity_lookup(rdram, i);
    if (item.is_null() || (item.flags() & kItemEntityGrounded) == 0)
      continue;
    item.flags() = mark ? item.flags() | kItemEntityBlendFade : item.flags() & ~kItemEntityBlendFade;
  }
}

guest::Field<int32_t> word(ScriptInstance script, int i) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(i).address());
}

}  // namespace room_tint_fades

int32_t FadeInRoomTint(guest::Rdram rdram, const RoomTintCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace room_tint_fades;
  const guest::Field<int32_t> amount = word(script, kAmount);
  if (isInitialCall) {
    set_tint(rdram, kTintBlend);
    set_black(rdram, 0);
    mark_all(rdram, copy, true);
    amount = 0;
  }
  amount = amount + kAmountStep > kFullAmount ? kFullAmount : amount + kAmountStep;
  set_black(rdram, amount);
  return amount == kFullAmount ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t FadeOutRoomTint(guest::Rdram rdram, const RoomTintCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace room_tint_fades;
  const guest::Field<int32_t> amount = word(script, kAmount);
  const guest::Field<int32_t> restore_pending = word(script, kRestorePending);
  if (isInitialCall) {
    set_black(rdram, kFullAmount);
    amount = kFullAmount;
    restore_pending = 0;
  }
  amount = amount - kAmountStep < 0 ? 0 : amount - kAmountStep;
  set_black(rdram, amount);
  // The call that reaches 0 still waits; the next one restores the room.
  if (amount == 0 && restore_pending == 0) {
    restore_pending = 1;
    return kScriptBlocked;
  }
  if (restore_pending != 1)
    return kScriptBlocked;
  set_tint(rdram, kTintOff);
  mark_all(rdram, copy, false);
  return kScriptDoneGoOn;
}

}  // namespace game
