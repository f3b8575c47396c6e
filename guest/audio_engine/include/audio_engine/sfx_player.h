/*
 * Lays out the sound-effect player's records over guest memory and declares the functions that
 * work on them. A snd_ request becomes an SfxCommand in the ring of the shared SfxPlayer;
 * starting, stopping and adjusting then act on the SfxChannel records embedded in that player. The
 * tick functions take a channel together with the AuVoice it drives, and script sounds go on
 * through the au_sfxcmd_ handlers. Since sfx_player is a pointer, it has to hold a player's
 * address before anything reaches the ring through it. Offsets, widths and record sizes are the
 * guest's layout, so a changed one makes every reader of that memory disagree.
 */
#pragma once

// The sound-effect player: eight channels on voices 16 to 23, a 16-entry command ring
// that the game's requests fill, sound tables in the sound-effect data file, and the
// tick that runs simple and script sounds and writes the voice requests.

#include "audio_engine/engine.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// A view of guest memory at an address, not a host copy of the channel. Passing it by value passes
// the view, so what a function writes through it lands in the one channel record.
struct SfxChannel : guest::Record<SfxChannel, 0xAC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, read, 0x00);  // 0 = idle
  GUEST_FIELD(uint32_t, attack_script, 0x10);
  GUEST_FIELD(uint32_t, release_script, 0x14);
  GUEST_FIELD(uint32_t, attack_override, 0x18);
  GUEST_FIELD(uint32_t, instrument, 0x1C);
  // Returns the address inside the channel and reads nothing. The 38 bytes run from 0x20 to 0x45,
  // so a longer record would soon reach envelope_variant at 0x4C.
  guest::addr_t private_instrument() const { return address() + 0x20; }  // 38 bytes
  GUEST_FIELD(uint32_t, envelope_variant, 0x4C);
  // The record has room for one return position and one loop start, with no stack for nested calls
  // or loops.
  GUEST_FIELD(uint32_t, return_position, 0x50);
  GUEST_FIELD(uint8_t, pitch_changed, 0x54);
  GUEST_FIELD(uint8_t, volume_changed, 0x55);
  GUEST_FIELD(uint8_t, pan_changed, 0x56);
  GUEST_FIELD(uint8_t, reverb_changed, 0x57);
  GUEST_FIELD(float, ratio, 0x58);
  GUEST_FIELD(int16_t, volume, 0x5C);
  GUEST_FIELD(int16_t, alternate_volume, 0x5E);
  // The high halfword is whole cents: an octave, 1200 cents, is 0x04B00000. The signed 32-bit
  // range ends just below 32768 cents.
  GUEST_FIELD(int32_t, pitch, 0x60);  // cents, 16.16
  GUEST_FIELD(int32_t, slide_step, 0x64);
  GUEST_FIELD(uint16_t, slide_ticks, 0x68);
  // Sixteen bits cannot hold a 16.16 pitch, so this must be brought to the same scale before it is
  // compared with pitch or used to work out slide_step.
  GUEST_FIELD(int16_t, slide_target, 0x6A);
  GUEST_FIELD(int32_t, expression, 0x6C);
  GUEST_FIELD(int32_t, ramp_step, 0x70);
  GUEST_FIELD(uint16_t, ramp_ticks, 0x74);
  GUEST_FIELD(int16_t, ramp_target, 0x76);
  GUEST_ARRAY(uint8_t, simple_sound, 0x78, 8);
  GUEST_FIELD(uint32_t, armed_branch, 0x80);
  GUEST_FIELD(uint8_t, branch_mode, 0x84);
  GUEST_FIELD(uint8_t, trigger, 0x85);
  GUEST_FIELD(uint32_t, loop_start, 0x88);
  GUEST_FIELD(uint8_t, loop_count, 0x8C);
  GUEST_FIELD(uint16_t, delay, 0x8E);
  GUEST_FIELD(uint16_t, note_ticks, 0x90);
  GUEST_FIELD(int16_t, transpose, 0x92);
  GUEST_FIELD(int8_t, fine_tune, 0x94);
  GUEST_FIELD(uint16_t, sound_id, 0x96);
  GUEST_FIELD(uint8_t, priority, 0x98);
  GUEST_FIELD(uint8_t, group, 0x99);
  GUEST_FIELD(uint8_t, flags, 0x9A);
  GUEST_FIELD(uint8_t, pan, 0x9B);
  GUEST_FIELD(uint8_t, reverb, 0x9C);
  GUEST_FIELD(uint8_t, instrument_index, 0x9D);
  GUEST_FIELD(uint8_t, variant_index, 0x9E);
  GUEST_FIELD(uint8_t, velocity, 0x9F);
  GUEST_FIELD(uint8_t, byte_a0, 0xA0);
  GUEST_FIELD(uint8_t, pitch_random, 0xA1);
  GUEST_FIELD(uint8_t, velocity_random, 0xA2);
  GUEST_FIELD(uint8_t, pan_random, 0xA3);
  // The three request fields have the widths of SfxCommand's pitch_shift, volume and pan. They lie
  // apart from the channel's own pitch, volume and pan, so a request's values can stand beside
  // those of the sound.
  GUEST_FIELD(int16_t, request_pitch, 0xA4);
  GUEST_FIELD(int16_t, request_volume, 0xA6);
  GUEST_FIELD(uint8_t, request_pan, 0xA8);
  GUEST_FIELD(uint8_t, start_pending, 0xA9);
};

