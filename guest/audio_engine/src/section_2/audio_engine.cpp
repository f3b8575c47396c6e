#include "audio_engine/audio_engine.h"

#include "guest/resident_sections.h"

namespace game {

void bgm_update_music_control(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014A548, bgm_update_music_control)

void ambient_sound_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147264, ambient_sound_update)

void music_players_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014A498, music_players_init)

void ambient_sound_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147230, ambient_sound_init)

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
