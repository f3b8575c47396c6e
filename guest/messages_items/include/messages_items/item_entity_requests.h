#pragma once

// The item-entity operations the script natives ask for, declared here until their
// bodies are written with the rest of the item entities.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/resident_sections.h"

namespace game {

// A new item entity of the item (with flag bits) at the point: its index.
int32_t item_entity_spawn(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                          int32_t pickup_word);
GUEST_PENDING(guest::kSection2, 0x80131A94, item_entity_spawn)
// An item entity of spawn kind 28 at the player, which removes itself when its display
// ends: its index.
int32_t item_entity_spawn_at_player(guest::Rdram rdram, int32_t item, int32_t variant, int32_t extra);
GUEST_PENDING(guest::kSection2, 0x80131B00, item_entity_spawn_at_player)
void item_entity_add_flags(guest::Rdram rdram, int32_t index, uint32_t bits);
GUEST_PENDING(guest::kSection2, 0x80134148, item_entity_add_flags)
void remove_item_entity_by_index(guest::Rdram rdram, int32_t index);
GUEST_PENDING(guest::kSection2, 0x801339FC, remove_item_entity_by_index)

}  // namespace game
