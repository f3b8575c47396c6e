// Section 229's item: the item's HP and FP values, hurting when its HP value is 1.

#include "../item_potency.h"
#include "battle_unique/item_values.h"
#include "game_data/item_table.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kS229HurtingHp = 1;

}  // namespace

int32_t battle_move_s229_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemRecord item = item_record(rdram, args.next_int());
  const int32_t hp = item.hp_value();
  script.localWords(kPotencyHpLocal) = hp;
  script.localWords(kPotencyFpLocal) = item.fp_value();
  script.localWords(kPotencyHurtsLocal) = hp == kS229HurtingHp ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay229, 0x802A15A0, battle_move_s229_ReadItemPotency)

}  // namespace game
