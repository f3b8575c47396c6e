// The lookup of an item entity by its slot.

#include "messages_items/item_entities.h"

#include "guest/resident_sections.h"

namespace game {

ItemEntity item_entity_lookup(guest::Rdram rdram, int32_t index) {
  if (index < 0 || index >= kItemEntitySlots)
    return ItemEntity(rdram, 0);
  return ItemEntity(rdram,
                    guest::load<uint32_t>(rdram, current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(index)));
}
GUEST_FUNCTION(guest::kSection2, 0x80130F58, item_entity_lookup)

}  // namespace game
