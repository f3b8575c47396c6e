#include "game_states/encounters.h"

#include "guest/main_section.h"

namespace game {

void reset_encounter_status(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E338, reset_encounter_status)

void reset_encounters_for_room(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E400, reset_encounters_for_room)

void update_encounters(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E524, update_encounters)

void draw_encounter_ui(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E5B0, draw_encounter_ui)

void draw_encounter_banner_layer(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E63C, draw_encounter_banner_layer)

}  // namespace game
