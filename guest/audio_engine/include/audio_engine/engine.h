#pragma once

// The engine layer between the players and the synthesizer: the globals record, the 24
// per-voice request records the players fill, the volume fades, and the per-frame and
// per-update scheduling the frame builder runs.

#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// One voice's requests for the next update, and who owns its note.
struct AuVoice : guest::Record<AuVoice, 0x48> {
  using Record::Record;
  GUEST_FIELD(uint32_t, instrument, 0x00);
  GUEST_FIELD(float, pitch, 0x04);
  GUEST_FIELD(int32_t, ramp_samples, 0x08);
  GUEST_FIELD(int16_t, target_volume, 0x0C);
  GUEST_FIELD(uint8_t, pan, 0x0E);
  GUEST_FIELD(uint8_t, fx_amount, 0x0F);
  GUEST_FIELD(uint8_t, bus, 0x10);
  GUEST_FIELD(uint32_t, attack_script, 0x14);
  GUEST_FIELD(uint32_t, release_script, 0x18);
  GUEST_FIELD(uint32_t, envelope_read, 0x1C);  // 0 = no envelope running
  GUEST_FIELD(uint32_t, envelope_word_20, 0x20);
  GUEST_FIELD(int32_t, segment_duration, 0x24);  // microseconds
  GUEST_FIELD(int32_t, segment_left, 0x28);      // microseconds; -1 = holding
  GUEST_FIELD(float, segment_slope, 0x2C);       // level per microsecond
  GUEST_FIELD(int32_t, envelope_scale, 0x30);    // 0 to 128
  GUEST_FIELD(uint32_t, loop_start, 0x34);
  GUEST_FIELD(uint8_t, loop_count, 0x38);
  GUEST_FIELD(uint8_t, segment_level, 0x39);
  GUEST_FIELD(uint8_t, segment_target, 0x3A);
  GUEST_FIELD(uint8_t, time_code, 0x3B);
  GUEST_FIELD(uint8_t, envelope_byte_3c, 0x3C);
  GUEST_FIELD(uint8_t, envelope_flags, 0x3D);
  GUEST_FIELD(uint8_t, relative_release, 0x3E);
  GUEST_FIELD(uint8_t, level_scale, 0x3F);   // 128 = unity
  GUEST_FIELD(int16_t, voice_volume, 0x40);  // written by the player
  GUEST_FIELD(uint8_t, stop_request, 0x42);
  GUEST_FIELD(uint8_t, request_flags, 0x43);
  GUEST_FIELD(uint8_t, start_priority, 0x44);
  GUEST_FIELD(uint8_t, owner_priority, 0x45);  // 0 = free
};

inline constexpr uint8_t kVoiceStartNote = 0x02;
inline constexpr uint8_t kVoiceVolumeChanged = 0x04;
inline constexpr uint8_t kVoicePitchChanged = 0x08;
inline constexpr uint8_t kVoicePanFxChanged = 0x10;

// Envelope flags.
inline constexpr uint8_t kEnvReleasing = 0x01;
inline constexpr uint8_t kEnvSplitPending = 0x02;
inline constexpr uint8_t kEnvReleaseRequested = 0x10;
inline constexpr uint8_t kEnvVolumeRequested = 0x20;

// A volume fade (and, in a song player, the song level behind it).
struct AuFade : guest::Record<AuFade, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, level, 0x00);  // 16.16: the high halfword is the volume
  GUEST_FIELD(int32_t, step, 0x04);
  GUEST_FIELD(int16_t, target, 0x08);
  GUEST_FIELD(int16_t, remaining, 0x0A);  // 0 = no fade running
  GUEST_FIELD(uint32_t, end_callback, 0x0C);
  GUEST_FIELD(int32_t, song_level, 0x10);
  GUEST_FIELD(int32_t, song_level_step, 0x14);
  GUEST_FIELD(int16_t, song_level_target, 0x18);
  GUEST_FIELD(int16_t, song_level_remaining, 0x1A);
  GUEST_FIELD(uint32_t, output_scale, 0x1C);  // 0x8000 = unity
};

struct AuGlobals : guest::Record<AuGlobals, 6624> {
  using Record::Record;
  GUEST_FIELD(float, output_rate, 0x0000);
  GUEST_FIELD(uint32_t, default_instrument, 0x0004);
  GUEST_FIELD(uint32_t, archive_address, 0x001C);
  GUEST_FIELD(uint32_t, archive_index, 0x0020);
  GUEST_FIELD(uint32_t, archive_count, 0x0024);
  GUEST_FIELD(uint32_t, song_table, 0x002C);
  GUEST_FIELD(uint32_t, song_count, 0x0030);
  GUEST_FIELD(uint32_t, resident_banks, 0x0034);
  GUEST_FIELD(uint32_t, resident_banks_size, 0x0038);
  GUEST_FIELD(uint32_t, extra_files, 0x003C);
  GUEST_STRIDED_ARRAY(uint8_t, bus_fx_preset, 0x0040, 4, 4);
  GUEST_STRIDED_ARRAY(uint8_t, bus_fx_pending, 0x0041, 4, 4);
  GUEST_FIELD(uint8_t, delay_pending, 0x0050);
  GUEST_FIELD(uint8_t, delay_bus, 0x0051);
  GUEST_FIELD(uint8_t, delay_length, 0x0052);
  GUEST_FIELD(uint8_t, delay_side, 0x0053);
  GUEST_FIELD(uint32_t, drum_table, 0x0054);
  GUEST_FIELD(uint32_t, preset_table, 0x0058);
  GUEST_FIELD(uint32_t, song_buffer_0, 0x005C);
  GUEST_FIELD(uint32_t, song_buffer_1, 0x0060);
  GUEST_FIELD(uint32_t, single_sequence_buffer, 0x0064);
  GUEST_FIELD(uint32_t, sequence_set_buffer, 0x0068);
  GUEST_FIELD(uint32_t, suspend_buffer, 0x006C);
  GUEST_FIELD(uint8_t, suspend_byte_70, 0x0070);
  GUEST_FIELD(uint8_t, suspend_byte_71, 0x0071);
  GUEST_FIELD(uint32_t, restore_suspended, 0x0080);
  GUEST_FIELD(uint32_t, music_event_write, 0x0090);
  GUEST_FIELD(uint32_t, music_events, 0x0094);
  GUEST_FIELD(int32_t, music_event_count, 0x0098);
  GUEST_FIELD(int32_t, music_event_reset, 0x009C);
  GUEST_FIELD(uint32_t, sfx_data, 0x00A0);
  GUEST_FIELD(uint32_t, frame_callback, 0x00A4);
  GUEST_FIELD(uint32_t, second_callback, 0x00A8);
  GUEST_ARRAY(uint32_t, instrument_groups, 0x12EC, 8);
  GUEST_FIELD(uint8_t, delay_suspension, 0x130C);
  GUEST_ARRAY(uint32_t, song_bank_buffers, 0x1310, 3);
  GUEST_SUBRECORDS(AuVoice, voice, 0x1320, 24);
};

