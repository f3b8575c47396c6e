// Section 255's item: the item's HP and FP values and whether they hurt.

#include "../item_potency.h"
#include "battle_unique/item_values.h"
#include "game_data/item_table.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s255_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemRecord item = item_record(rdram, args.next_int());
  const int32_t hp = item.hp_value(), fp = item.fp_value();
  script.localWords(kPotencyHpLocal) = hp;
  script.localWords(kPotencyFpLocal) = fp;
  script.localWords(kPotencyHurtsLocal) = potency_hurts(hp, fp);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay255, 0x802A1484, battle_move_s255_ReadItemPotency)

}  // namespace game
