#pragma once

// What the item-entity sources share: the floor probe under an entity, the item table's
// type flags and the halt on a full table or an empty heap.

#include <cstdint>

#include "game_data/item_entities.h"

namespace game {

// The collision mask of every item probe.
inline constexpr uint32_t kItemCollisionMask = 0x20000;

// The entity's shadow moved to the floor below it, tilted and scaled by its height.
void place_item_shadow(guest::Rdram rdram, ItemEntity entity);
// The item table's type flags of an item.
uint16_t item_type_flags(guest::Rdram rdram, int32_t item);
// Reports what failed and halts the game thread.
[[noreturn]] void item_entity_fatal(guest::Rdram rdram, const char* what);

}  // namespace game