inline constexpr int32_t kVoiceCount = 24;
inline constexpr int32_t kBusCount = 4;

inline constexpr guest::GlobalPointer<AuGlobals> au_globals{0x8009A5C0};
GUEST_DATA(guest::kNoSection, 0x8009A664, au_bgm_player_0, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5FC, au_bgm_player_1, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5CC, au_unused_song_player, guest::Global<uint32_t>)
// 1 while a BGM start or resume on the main thread rewrites a player record: the audio
// thread then leaves both BGM players alone.
GUEST_DATA(guest::kMainSection, 0x80078DB0, au_bgm_busy, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5E8, au_frame_callback_copy, guest::Global<uint32_t>)
// Game data: the cents-to-ratio tables.
GUEST_DATA(guest::kMainSection, 0x80078730, au_cents_fine_up, guest::GlobalArray<float, 128>)
GUEST_DATA(guest::kMainSection, 0x80078930, au_cents_coarse_up, guest::GlobalArray<float, 32>)
GUEST_DATA(guest::kMainSection, 0x800789B0, au_cents_fine_down, guest::GlobalArray<float, 128>)
GUEST_DATA(guest::kMainSection, 0x80078BB0, au_cents_coarse_down, guest::GlobalArray<float, 128>)

// The engine's start-up has run: game code that asks for sound before it finds nothing to ask.
inline bool au_engine_started(guest::Rdram rdram) { return au_globals.pointer(rdram) != 0; }

// A time in milliseconds as a count of 184-sample updates.
inline constexpr int16_t au_updates_for_ms(int32_t ms) { return static_cast<int16_t>(ms * 1000 / 5750); }

// Start-up of the globals record and the player records, from the synthesizer's heap.
void au_engine_globals_init(guest::Rdram rdram, int32_t rate);
void au_apply_engine_requests(guest::Rdram rdram, AuGlobals globals);
void au_update_frame(guest::Rdram rdram);
void au_update_players(guest::Rdram rdram);

void au_fade_init(guest::Rdram rdram, AuFade fade, int32_t ms, int32_t start, int32_t target);
void au_fade_update(guest::Rdram rdram, AuFade fade);
void au_fade_stop(guest::Rdram rdram, AuFade fade);
void au_fade_refresh(guest::Rdram rdram, AuFade fade);
void au_song_level_set(guest::Rdram rdram, AuFade fade, int32_t volume);
void au_song_level_ramp(guest::Rdram rdram, AuFade fade, int32_t ms, int32_t target);
void au_song_level_update(guest::Rdram rdram, AuFade fade);
void au_bus_set_scaled_gain(guest::Rdram rdram, uint8_t bus, int16_t volume, uint32_t scale);
void au_bus_set_gain(guest::Rdram rdram, uint8_t bus, int16_t gain);
void au_voice_release(guest::Rdram rdram, AuVoice voice, uint8_t number);
void au_voice_release_owned(guest::Rdram rdram, AuVoice voice, uint8_t number);
float au_cents_to_ratio(guest::Rdram rdram, int32_t cents);
// Clears the request record's envelope position and owner: the players see the voice free.
void au_engine_voice_free(guest::Rdram rdram, uint8_t voice);

// Voice envelopes: byte scripts of segments that the update turns into targets and ramps.
GUEST_DATA(guest::kMainSection, 0x800785A0, au_env_time_table, guest::GlobalArray<int32_t, 128>)  // microseconds
void au_env_init_voices(guest::Rdram rdram, AuGlobals globals);
void au_env_start(guest::Rdram rdram, AuVoice voice, uint32_t attack, uint32_t release);
void au_env_update(guest::Rdram rdram, AuGlobals globals);
int32_t au_env_time_to_samples(int32_t microseconds);
uint8_t au_env_read_controls(guest::Rdram rdram, AuVoice voice);
void au_env_finish_split(guest::Rdram rdram, AuVoice voice);
void au_env_reclaim_ended_voices(guest::Rdram rdram, AuGlobals globals);
void au_env_request_volume_update(guest::Rdram rdram, AuVoice voice);

uint32_t au_get_player(guest::Rdram rdram, int32_t kind);
void au_get_bgm_player(guest::Rdram rdram, int32_t index, uint32_t out_player);
void au_get_bgm_player_and_buffer(guest::Rdram rdram, int32_t index, uint32_t out_buffer, uint32_t out_player);
uint32_t au_get_suspend_buffer(guest::Rdram rdram, int32_t index);

}  // namespace game
