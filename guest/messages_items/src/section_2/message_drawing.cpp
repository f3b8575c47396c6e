// The message measures and the immediate drawing that boxes and banners use. They grow
// here with the message system: until then a message measures 0 wide and one line, and
// drawing it draws nothing.

#include "guest/resident_sections.h"
#include "messages_items/messages.h"

namespace game {

int32_t msg_measure_width(guest::Rdram, int32_t, int32_t) { return 0; }
GUEST_FUNCTION(guest::kSection2, 0x80126474, msg_measure_width)

int32_t msg_count_lines(guest::Rdram, int32_t) { return 1; }
GUEST_FUNCTION(guest::kSection2, 0x801264B0, msg_count_lines)

void msg_draw_immediate(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x801264EC, msg_draw_immediate)

}  // namespace game
