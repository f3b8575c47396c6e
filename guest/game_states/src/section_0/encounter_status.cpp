#include "game_states/encounters.h"

#include "guest/main_section.h"

namespace game {

void reset_encounter_status(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E338, reset_encounter_status)

}  // namespace game
