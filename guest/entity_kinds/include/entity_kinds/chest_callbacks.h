#pragma once

// The chests' blueprint inits and the small callbacks their command lists call around
// the item scene: the set-up of the chest's data at creation, the bound script's mark,
// the end of the item scene's input lock, and the giant chest's wait for a map script.

#include "entity_kinds/chests.h"
#include "game_data/entities.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr uint16_t kChestNoSaveFlag = 0xFFFF;
inline constexpr float kGiantChestScale = 0.56f;

void entity_Chest_setup_data(guest::Rdram rdram, Entity chest);
void entity_Chest_init(guest::Rdram rdram, Entity chest);
void entity_GiantChest_init(guest::Rdram rdram, Entity chest);
void entity_Chest_clear_item(guest::Rdram rdram, Entity chest);
void entity_Chest_mark_script(guest::Rdram rdram, Entity chest);
void entity_Chest_end_item_lock(guest::Rdram rdram, Entity chest);
void entity_GiantChest_await_item_taken(guest::Rdram rdram, Entity chest);

}  // namespace game
