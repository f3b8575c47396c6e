// The immediate drawing that boxes and banners use. It grows here with the message
// drawing: until then drawing a message draws nothing.

#include "guest/resident_sections.h"
#include "messages_items/messages.h"

namespace game {

void msg_draw_immediate(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x801264EC, msg_draw_immediate)

}  // namespace game
