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

void sound_loops_restart_or_clear(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80149670, sound_loops_restart_or_clear)

// The engine takes the mode with the driver; the mode is remembered for the game.
void sound_set_mode(guest::Rdram rdram, int32_t mode) { sound_mode(rdram) = static_cast<uint32_t>(mode); }
GUEST_FUNCTION(guest::kSection2, 0x801497FC, sound_set_mode)

int32_t sound_get_mode(guest::Rdram rdram) { return static_cast<int32_t>(sound_mode(rdram)); }
GUEST_FUNCTION(guest::kSection2, 0x80149828, sound_get_mode)

void sound_start(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80149CB4, sound_start)

void sound_halt(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80149C6C, sound_halt)

void sound_play_positional(guest::Rdram, int32_t, uint32_t, float, float, float) {}
GUEST_FUNCTION(guest::kSection2, 0x80149D5C, sound_play_positional)

// The alternate song of music player 0, which the battles switch to and back from.
void music_restore_previous_song(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014AE6C, music_restore_previous_song)

void music_switch_to_alternate_song(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014AEF8, music_switch_to_alternate_song)

void music_set_alternate_song(guest::Rdram, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x8014AF8C, music_set_alternate_song)

void music_volumes_init(guest::Rdram rdram) {
  music_volume(rdram) = kMusicVolumeFull;
  music_volume_target(rdram) = kMusicVolumeFull;
}
GUEST_FUNCTION(guest::kSection2, 0x8014A52C, music_volumes_init)

void music_set_song(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x8014A918, music_set_song)

void music_stop_both(guest::Rdram rdram) {
  for (int32_t player : {0, 1})
    music_set_song(rdram, player, -1, 0, 250, kMusicVolumeFull);
}
GUEST_FUNCTION(guest::kSection2, 0x8014AC08, music_stop_both)

void music_volume_target_half(guest::Rdram rdram) { music_volume_target(rdram) = kMusicVolumeHalf; }
GUEST_FUNCTION(guest::kSection2, 0x8014AC5C, music_volume_target_half)

void music_volume_target_full(guest::Rdram rdram) { music_volume_target(rdram) = kMusicVolumeFull; }
GUEST_FUNCTION(guest::kSection2, 0x8014AC70, music_volume_target_full)

}  // namespace game