// Ten bytes with the last one unused, to keep the halfwords aligned from entry to entry. A 32-bit
// field would not fit this stride: the ring starts at 0x0C2, so every second entry is only
// halfword aligned.
struct SfxCommand : guest::Record<SfxCommand, 0x0A> {
  using Record::Record;
  GUEST_FIELD(uint16_t, word, 0x0);
  GUEST_FIELD(uint16_t, replace_id, 0x2);
  GUEST_FIELD(int16_t, volume, 0x4);
  GUEST_FIELD(int16_t, pitch_shift, 0x6);
  GUEST_FIELD(uint8_t, pan, 0x8);
};

// The size follows from the tail: eight channels of 0xAC bytes are 1376, and starting at 0x16C
// (364) they end at exactly 1740.
struct SfxPlayer : guest::Record<SfxPlayer, 1740> {
  using Record::Record;
  GUEST_POINTER(AuGlobals, globals, 0x000);
  GUEST_POINTER(AuVoice, current_voice, 0x004);
  GUEST_FIELD(uint32_t, data_file, 0x008);
  // Valid indices are 0 to 7; index 8 would fall on extra_table.
  GUEST_ARRAY(uint32_t, tables, 0x00C, 8);
  GUEST_FIELD(uint32_t, extra_table, 0x02C);
  GUEST_FIELD(uint32_t, frame_counter, 0x030);
  GUEST_FIELD(int32_t, update_time, 0x034);
  GUEST_FIELD(int32_t, tick_period, 0x038);
  GUEST_FIELD(int32_t, tick_counter, 0x03C);
  GUEST_SUBRECORD(AuFade, fade, 0x040);
  GUEST_FIELD(uint32_t, random, 0x060);
  GUEST_ARRAY(uint32_t, effect_presets, 0x064, 8);
  // Eight entries beside the eight effect_presets. Index 8 would read effect_type itself, at
  // 0x08C.
  GUEST_ARRAY(uint8_t, reverb_amounts, 0x084, 8);
  GUEST_FIELD(uint8_t, effect_type, 0x08C);
  GUEST_FIELD(uint8_t, reverb_amount, 0x08D);
  GUEST_ARRAY(uint32_t, trigger_slots, 0x090, 4);
  GUEST_STRIDED_ARRAY(uint16_t, raw_offset, 0x0A0, 4, 6);
  // Interleaved with raw_offset, two bytes behind it in the same rows, so the two arrays must keep
  // the same count and stride. Their rows end where master_volume begins.
  GUEST_STRIDED_ARRAY(uint16_t, raw_parameters, 0x0A2, 4, 6);
  GUEST_FIELD(uint16_t, master_volume, 0x0B8);
  GUEST_FIELD(int16_t, tick_result, 0x0BA);
  GUEST_FIELD(uint8_t, priority, 0x0BC);
  GUEST_FIELD(uint8_t, first_voice, 0x0BD);
  GUEST_FIELD(uint8_t, bus, 0x0BE);
  GUEST_FIELD(uint8_t, current_voice_index, 0x0BF);
  GUEST_FIELD(uint8_t, blocked, 0x0C0);
  // Entry n lies at 0x0C2 + 10n: entry 15 is at 0x158, and an index of 16 would already overwrite
  // byte_162. ring_read and ring_write therefore have to wrap to 0 after 15.
  GUEST_SUBRECORDS(SfxCommand, ring, 0x0C2, 16);
  GUEST_FIELD(uint8_t, byte_162, 0x162);
  GUEST_FIELD(uint8_t, ring_read, 0x163);
  GUEST_FIELD(uint8_t, ring_write, 0x164);
  GUEST_FIELD(uint8_t, byte_165, 0x165);
  GUEST_FIELD(uint32_t, stop_all, 0x168);
  GUEST_SUBRECORDS(SfxChannel, channel, 0x16C, 8);
};

