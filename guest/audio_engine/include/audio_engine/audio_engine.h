#pragma once

// The audio engine's start-up, its per-frame updates, its resets and its sound and
// music requests: the entries the main thread, the frame step, the game initialisation
// and the game states call. They grow here with the engine.

#include "data/audio_engine.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

void bgm_update_music_control(guest::Rdram rdram);
// The second sequence player's game-side control: its per-frame step and its reset.
void sound_seq2_update(guest::Rdram rdram);
void sound_manager_update(guest::Rdram rdram);
void sound_loops_stop_all(guest::Rdram rdram);
void music_players_init(guest::Rdram rdram);
void sound_seq2_init(guest::Rdram rdram);
void sound_manager_init(guest::Rdram rdram);
// Sets the two sound-pair selectors, which script functions set, to 0.
void clear_room_script_halfwords(guest::Rdram rdram);

// The sound and music settings the game states change and restore.
GUEST_DATA(guest::kNoSection, 0x80159AD4, sound_mode, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80159AE2, music_volume, guest::Global<uint16_t>)
GUEST_DATA(guest::kNoSection, 0x80159AE4, music_volume_target, guest::Global<int16_t>)  // the music moves toward it
inline constexpr int16_t kMusicVolumeFull = 8;
inline constexpr int16_t kMusicVolumeHalf = 4;

void snd_output_stereo(guest::Rdram rdram);
void snd_output_mono(guest::Rdram rdram);
// New sound effects are played again, or ignored (the sound-effect player's blocked flag).
void snd_enable_sfx(guest::Rdram rdram);
void snd_disable_sfx(guest::Rdram rdram);
// 1 restarts the sounds of the current looping-sound bank, 0 clears the bank.
void sound_loops_restart_or_clear(guest::Rdram rdram, int32_t restart);
void sound_set_mode(guest::Rdram rdram, int32_t mode);
int32_t sound_get_mode(guest::Rdram rdram);
void sound_start(guest::Rdram rdram, int32_t sound);
// Starts a sound effect with a volume, a pan (64: the centre) and a pitch.
void sound_halt(guest::Rdram rdram, int32_t sound);
void sound_play_positional(guest::Rdram rdram, int32_t sound, uint32_t flags, float x, float y, float z);
void music_restore_previous_song(guest::Rdram rdram);
void music_switch_to_alternate_song(guest::Rdram rdram);
void music_set_alternate_song(guest::Rdram rdram, int32_t song, int32_t variation);
void music_volumes_init(guest::Rdram rdram);
// Song -1 stops the player's song. 1: queued, ignored or stopped; 2: the song was set
// already.
int32_t music_set_song(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t fade_ms,
                       int32_t volume);
int32_t music_stop_both(guest::Rdram rdram);  // 1
void music_volume_target_half(guest::Rdram rdram);
void music_volume_target_full(guest::Rdram rdram);

}  // namespace game
