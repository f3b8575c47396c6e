#include "messages_items/messages.h"

#include "guest/global.h"
#include "guest/resident_sections.h"

namespace game {

namespace {
// The message system's marker halfword; -1 is none.
constexpr guest::Global<int16_t> message_marker{0x80155C98};
}  // namespace

void update_messages(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801237D8, update_messages)

void draw_messages(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80124204, draw_messages)

// Draws a screen overlay of the given type and amount with its record.
void _render_transition_stencil(guest::Rdram, int32_t, float, guest::addr_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80136A80, _render_transition_stencil)

void item_entities_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80132E54, item_entities_render)

void msg_reset_marker(guest::Rdram rdram) { message_marker(rdram) = -1; }
GUEST_FUNCTION(guest::kSection2, 0x80123660, msg_reset_marker)

void msg_system_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80123674, msg_system_init)

void item_entities_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80130FF0, item_entities_init)

void item_entities_reselect(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801310CC, item_entities_reselect)

void update_item_entities(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80131EEC, update_item_entities)

}  // namespace game
