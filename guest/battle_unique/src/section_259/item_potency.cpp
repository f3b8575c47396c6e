// Section 259's item: the item's HP and FP values, its kind by type flag 0x100 and
// whether its values hurt.

#include "../item_potency.h"
#include "battle_unique/item_values.h"
#include "game_data/item_table.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint16_t kS259KindFlag = 0x100;

}  // namespace

int32_t battle_move_s259_ReadItemPotency(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemRecord item = item_record(rdram, args.next_int());
  script.localWords(kPotencyHpLocal) = item.hp_value();
  script.localWords(kPotencyKindLocal) = 0;
  script.localWords(kPotencyFpLocal) = item.fp_value();
  if ((item.type_flags() & kS259KindFlag) != 0)
    script.localWords(kPotencyKindLocal) = 1;
  script.localWords(kPotencyHurtsLocal) =
      potency_hurts(script.localWords(kPotencyHpLocal), script.localWords(kPotencyFpLocal));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay259, 0x802A15A0, battle_move_s259_ReadItemPotency)

}  // namespace game
