#pragma once

// The second sequence player: four slots, each playing a sequence file of channel events
// on a range of up to 16 engine voices, with their own volume fades, pause and resume,
// mute and a built-in stop sequence; the sound-interface operations that write its
// requests, and the game-side control scripts use to change the sequence on slot 0.

#include "audio_engine/engine.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/main_section.h"

namespace game {

// One note on voice first + k of whichever slot started it; the first word is its key.
struct Seq2NoteRecord : guest::Record<Seq2NoteRecord, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, key, 0);  // slot << 24 | channel << 16 | note << 8 | released; 0 = free
  GUEST_FIELD(uint8_t, slot, 0);
  GUEST_FIELD(uint8_t, channel, 1);
  GUEST_FIELD(uint8_t, note, 2);
  GUEST_FIELD(uint8_t, released, 3);  // 1 after the note-off
  GUEST_FIELD(int16_t, cents, 4);     // relative to the instrument's base key
  GUEST_FIELD(uint8_t, velocity, 6);
  GUEST_FIELD(uint8_t, sustained, 7);
};

struct Seq2Channel : guest::Record<Seq2Channel, 40> {
  using Record::Record;
  static constexpr uint8_t kSustain = 0x01;
  GUEST_FIELD(uint32_t, instrument, 0x00);
  GUEST_FIELD(uint32_t, attack_script, 0x04);
  GUEST_FIELD(uint32_t, release_script, 0x08);
  GUEST_FIELD(int32_t, pitch, 0x0C);  // 16.16: the high half is cents
  GUEST_FIELD(int32_t, pitch_step, 0x10);
  GUEST_FIELD(uint16_t, pitch_ticks, 0x14);
  GUEST_FIELD(int16_t, pitch_end, 0x16);
  GUEST_FIELD(int32_t, volume, 0x18);  // 16.16: the high half is used
  GUEST_FIELD(int32_t, volume_step, 0x1C);
  GUEST_FIELD(uint16_t, volume_ticks, 0x20);
  GUEST_FIELD(int16_t, volume_end, 0x22);
  GUEST_FIELD(uint8_t, pan, 0x24);
  GUEST_FIELD(uint8_t, effect_send, 0x25);
  GUEST_FIELD(uint8_t, flags, 0x26);
};

// A note remembered across a pause; note 0 is an empty entry.
struct Seq2SavedNote : guest::Record<Seq2SavedNote, 4> {
  using Record::Record;
  GUEST_FIELD(uint8_t, channel, 0);
  GUEST_FIELD(uint8_t, note, 1);
  GUEST_FIELD(uint8_t, velocity, 2);
};

struct Seq2Slot : guest::Record<Seq2Slot, 484> {
  using Record::Record;
  GUEST_FIELD(uint32_t, file, 0x000);
  GUEST_FIELD(uint32_t, file_set_up, 0x004);  // non-zero: a sequence is set up
  GUEST_FIELD(uint32_t, read_pos, 0x008);     // 0 = not playing
  GUEST_ARRAY(uint32_t, loop_point, 0x00C, 2);
  GUEST_FIELD(uint8_t, index, 0x014);
  GUEST_FIELD(uint32_t, key_base, 0x014);  // index << 24
  GUEST_FIELD(int32_t, delay, 0x018);
  GUEST_FIELD(uint32_t, playing, 0x020);  // the file's word +8 while playing
  GUEST_FIELD(uint8_t, run_state, 0x024);
  GUEST_FIELD(uint8_t, mute, 0x025);
  GUEST_FIELD(uint8_t, fade_end_action, 0x026);
  GUEST_FIELD(uint16_t, fade_request_ms, 0x028);   // 0 = no request
  GUEST_FIELD(uint8_t, fade_request_from, 0x02A);  // 255 = the current volume
  GUEST_FIELD(uint8_t, fade_request_to, 0x02B);
  GUEST_ARRAY(uint8_t, loop_counter, 0x02C, 2);
  GUEST_FIELD(int32_t, first_voice, 0x030);
  GUEST_FIELD(int32_t, end_voice, 0x034);  // exclusive
  GUEST_FIELD(int32_t, volume, 0x038);     // 8.24: the high byte is the slot volume
  GUEST_FIELD(int32_t, volume_step, 0x03C);
  GUEST_FIELD(uint16_t, fade_ticks, 0x040);
  GUEST_FIELD(uint8_t, fade_end_volume, 0x042);
  GUEST_FIELD(uint8_t, release_at_start, 0x043);
  GUEST_SUBRECORDS(Seq2Channel, channel, 0x044, 10);
  GUEST_SUBRECORDS(Seq2SavedNote, saved_note, 0x1D4, 4);
};

