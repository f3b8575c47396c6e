#pragma once

// The engine-wide sound interface the game's main thread calls: output mode, volume
// levels, the effects' reverb type and blocking, the music event list and the frame
// callback. Each only writes requests the audio thread applies at its next frame or update.

#include "audio_engine/bgm_player.h"
#include "audio_engine/engine.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kMainSection, 0x80078DB4, au_packed_commands_enabled, guest::Global<uint16_t>)
GUEST_DATA(guest::kMainSection, 0x80078530, au_volume_levels, guest::GlobalArray<uint16_t, 9>)  // game data
inline constexpr uint32_t kLevelMusic = 0x01;
inline constexpr uint32_t kLevelEffects = 0x10;

void au_sound_interface_init(guest::Rdram rdram, uint32_t heap);
void au_channel_delay_suspend(guest::Rdram rdram, int32_t flag);
void au_set_volume_level(guest::Rdram rdram, uint32_t flags, uint32_t level);
void snd_set_music_volume_level(guest::Rdram rdram, uint32_t level);
void snd_set_sfx_volume_level(guest::Rdram rdram, uint32_t level);
uint8_t au_set_reverb_type(guest::Rdram rdram, uint32_t flags, uint8_t type);
uint8_t snd_set_sfx_reverb_type(guest::Rdram rdram, uint8_t type);
void snd_stop_all_effects(guest::Rdram rdram);
void au_music_events_reset(guest::Rdram rdram);
void au_music_event_post(guest::Rdram rdram, uint32_t kind, uint32_t sub_kind, uint32_t value);
void snd_get_music_events(guest::Rdram rdram, uint32_t out_list, uint32_t out_count);
void snd_reset_music_events(guest::Rdram rdram);
void snd_set_frame_callback(guest::Rdram rdram, uint32_t callback, int32_t slot);
// A request word for a BGM player's queue: the low 4 bits pick the player (1 or 2).
void snd_push_bgm_request(guest::Rdram rdram, uint32_t word);
// A packed play command: low 4 bits 1 loads and starts a song, 4 starts a sound effect.
void snd_play_command_word(guest::Rdram rdram, uint32_t word);

}  // namespace game
