/*
 * Gives two guest entry points in section 2 empty bodies, so calling them changes no state.
 */
#include "audio_engine/audio_engine.h"

#include "guest/resident_sections.h"

namespace game {

void ambient_sound_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147264, ambient_sound_update)

void ambient_sound_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147230, ambient_sound_init)

}  // namespace game