// Must agree with the literal 8 of SfxPlayer's channel array; changing the number also changes
// that record's size.
inline constexpr int32_t kSfxChannels = 8;
// Keeps bits 0 to 9 and bit 13. 0x4123 becomes 0x0123, while 0x2123 stays as it is and so is a
// different id from 0x0123.
inline constexpr uint16_t kSfxIdMask = 0x23FF;
// Sound flags.
inline constexpr uint8_t kSfxTypeMask = 0x03;
// The types are values, not bits: mask the flags with kSfxTypeMask and compare. Testing for
// kSfxSimple with a bitwise and can never succeed, as it is 0. Flags of 0x25 are 0x20 + 0x04 +
// 0x01: a script sound with kSfxLockVolume and kSfxPlayerReverb set.
inline constexpr uint8_t kSfxSimple = 0;
inline constexpr uint8_t kSfxScript = 1;
inline constexpr uint8_t kSfxCompact = 2;
inline constexpr uint8_t kSfxLockVolume = 0x04;
inline constexpr uint8_t kSfxLockPan = 0x08;
inline constexpr uint8_t kSfxLockPitch = 0x10;
inline constexpr uint8_t kSfxPlayerReverb = 0x20;

// Game data the player reads.
GUEST_DATA(guest::kMainSection, 0x8007836A, kSfxTriggerKinds, guest::addr_t)  // 6-byte records by kind
GUEST_DATA(guest::kMainSection, 0x800783C0, kSfxEnvelopeVariants, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80078080, kSfxHandlerTable, guest::addr_t)  // indexed by the opcode byte
GUEST_DATA(guest::kMainSection, 0x80078464, kSfxStopScript, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8009A5D4, au_sfx_handler_called, guest::Global<uint32_t>)

inline constexpr guest::GlobalPointer<SfxPlayer> sfx_player{0x8009A640};

// With eight channels on consecutive voices, first_voice can be 16 at most: the last channel then
// gets voice 23, the highest number the synthesizer's unchecked voice operations accept.
void au_sfxplayer_init(guest::Rdram rdram, SfxPlayer player, uint8_t priority, uint8_t bus, AuGlobals globals,
                       uint8_t first_voice);
void au_sfxplayer_bind_tables(guest::Rdram rdram, SfxPlayer player);
void au_sfxplayer_clear_ring(guest::Rdram rdram, SfxPlayer player);
// Takes the pitch shift before the pan, unlike the snd_ requests, which take the pan first. Both
// are integers, so swapped arguments still compile.
void au_sfxplayer_push_command(guest::Rdram rdram, SfxPlayer player, uint32_t id, int16_t volume, int16_t pitch_shift,
                               uint8_t pan);
