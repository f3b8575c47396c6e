#include "game_states/npc_frame.h"

#include "guest/main_section.h"

namespace game {

void npcs_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003A7F0, npcs_queue_render)

// A counting loop without effect, once per frame step.
void npc_frame_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003857C, npc_frame_noop)

void reset_npc_list(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800384BC, reset_npc_list)

void reset_encounter_status(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E338, reset_encounter_status)

}  // namespace game
