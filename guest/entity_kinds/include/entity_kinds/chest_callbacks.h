#pragma once

// The chests' blueprint inits and the small callbacks their command lists call around
// the item scene: the set-up of the chest's data at creation, the bound script's mark,
// the end of the item scene's input lock, and the giant chest's wait for a map script.

#include "entities_models/entities.h"
#include "guest/call.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

// The fields of a chest's data buffer that its set-up and item callbacks touch.
struct ChestItemFields : guest::Record<ChestItemFields, 0x34> {
  using Record::Record;
  GUEST_FIELD(uint16_t, save_flag, 0x00);     // 0xFFFF none
  GUEST_FIELD(uint8_t, giant, 0x07);          // 1: the opening continues the command list
  GUEST_FIELD(int32_t, item, 0x10);           // 0 none, -1 taken
  GUEST_FIELD(int32_t, item_entity, 0x14);    // the item shown above the giant chest
  GUEST_FIELD(uint8_t, item_released, 0x30);  // set by a map script: the item scene may end
};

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
