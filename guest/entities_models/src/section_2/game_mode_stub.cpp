/*
 * An empty function registered at its guest address; calling it changes nothing.
 */
#include "entities_models/game_mode_stub.h"

#include "guest/resident_sections.h"

namespace game {

void game_mode_stub(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80112B90, game_mode_stub)

}  // namespace game
