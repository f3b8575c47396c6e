// The item entities' UI pass, which hands each entity to the UI handler of its spawn
// kind, and the orthographic pass.

#include "boot_core/display_list.h"
#include "calls/messages_items.h"
#include "guest/resident_sections.h"
#include "messages_items/item_entities.h"

namespace game {

void draw_ui_item_entities(guest::Rdram rdram) {
  if ((game_flags(rdram) & kGameFlagsStopItemUi) != 0)
    return;
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e(rdram,
                       guest::load<uint32_t>(rdram, current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(slot)));
    if (e.address() == 0 || e.flags() == 0)
      continue;
    const int8_t kind = e.spawn_kind();
    if (kind == kItemKindCollectOnTouch)
      call::draw_item_entity_touch_ui(rdram, e);
    else if (kind == kItemKindStatic || kind == kItemKindStaticNoWorldDraw)
      call::draw_item_entity_static_ui(rdram, e);
    else if (item_kind_moves(kind))
      call::update_item_entity_expiry_blink(rdram, e);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80132D94, draw_ui_item_entities)

// The orthographic pass draws nothing yet.
void item_entities_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80132E54, item_entities_render)

}  // namespace game