// Run states of a slot.
inline constexpr uint8_t kSeq2Playing = 0;
inline constexpr uint8_t kSeq2ResumeRequested = 1;
inline constexpr uint8_t kSeq2Paused = 2;
inline constexpr uint8_t kSeq2PauseRequested = 3;
// Mute states.
inline constexpr uint8_t kSeq2Muted = 1;
inline constexpr uint8_t kSeq2MuteRequested = 2;
// What the end of a fade does.
inline constexpr uint8_t kSeq2FadeThenNothing = 0;
inline constexpr uint8_t kSeq2FadeThenStop = 1;
inline constexpr uint8_t kSeq2FadeThenPause = 2;

struct Seq2Player : guest::Record<Seq2Player, 2100> {
  using Record::Record;
  GUEST_POINTER(AuGlobals, globals, 0x000);
  GUEST_FIELD(int32_t, tick_step, 0x004);
  GUEST_FIELD(int32_t, tick_period, 0x008);
  GUEST_FIELD(int32_t, tick_counter, 0x00C);
  GUEST_ARRAY(uint32_t, files, 0x010, 4);
  GUEST_FIELD(uint8_t, slot_count, 0x020);
  GUEST_FIELD(uint8_t, ramp_trigger, 0x021);
  GUEST_FIELD(uint8_t, priority, 0x022);
  GUEST_FIELD(uint8_t, bus, 0x023);
  GUEST_SUBRECORDS(Seq2Slot, slot, 0x024, 4);
  GUEST_SUBRECORDS(Seq2NoteRecord, note, 0x7B4, 16);
};

// The sequence file's header, read in place.
struct Seq2File : guest::Record<Seq2File, 0x12> {
  using Record::Record;
  GUEST_FIELD(uint32_t, marker, 0x08);
  GUEST_FIELD(uint8_t, first_voice, 0x0C);
  GUEST_FIELD(uint8_t, preset_count, 0x0D);
  GUEST_FIELD(uint16_t, presets, 0x0E);  // from the file start; 0 = none
  GUEST_FIELD(uint16_t, events, 0x10);   // from the file start
};

// A ramp preset: a pitch (kind 0) or volume (kind 1) ramp of one channel.
struct Seq2RampPreset : guest::Record<Seq2RampPreset, 8> {
  using Record::Record;
  GUEST_FIELD(uint8_t, channel, 0);
  GUEST_FIELD(uint8_t, kind, 1);
  GUEST_FIELD(int16_t, ticks, 2);
  GUEST_FIELD(int16_t, change, 4);
  GUEST_FIELD(int16_t, end, 6);
};

inline constexpr int32_t kSeq2Slots = 4;
inline constexpr int32_t kSeq2Channels = 10;
inline constexpr int32_t kSeq2DrumChannel = 9;
inline constexpr int32_t kSeq2RangeVoices = 16;

// Results of the slot operations.
inline constexpr int32_t kSeq2Started = 0;
inline constexpr int32_t kSeq2StillPlaying = 1;
inline constexpr int32_t kSeq2NothingLoaded = 2;
inline constexpr int32_t kSeq2BadSlot = 3;

