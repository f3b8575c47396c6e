#pragma once

// The functions over the records of game_data/entities.h.

#include "game_data/entities.h"

namespace game {

// The Entity in slot id & 0xFFF of the current table, or a null view.
Entity entity_lookup(guest::Rdram rdram, int32_t id);
// The kind type of the entity in a slot, -1 for an empty slot.
int32_t entity_type_of(guest::Rdram rdram, int32_t slot);
// (blueprint, x, y, z, rotation y, up to three extra words, 0x80000000): the new
// entity's slot, -1 when the table is full.
int32_t create_entity(guest::Rdram rdram, EntityKindDescriptor blueprint, int32_t x, int32_t y, int32_t z,
                      int32_t rotation_y, guest::VarArgs extra);
void entity_destroy(guest::Rdram rdram, int32_t slot);
guest::addr_t entity_table_for_mode(guest::Rdram rdram);
void entities_init(guest::Rdram rdram, int32_t keep);
// Selects the tables of the current mode again without emptying them.
void entity_tables_select(guest::Rdram rdram);

}  // namespace game
