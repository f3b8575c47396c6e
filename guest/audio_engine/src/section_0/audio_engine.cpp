/*
 * Turns sound effects on and off through one flag byte in the sound effect manager, storing 0 to
 * enable and 1 to disable, while the stereo and mono output calls do nothing at all.
 */
#include "audio_engine/audio_engine.h"

#include "guest/main_section.h"

namespace game {

void snd_output_stereo(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8005615C, snd_output_stereo)

void snd_output_mono(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80056180, snd_output_mono)

void snd_enable_sfx(guest::Rdram rdram) {
  guest::store<uint8_t>(rdram, sound_effect_manager(rdram) + kSoundEffectsDisabled, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80056204, snd_enable_sfx)

void snd_disable_sfx(guest::Rdram rdram) {
  guest::store<uint8_t>(rdram, sound_effect_manager(rdram) + kSoundEffectsDisabled, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80056228, snd_disable_sfx)

}  // namespace game