inline constexpr guest::GlobalPointer<Seq2Player> au_seq2_player{0x8009A628};
// Game data: the built-in stop sequence, and the extra-file table entries of the sixteen
// single sequences, the set of four and the set's bank.
GUEST_DATA(guest::kMainSection, 0x80078520, kSeq2StopSequence, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80078580, au_seq2_file_table, guest::GlobalArray<uint8_t, 21>)
inline constexpr int32_t kSeq2SetIndex = 16;
// The variation of a set that is audible; 255 = none.
GUEST_DATA(guest::kMainSection, 0x80078DB6, seq2_selected_variation, guest::Global<uint16_t>)

void au_seq2_init(guest::Rdram rdram, Seq2Player player, uint8_t priority, uint8_t bus, AuGlobals globals);
void au_seq2_tick(guest::Rdram rdram, Seq2Player player);
int32_t au_seq2_check_slot(guest::Rdram rdram, uint32_t slot);
int32_t au_seq2_play(guest::Rdram rdram, uint32_t slot, int32_t fade_ms);
void au_seq2_slot_reset(guest::Rdram rdram, Seq2Player player, uint32_t file, uint32_t slot);
void au_seq2_start_fade(guest::Rdram rdram, Seq2Slot slot);
void au_seq2_release_voices(guest::Rdram rdram, Seq2Player player, Seq2Slot slot);
// Loads sequence 0 to 15 for slot 0, or (16) the set of four; returns 0.
int32_t au_seq2_load_files(guest::Rdram rdram, int32_t index);

// The sound-interface operations, on the main thread: each checks the slot (3 for a
// slot at or above the slot count) and writes requests the next tick applies.
int32_t snd_seq2_load(guest::Rdram rdram, int32_t sequence);
int32_t snd_seq2_play(guest::Rdram rdram, uint32_t slot, int32_t fade_ms);
int32_t snd_seq2_stop(guest::Rdram rdram, uint32_t slot);
int32_t snd_seq2_stop_with_fade(guest::Rdram rdram, uint32_t slot, int32_t ms);
int32_t snd_seq2_pause(guest::Rdram rdram, uint32_t slot, int32_t ms);
int32_t snd_seq2_resume(guest::Rdram rdram, uint32_t slot, int32_t ms);
int32_t snd_seq2_set_volume(guest::Rdram rdram, uint32_t slot, int32_t ms, int32_t volume);
// 0 not set up, 1 playing, 2 paused or in transition (or 3 for a bad slot).
int32_t snd_seq2_get_state(guest::Rdram rdram, uint32_t slot);
int32_t snd_seq2_trigger_ramps(guest::Rdram rdram, uint32_t slot, int32_t value);
int32_t snd_seq2_mute(guest::Rdram rdram, uint32_t slot);
int32_t snd_seq2_unmute(guest::Rdram rdram, uint32_t slot);
int32_t snd_seq2_play_variations(guest::Rdram rdram, int32_t variation);
int32_t snd_seq2_select_variation(guest::Rdram rdram, int32_t variation);
int32_t snd_seq2_stop_variations(guest::Rdram rdram, int32_t ms);

// The game-side control: which sequence slot 0 should play, worked off frame by frame.
struct Seq2Request : guest::Record<Seq2Request, 16> {
  using Record::Record;
  static constexpr uint16_t kOwnsSlot0 = 0x01;  // the sequence on slot 0 was started here
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(int16_t, state, 0x02);
  GUEST_FIELD(int32_t, fade_out, 0x04);  // milliseconds
  GUEST_FIELD(int32_t, sequence, 0x08);  // negative: none
};

// Request states.
inline constexpr int16_t kSeq2RequestIdle = 0;
inline constexpr int16_t kSeq2RequestStop = 1;
inline constexpr int16_t kSeq2RequestStart = 2;

inline constexpr guest::GlobalRecord<Seq2Request> seq2_request{0x8015C7C0};
GUEST_DATA(guest::kSection2, 0x8014F140, kSeq2RequestTemplate, guest::addr_t)  // game data

// 1 when taken (or stopped at once with music off), 2 when that sequence is already asked for.
int32_t sound_seq2_request(guest::Rdram rdram, int32_t sequence, int32_t fade_ms);

}  // namespace game
