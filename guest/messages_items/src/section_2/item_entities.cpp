// The item-entity tables: their reset and reselection, the lookup by slot, and hiding
// and showing an entity with its shadow.

#include "data/game_data.h"
#include "messages_items/item_entities.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "game_data/game_status.h"
#include "game_data/shadows.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Points the shared table address at the battle or the world table, according to the game status,
// and resets the state around it. Initialising also empties the chosen table and registers the
// drawing hooks, while reselecting leaves the slots as they are. Lookups and drawing go through
// the selected table, so one of the two must run before them and again when the battle state
// changes.
void select_item_entity_table(guest::Rdram rdram) {
  data::current_item_entity_table(rdram) =
      game_status(rdram).in_battle() != 0 ? data::kBattleItemEntityTable : data::kWorldItemEntityTable;
}

}  // namespace

void item_entities_init(guest::Rdram rdram) {
  select_item_entity_table(rdram);
  const guest::addr_t table = data::current_item_entity_table(rdram);
  // The words are only zeroed; no entity, physics block or shadow is freed here.
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot)
    guest::store<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(slot), 0);
  data::item_entities_created(rdram) = 0;
  data::item_sparkle_offset_x(rdram) = 0;
  data::item_sparkle_offset_y(rdram) = 0;
  data::item_sparkle_offset_z(rdram) = 0;
  data::item_entity_parity(rdram) = 0;
  data::item_pickup_active(rdram) = 0;
  data::item_pending_collect(rdram) = 0;
  // A battle leaves the selected render group alone, so the world's choice survives it.
  if (game_status(rdram).in_battle() == 0)
    data::item_render_group(rdram) = 0;
  call::render_hook_add_world(rdram, 0, call::queue_item_entities_world.address);
  call::render_hook_add_front_ui(rdram, 0, call::draw_ui_item_entities.address);
}
GUEST_FUNCTION(guest::kSection2, 0x80130FF0, item_entities_init)

void item_entities_reselect(guest::Rdram rdram) {
  // The table's entities are kept, but an active or pending pickup is forgotten.
  select_item_entity_table(rdram);
  data::item_pickup_active(rdram) = 0;
  data::item_pending_collect(rdram) = 0;
  data::item_entities_created(rdram) = 0;
  data::item_entity_parity(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801310CC, item_entities_reselect)

ItemEntity item_entity_lookup(guest::Rdram rdram, int32_t index) {
  // An index out of range looks the same to callers as an empty slot: address 0.
  if (index < 0 || index >= kItemEntitySlots)
    return ItemEntity(rdram, 0);
  return ItemEntity(
      rdram, guest::load<uint32_t>(rdram, data::current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(index)));
}
GUEST_FUNCTION(guest::kSection2, 0x80130F58, item_entity_lookup)

void item_entity_hide(guest::Rdram rdram, ItemEntity e) {
  e.flags() |= kItemEntityHidden;
  // A negative index means that the entity has no shadow.
  if (e.shadow_index() >= 0)
    call::shadow_lookup(rdram, e.shadow_index()).flags() |= kShadowHidden;
}
GUEST_FUNCTION(guest::kSection2, 0x80130F70, item_entity_hide)

void item_entity_show(guest::Rdram rdram, ItemEntity e) {
  e.flags() &= ~kItemEntityHidden;
  if (e.shadow_index() >= 0)
    call::shadow_lookup(rdram, e.shadow_index()).flags() &= ~kShadowHidden;
}
GUEST_FUNCTION(guest::kSection2, 0x80130FAC, item_entity_show)

}  // namespace game
