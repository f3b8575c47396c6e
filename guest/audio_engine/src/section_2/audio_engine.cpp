#include "audio_engine/audio_engine.h"

#include "guest/resident_sections.h"

namespace game {

void bgm_update_music_control(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014A548, bgm_update_music_control)

void ambient_sound_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147264, ambient_sound_update)

void sound_loops_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80149734, sound_loops_update)

void sound_loops_stop_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80149838, sound_loops_stop_all)

void music_players_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014A498, music_players_init)

void ambient_sound_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147230, ambient_sound_init)

void sound_manager_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80149618, sound_manager_init)

}  // namespace game
