// The item-entity creations the encounter code asks for, and the pickup query. The
// creations grow here with the item entities: until then no item entity is made (the
// index answered is slot 0).

#include "guest/resident_sections.h"
#include "messages_items/messages.h"

namespace game {

int32_t make_item_entity(guest::Rdram, int32_t, float, float, float, int32_t, int32_t, int32_t, int32_t) { return 0; }
GUEST_FUNCTION(guest::kSection2, 0x801313F4, make_item_entity)

int32_t item_entity_spawn_ex(guest::Rdram, int32_t, float, float, float, int32_t, int32_t, int32_t) { return 0; }
GUEST_FUNCTION(guest::kSection2, 0x80131AC8, item_entity_spawn_ex)

// Non-zero while either pickup state is set.
int32_t item_pickup_busy(guest::Rdram rdram) {
  return item_pickup_active(rdram) != 0 || item_pending_collect(rdram) != 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801341E8, item_pickup_busy)

}  // namespace game
