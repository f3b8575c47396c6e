// The once-a-frame update of every item entity: its item script, the coin's sparkle,
// the handler of its spawn kind, and its shadow following it.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

guest::addr_t item_slot_word(guest::Rdram rdram, int32_t slot) {
  // The word is read from the table on each call, so a slot emptied since the last look shows as
  // zero.
  return guest::load<uint32_t>(rdram, data::current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(slot));
}

void run_kind_handler(guest::Rdram rdram, ItemEntity e) {
  switch (e.spawn_kind()) {
    case kItemKindCollectOnTouch:
      call::update_item_entity_touch(rdram, e);
      break;
    case kItemKindStatic:
    case kItemKindStaticNoWorldDraw:
      call::update_item_entity_static(rdram, e);
      break;
    case kItemKindPhysics3:
    case kItemKindPhysics12:
    case kItemKindPhysics16:
    case kItemKindPhysics20:
    case kItemKindPhysics23:
      call::update_item_entity_motion(rdram, e);
      break;
    case kItemKindPickup:
      call::update_item_entity_pickup(rdram, e);
      break;
    // Kinds without a handler, such as a passed kind outside the spawn table, still get their
    // script and last position updated.
    default:
      break;
  }
}

// Kind 20 has a shadow from its creation but is not followed here.
bool shadow_follows(int8_t kind) { return kind == 0 || kind == 3 || kind == 12 || kind == 16 || kind == 28; }

}  // namespace

void update_item_entities(guest::Rdram rdram) {
  if ((data::game_flags(rdram) & kGameFlagsStopItemUpdate) != 0)
    return;
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e(rdram, item_slot_word(rdram, slot));
    // An empty slot or a record whose flags are all zero is passed over.
    if (e.address() == 0 || e.flags() == 0)
      continue;
    if (e.item_id() == kItemCoin) {
      // A coin gets a new sparkle in about one frame of ten. The offsets are shared by all coins
      // and centred on zero by the subtraction of 8.
      if (call::random_number(rdram, 100) > 90) {
        call::item_entity_set_sparkle_script(rdram, e, data::kItemSparkleScript);
        data::item_sparkle_offset_x(rdram) = static_cast<int16_t>(call::random_number(rdram, 16) - 8);
        data::item_sparkle_offset_y(rdram) = static_cast<int16_t>(call::random_number(rdram, 16) - 8);
        data::item_sparkle_offset_z(rdram) = 5;
      }
      call::item_entity_update_sparkles(rdram, e);
    }
    call::item_entity_update(rdram, e);
    run_kind_handler(rdram, e);
    // The script or the handler may have removed the entity. e still holds the old address, so the
    // table is asked again before the record is touched.
    if (item_slot_word(rdram, slot) == 0)
      continue;
    const int32_t x = guest::trunc_w(e.position_x()), y = guest::trunc_w(e.position_y()),
                  z = guest::trunc_w(e.position_z());
    // Positions are compared as whole numbers, so a move from 10.2 to 10.9 costs no floor test.
    if (shadow_follows(e.spawn_kind()) && (x != e.last_pos_x() || y != e.last_pos_y() || z != e.last_pos_z()))
      place_item_shadow(rdram, e);
    e.last_pos_x() = static_cast<int16_t>(x);
    e.last_pos_y() = static_cast<int16_t>(y);
    e.last_pos_z() = static_cast<int16_t>(z);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80131EEC, update_item_entities)

}  // namespace game