void au_sfxplayer_frame_update(guest::Rdram rdram, SfxPlayer player);
uint8_t au_sfxplayer_set_effect_type(guest::Rdram rdram, SfxPlayer player, uint8_t type);
void au_sfxplayer_set_blocked(guest::Rdram rdram, SfxPlayer player, int32_t value);
void au_sfxplayer_start_sound(guest::Rdram rdram, SfxPlayer player, SfxCommand command, uint32_t raw_entry);
void au_sfxplayer_start_channel(guest::Rdram rdram, SfxPlayer player, SfxChannel channel, uint32_t data,
                                SfxCommand command, uint8_t priority, uint8_t group);
void au_sfxplayer_apply_request(guest::Rdram rdram, SfxChannel channel, SfxCommand command);
void au_sfxplayer_stop_id(guest::Rdram rdram, SfxPlayer player, uint32_t id);
void au_sfxplayer_stop_group(guest::Rdram rdram, SfxPlayer player, uint8_t group);
void au_sfxplayer_stop_all_channels(guest::Rdram rdram, SfxPlayer player);
void au_sfxplayer_trigger_id(guest::Rdram rdram, SfxPlayer player, uint16_t word);
void au_sfxplayer_adjust_id(guest::Rdram rdram, SfxPlayer player, SfxCommand command);

// The tick.
int16_t au_sfxplayer_tick(guest::Rdram rdram, SfxPlayer player);
// Channel, voice and index have to name the same pair: with first_voice 16, channel 3 goes with
// voice 19.
void au_sfxplayer_tick_simple(guest::Rdram rdram, SfxPlayer player, SfxChannel channel, AuVoice voice, uint8_t index);
void au_sfxplayer_tick_script(guest::Rdram rdram, SfxPlayer player, SfxChannel channel, AuVoice voice, uint8_t index);
// Hands the volume back, so the caller has to store it; the script counterpart returns nothing and
// is given the voice instead.
int16_t au_sfxplayer_simple_volume(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxplayer_script_volume(guest::Rdram rdram, AuVoice voice, SfxPlayer player, SfxChannel channel);
// The random helpers get the state by value and no player, so they cannot advance SfxPlayer's
// random word. The caller has to do that, or the next draw starts from the same state.
int32_t au_sfxplayer_random_pitch(uint32_t state, uint8_t range, int32_t cents);
uint8_t au_sfxplayer_random_velocity(uint32_t state, uint8_t range, uint8_t velocity);
// Here the value comes before the range, the reverse of the pitch and velocity helpers.
uint8_t au_sfxplayer_random_pan(uint32_t state, int32_t value, uint8_t range);

// The script commands, reached through the handler table by guest address.
void au_sfxcmd_set_volume(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
// All handlers share one signature because the table calls them without knowing which one it has
// reached. No operand is passed, so a handler that needs one has to fetch it from guest memory
// through the channel.
void au_sfxcmd_set_pan(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_instrument(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_reverb(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_use_envelope_variant(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_transpose(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_fine_tune(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_wait_voice(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_pitch_slide(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_loop_start(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_loop_end(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_wait_note(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_expression(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_expression_ramp(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_branch(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_note_off(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_call(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_return(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_nop(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_pitch_random(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_velocity_random(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_pan_random(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_envelope(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_queue_raw_sound(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);
void au_sfxcmd_set_alt_volume(guest::Rdram rdram, SfxPlayer player, SfxChannel channel);

// The game's requests: one command each onto the player's ring.
void snd_start_effect_with_params(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan);
void snd_start_effect_shifted(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan, int16_t shift);
void snd_adjust_effect(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan);
void snd_adjust_effect_shifted(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan, int16_t shift);
void snd_cancel_effect(guest::Rdram rdram, uint32_t id);
// The types of a, b and c match, in order, the volume, pitch shift and pan of
// au_sfxplayer_push_command, not the order of the requests above.
void snd_queue_effect_command(guest::Rdram rdram, uint32_t id, int16_t a, int16_t b, uint8_t c);

}  // namespace game
