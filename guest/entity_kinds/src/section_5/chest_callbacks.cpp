// The chests' inits and their item-scene callbacks.

#include "entity_kinds/chest_callbacks.h"

#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "game_data/player_frame.h"
#include "messages_items/messages.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// Fills in a chest's item, save flag, render set-up and scale at creation, and closes the item
// scene afterwards. The item word ties these callbacks together: 0 is an empty chest, -1 an item
// already gone, and other values the item itself. The giant chest waits here until its item may be
// taken, then removes the item entity and ends the input lock.
constexpr uint32_t kItemTakenAnim = 0x10002;

}  // namespace

void entity_Chest_setup_data(guest::Rdram rdram, Entity chest) {
  const auto data = kinds::data_of<ChestData>(chest);
  data.item() = static_cast<int32_t>(data::entity_creation_arguments(rdram, 0));
  data.save_flag() = kChestNoSaveFlag;
}
GUEST_FUNCTION(guest::kSection5, 0x802E7D38, entity_Chest_setup_data)

void entity_Chest_init(guest::Rdram rdram, Entity chest) {
  call::entity_Chest_setup_data(rdram, chest);
  chest.render_setup() = call::entity_Chest_setup_render.address;
}
GUEST_FUNCTION(guest::kSection5, 0x802E7D54, entity_Chest_init)

void entity_GiantChest_init(guest::Rdram rdram, Entity chest) {
  // Setting this first is harmless to the shared set-up, which writes just the item and save flag.
  // entity_Chest_open reads it to choose how the opening ends.
  kinds::data_of<ChestData>(chest).giant() = 1;
  call::entity_Chest_setup_data(rdram, chest);
  chest.render_setup() = call::entity_Chest_setup_render.address;
  chest.scale().set(kGiantChestScale, kGiantChestScale, kGiantChestScale);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7D84, entity_GiantChest_init)

void entity_Chest_clear_item(guest::Rdram, Entity chest) { kinds::data_of<ChestData>(chest).item() = -1; }
GUEST_FUNCTION(guest::kSection5, 0x802E7D28, entity_Chest_clear_item)

void entity_Chest_mark_script(guest::Rdram rdram, Entity chest) { call::entity_mark_if_bound(rdram, chest); }
GUEST_FUNCTION(guest::kSection5, 0x802E7C70, entity_Chest_mark_script)

// Any item word but 0 (the item, or -1 once taken) means the item scene took a lock.
void entity_Chest_end_item_lock(guest::Rdram rdram, Entity chest) {
  if (kinds::data_of<ChestData>(chest).item() != 0)
    call::player_end_input_lock(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7C8C, entity_Chest_end_item_lock)

void entity_GiantChest_await_item_taken(guest::Rdram rdram, Entity chest) {
  const auto data = kinds::data_of<ChestData>(chest);
  // An empty giant chest has nothing to wait for, so its command list runs on at once.
  if (data.item() == 0) {
    call::run_entity_commandlist(rdram, chest);
    return;
  }
  // Polled on each call; nothing changes until the field becomes nonzero.
  if (data.item_may_be_taken() == 0)
    return;
  call::run_entity_commandlist(rdram, chest);
  // The index was stored by entity_GiantChest_give_equipment when it spawned the item.
  call::remove_item_entity_by_index(rdram, data.item_index());
  call::player_set_anim(rdram, kItemTakenAnim);
  call::player_end_input_lock(rdram);
  // Marks the item as gone while keeping the word nonzero, so the chest still differs from an
  // empty one.
  data.item() = -1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E7CB8, entity_GiantChest_await_item_taken)

}  // namespace game
