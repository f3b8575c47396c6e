#pragma once

// The item entities: the items lying or floating in the world, each a record in one
// of 256 slots of the current item-entity table (the field's or the battle's).

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

inline constexpr int32_t kItemEntitySlots = 256;

// The fields other subsystems use so far.
struct ItemEntity : guest::Record<ItemEntity, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);  // 0x10: resting on the ground
  GUEST_FIELD(float, position_x, 0x8);
  GUEST_FIELD(float, position_y, 0xC);  // its height in world units
  GUEST_FIELD(float, position_z, 0x10);
};

// The guest address of the current table of 256 item-entity words (0 = an empty slot).
inline constexpr guest::Global<uint32_t> current_item_entity_table{0x801565A0};

// The item entity in a slot of the current table: a null view for an empty slot, and
// for an index outside 0 to 255, which names no slot.
ItemEntity item_entity_lookup(guest::Rdram rdram, int32_t index);

}  // namespace game
