/*
 * Gives typed access to the BGM players where they lie in guest memory and declares the operations
 * on them. A SongPlayer holds its sixteen tracks and twenty-four note slots inside itself, so one
 * address reaches the whole state of a playing song. Game-side calls name a song and leave
 * requests, fades or track levels in the player; the audio side takes them up later, in its frame
 * update and ticks. There the segment list opens sections, sections feed the tracks, and the
 * tracks' command bytes lead to the handlers declared at the end.
 */
#pragma once

// The two BGM players: their records, timing and request queue, the song's segment list
// and sections, the 16 track command streams and the note voices they occupy, and the
// sequence commands reached through the command table by guest address.

#include "audio_engine/engine.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// A view of 96 bytes of guest memory, not a copy: passing it by value still refers to the same
// track. Offsets are fixed by the guest's layout, so a field cannot be moved or widened. Bytes 60,
// 61 and 93 to 95 have no name here.
struct SongTrack : guest::Record<SongTrack, 96> {
  using Record::Record;
  GUEST_FIELD(uint32_t, read_pos, 0);  // 0 = not in use
  GUEST_FIELD(uint32_t, detour_return, 4);
  GUEST_FIELD(uint32_t, branch_return, 8);
  GUEST_FIELD(uint32_t, instrument, 12);
  GUEST_FIELD(uint32_t, envelope, 16);
  GUEST_FIELD(uint32_t, release_envelope, 20);
  // The scale leaves room for whole values up to 127 in a signed word: 127 * 2^24 is 2130706432,
  // just under 2^31. The step and target beside it are words of the same width.
  GUEST_FIELD(int32_t, volume, 24);  // x 2^24
  GUEST_FIELD(int32_t, volume_step, 28);
  GUEST_FIELD(int32_t, volume_target, 32);
  GUEST_FIELD(int32_t, volume_ticks, 36);
  GUEST_FIELD(int32_t, delay, 40);
  // The whole part is in the upper half, so a level of 100 is stored as 6553600.
  GUEST_FIELD(int32_t, level, 44);  // 16.16
  GUEST_FIELD(int32_t, level_step, 48);
  GUEST_FIELD(uint16_t, level_target, 52);
  GUEST_FIELD(uint16_t, level_ticks, 54);
  GUEST_FIELD(int16_t, pitch_bend, 56);
  GUEST_FIELD(uint16_t, vibrato_delay, 58);
  GUEST_FIELD(uint16_t, detour_bytes, 62);
  // Four separate marks, one for each kind of output setting; the player has a further one,
  // all_tracks_dirty, for the whole song.
  GUEST_FIELD(uint8_t, pitch_dirty, 64);
  GUEST_FIELD(uint8_t, volume_dirty, 65);
  GUEST_FIELD(uint8_t, pan_dirty, 66);
  GUEST_FIELD(uint8_t, send_dirty, 67);
  GUEST_FIELD(uint16_t, patch, 68);
  GUEST_FIELD(int16_t, coarse_tune, 70);
  GUEST_FIELD(int8_t, fine_tune, 72);
  GUEST_FIELD(uint8_t, expression, 73);
  GUEST_FIELD(uint8_t, pan, 74);
  GUEST_FIELD(uint8_t, effect_send, 75);
  GUEST_FIELD(uint8_t, custom_envelope_no, 76);
  GUEST_FIELD(uint8_t, branch_release, 77);
  GUEST_FIELD(uint8_t, branch_level_pending, 78);
  GUEST_FIELD(uint8_t, level_when_full, 79);
  GUEST_FIELD(uint8_t, level_otherwise, 80);
  GUEST_FIELD(uint8_t, voice_count, 81);
  // These bytes are numbers, not addresses; the slots themselves belong to the player, which has
  // 24 for all its tracks together.
  GUEST_FIELD(uint8_t, voice_first, 82);
  GUEST_FIELD(uint8_t, voice_end, 83);
  GUEST_FIELD(uint8_t, voice_class, 84);
  GUEST_FIELD(uint8_t, vibrato_rate, 85);
  GUEST_FIELD(uint8_t, vibrato_depth, 86);
  GUEST_FIELD(uint8_t, random_pan, 87);
  GUEST_FIELD(uint8_t, drum_track, 88);
  GUEST_FIELD(uint8_t, linked_to, 89);
  GUEST_FIELD(uint8_t, muted, 90);
  GUEST_FIELD(uint8_t, bus, 91);
  GUEST_FIELD(uint8_t, index, 92);
};

// The slots are kept in the player's note_slot array rather than in the tracks, so the 24 are
// shared out among 16 tracks.
struct SongNoteSlot : guest::Record<SongNoteSlot, 24> {
  using Record::Record;
  GUEST_FIELD(uint32_t, instrument, 0);
  GUEST_FIELD(float, pitch_ratio, 4);
  GUEST_FIELD(int16_t, volume, 8);
  GUEST_FIELD(int16_t, pitch, 10);
  GUEST_FIELD(int32_t, length, 12);
  GUEST_FIELD(uint16_t, vibrato_delay, 16);
  GUEST_FIELD(uint8_t, vibrato_depth, 18);
  GUEST_FIELD(uint8_t, vibrato_phase, 19);
  GUEST_FIELD(int16_t, random_pitch, 20);
  GUEST_FIELD(uint8_t, velocity, 22);
  GUEST_FIELD(uint8_t, just_started, 23);
};

// The size adds up from the end: the tracks start at 604 and take 16 * 96 = 1536 bytes, the note
// slots start at 2140 and take 24 * 24 = 576, which ends at 2716. Changing the size of either
// record moves everything behind it and breaks the match with guest memory.
struct SongPlayer : guest::Record<SongPlayer, 2716> {
  using Record::Record;
  GUEST_POINTER(AuGlobals, globals, 0);
  GUEST_FIELD(uint32_t, sfx_player, 4);
  GUEST_FIELD(int32_t, tick_step, 8);
  GUEST_FIELD(int32_t, tick_period, 12);
  GUEST_FIELD(int32_t, tick_counter, 16);
  GUEST_FIELD(uint32_t, frame_count, 20);
  GUEST_FIELD(uint32_t, play_count, 24);
  GUEST_FIELD(uint32_t, song_name, 28);
  GUEST_FIELD(uint32_t, suspend_after_fade, 32);
  GUEST_FIELD(uint32_t, file_info, 36);
  GUEST_FIELD(uint32_t, file_id, 40);
  // Takes the 32 bytes from 44 up to channel_bus at 76.
  GUEST_SUBRECORD(AuFade, fade, 44);  // fade_level .. output_scale
  GUEST_ARRAY(uint8_t, channel_bus, 76, 4);
  GUEST_FIELD(uint32_t, random_seed, 80);
  GUEST_FIELD(uint32_t, random_seed_2, 84);
  GUEST_FIELD(uint16_t, request_op, 88);
  GUEST_FIELD(uint16_t, request_op_copy, 90);
  GUEST_FIELD(uint16_t, update_result, 92);
  GUEST_FIELD(uint32_t, variation, 96);
  GUEST_FIELD(uint32_t, song_file, 100);
  GUEST_FIELD(uint32_t, segment_pos, 104);
  GUEST_FIELD(uint32_t, segment_list, 108);
  GUEST_FIELD(uint32_t, section_tracks, 112);
  GUEST_FIELD(uint32_t, reserved_116, 116);
  GUEST_FIELD(uint32_t, drum_table, 120);
  GUEST_FIELD(uint32_t, preset_table, 124);
  GUEST_ARRAY(uint32_t, drum_entry, 128, 12);
  // The tempo and, sixteen bytes on, the master volume are each laid out as value, step, target
  // and ticks, the same order as a track's volume.
  GUEST_FIELD(int32_t, tempo, 176);
  GUEST_FIELD(int32_t, tempo_step, 180);
  GUEST_FIELD(int32_t, tempo_target, 184);
  GUEST_FIELD(int32_t, tempo_ticks, 188);
  GUEST_FIELD(int32_t, master_volume, 192);
  GUEST_FIELD(int32_t, master_volume_step, 196);
  GUEST_FIELD(int32_t, master_volume_target, 200);
  GUEST_FIELD(int32_t, master_volume_ticks, 204);
  GUEST_FIELD(float, tempo_scale, 208);
  // One buffer for the whole player. Command handlers get only the player and the track, so a
  // command's argument bytes reach them through here and must be used before the next command is
  // read.
  GUEST_ARRAY(uint8_t, cmd_args, 212, 4);
  GUEST_ARRAY(uint32_t, segment_label, 216, 32);
  // Position and count of a loop share an index, and there is room for four.
  GUEST_ARRAY(uint32_t, loop_pos, 344, 4);
  GUEST_ARRAY(uint8_t, loop_count, 360, 4);
  GUEST_FIELD(uint32_t, branch_request, 364);
  GUEST_FIELD(uint8_t, branch_variation, 368);
  GUEST_FIELD(uint8_t, branch_level, 369);
  // Each envelope takes 18 bytes and n runs from 0 to 7: envelope 7 starts at 498 and ends just
  // before 516. An n of 8 would give the address of pending_track_levels, and -1 would land inside
  // loop_pos, so the caller must keep n in range.
  guest::addr_t custom_envelope(int32_t n) const { return address() + 372 + 18 * static_cast<uint32_t>(n); }
  // Room for one list at a time; track_level_mode says how it is to be applied.
  GUEST_FIELD(uint32_t, pending_track_levels, 516);
  GUEST_FIELD(uint16_t, bpm, 520);
  GUEST_FIELD(uint16_t, max_bpm, 522);
  GUEST_FIELD(int16_t, transpose, 524);
  GUEST_FIELD(int16_t, pitch_shift, 526);
  GUEST_FIELD(uint8_t, loop_depth, 528);
  GUEST_FIELD(uint8_t, envelope_edit, 529);
  GUEST_ARRAY(uint8_t, envelope_points, 530, 8);
  GUEST_FIELD(uint8_t, all_tracks_dirty, 538);
  GUEST_FIELD(uint8_t, voices_used, 539);
  GUEST_FIELD(uint8_t, drum_count, 540);
  GUEST_FIELD(uint8_t, preset_count, 541);
  GUEST_FIELD(uint8_t, reserved_542, 542);
  GUEST_FIELD(uint8_t, paused, 544);
  GUEST_FIELD(uint8_t, state, 545);
  GUEST_FIELD(uint8_t, reserved_546, 546);
  GUEST_FIELD(uint8_t, segment_flags, 547);
  GUEST_ARRAY(uint8_t, channel_effect, 548, 4);
  GUEST_ARRAY(uint8_t, voices_per_class, 554, 8);
  GUEST_FIELD(uint8_t, track_level_mode, 562);
  GUEST_FIELD(uint8_t, mute_linked, 563);
  GUEST_FIELD(uint8_t, priority, 564);
  GUEST_FIELD(uint8_t, default_bus, 565);
  // Eight words used in a circle. The read and write positions are equal both when the queue is
  // empty and when it is full, so the separate count is what tells the two apart.
  GUEST_ARRAY(uint32_t, request_queue, 568, 8);
  GUEST_FIELD(uint8_t, request_count, 600);
  GUEST_FIELD(uint8_t, request_read, 601);
  GUEST_FIELD(uint8_t, request_write, 602);
  GUEST_FIELD(uint8_t, request_overflow, 603);
  GUEST_SUBRECORDS(SongTrack, track, 604, 16);
  GUEST_SUBRECORDS(SongNoteSlot, note_slot, 2140, 24);
};

// A request of the song operations.
struct SongRequest : guest::Record<SongRequest, 24> {
  using Record::Record;
  // Stands first and is the one field that a request for an immediate suspend fills in.
  GUEST_FIELD(uint32_t, song_name, 0);
  GUEST_FIELD(int32_t, duration, 4);  // milliseconds
  GUEST_FIELD(int32_t, start_volume, 8);
  GUEST_FIELD(int32_t, end_volume, 12);
  GUEST_FIELD(int32_t, argument, 16);
  GUEST_FIELD(int32_t, mode, 20);
};

// Must stay equal to the length of SongPlayer's track array, since a larger number would run on
// into the note slots.
inline constexpr int32_t kSongTracks = 16;
// BGM player states.
inline constexpr uint8_t kBgmIdle = 0;
// The values go into the player's one state byte, which guest memory shares, so the numbers are
// part of the layout.
inline constexpr uint8_t kBgmPlaying = 1;
inline constexpr uint8_t kBgmReadingSegments = 2;
inline constexpr uint8_t kBgmResetForSong = 3;
inline constexpr uint8_t kBgmStopping = 4;

// The cell that holds the player's address, not the player: this one and the next lie 104 bytes
// apart, while a player takes 2716. The cell must be filled before the player can be used.
inline constexpr guest::GlobalPointer<SongPlayer> bgm_player_0{0x8009A664};
inline constexpr guest::GlobalPointer<SongPlayer> bgm_player_1{0x8009A5FC};
// Game data: ticks per beat by the song header's selector, command handlers and their
// argument counts.
GUEST_DATA(guest::kMainSection, 0x80078510, au_bgm_ticks_per_beat, guest::GlobalArray<uint8_t, 8>)
GUEST_DATA(guest::kMainSection, 0x80078470, kBgmCommandHandlers, guest::addr_t)   // 32 by (byte - 0xE0)
GUEST_DATA(guest::kMainSection, 0x80078410, kBgmCommandArgCounts, guest::addr_t)  // by the command byte
GUEST_DATA(guest::kMainSection, 0x80078558, kBgmEnvelopeTimeCodes, guest::addr_t)
// Game data: the short release a note gets when its track is switched off.
GUEST_DATA(guest::kMainSection, 0x80078554, kBgmShortReleaseEnvelope, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800A3FD0, au_bgm_handler_called, guest::Global<uint32_t>)

void au_bgm_player_setup(guest::Rdram rdram, SongPlayer player, uint8_t priority, uint8_t bus, AuGlobals globals);
// The array is taken by reference with its length, so only one of exactly four bytes compiles,
// matching channel_bus.
void au_bgm_set_channel_buses(guest::Rdram rdram, SongPlayer player, const uint8_t (&buses)[4]);
void au_bgm_clear_requests(guest::Rdram rdram, SongPlayer player);
// Sets how ticks are measured out; the number of ticks in a beat comes from the table above,
// chosen by the song's header.
void au_bgm_set_tick_rate(guest::Rdram rdram, SongPlayer player, int32_t step, uint32_t ticks_per_beat);
SongPlayer au_bgm_player_for_song(guest::Rdram rdram, uint32_t song_name);
void au_bgm_player_stop(guest::Rdram rdram, SongPlayer player);
void au_bgm_release_all_voices(guest::Rdram rdram, SongPlayer player);
// The audio side's end of the request queue: what the game has asked for waits in the player until
// this runs.
void au_bgm_take_requests(guest::Rdram rdram, SongPlayer player);
void au_bgm_step_fade(guest::Rdram rdram, SongPlayer player);
void au_bgm_push_output_level(guest::Rdram rdram, SongPlayer player);
// The song's drum table, drum entries and preset table, from its header.
void au_bgm_bind_song_tables(guest::Rdram rdram, SongPlayer player);

// The result is as wide as the player's update_result field.
uint16_t au_bgm_player_audio_frame_update(guest::Rdram rdram, SongPlayer player);
void au_bgm_reset_for_song(guest::Rdram rdram, SongPlayer player);
void au_bgm_run_segment_list(guest::Rdram rdram, SongPlayer player);
// This and au_bgm_open_section are each given a word of the segment list, so reading the list and
// acting on its entries stay apart.
void au_bgm_segment_jump(guest::Rdram rdram, SongPlayer player, uint32_t word);
void au_bgm_open_section(guest::Rdram rdram, SongPlayer player, uint32_t word);
void au_bgm_complete_stop(guest::Rdram rdram, SongPlayer player);

void au_bgm_play_tick(guest::Rdram rdram, SongPlayer player);

// The song operations the game's main thread calls, and their results besides 0 and the
// song loader's.
inline constexpr int32_t kBgmSongNotLoaded = 1;
// These numbers are returned as they are to the game, so existing values must not be renumbered.
// The gap up to 11 is part of that.
inline constexpr int32_t kBgmNoPlayer = 2;
inline constexpr int32_t kBgmNoSong = 3;   // name 0, or a bad slot for loading
inline constexpr int32_t kBgmBadTime = 4;  // also: no suspend buffer, nothing suspended
inline constexpr int32_t kBgmNoTrackVolumeSet = 11;
// The request is a record in guest memory, so a caller needs guest space for it; the bgm_
// functions further down take the same things as plain arguments.
int32_t au_bgm_start_song(guest::Rdram rdram, SongRequest request);
int32_t au_bgm_stop_song(guest::Rdram rdram, uint32_t name);
void au_bgm_stop_all(guest::Rdram rdram);
int32_t au_bgm_song_is_playing(guest::Rdram rdram, uint32_t name);
int32_t au_bgm_player_busy(guest::Rdram rdram, SongPlayer player);
// The request gives the time in milliseconds, while the fades of a single track below are counted
// in ticks.
int32_t au_bgm_fade_song(guest::Rdram rdram, SongRequest request);
int32_t au_bgm_suspend_song(guest::Rdram rdram, SongRequest request, int32_t keep_playing);
// The suspend of the song of that name with a request holding only the name (a fade that
// ends with `suspend_after_fade` set).
int32_t au_bgm_suspend_song_now(guest::Rdram rdram, uint32_t name);
void au_bgm_set_tempo_scale(guest::Rdram rdram, SongPlayer player, float scale);
void au_bgm_set_pitch_shift(guest::Rdram rdram, SongPlayer player, int32_t cents);
void au_bgm_set_branch_variation(guest::Rdram rdram, uint32_t name, uint32_t value);
uint32_t bgm_load_song(guest::Rdram rdram, int32_t song, int32_t slot);
int32_t bgm_start_song_default(guest::Rdram rdram, uint32_t name);
int32_t bgm_start_song(guest::Rdram rdram, uint32_t name, int32_t variation);
int32_t bgm_start_song_with_fade(guest::Rdram rdram, uint32_t name, int32_t variation, int32_t time, int32_t from,
                                 int32_t to);
int32_t bgm_fade_in_song(guest::Rdram rdram, uint32_t name, int32_t time, int32_t from, int32_t to);
int32_t bgm_stop_song(guest::Rdram rdram, uint32_t name);
void bgm_stop_all_songs(guest::Rdram rdram);
// The callback is a guest address, not a host function pointer.
int32_t bgm_fade_out_song(guest::Rdram rdram, uint32_t name, int32_t time, uint32_t callback);
int32_t bgm_fade_out_and_suspend_song(guest::Rdram rdram, uint32_t name, int32_t time);
int32_t bgm_suspend_song(guest::Rdram rdram, uint32_t name);
int32_t bgm_snapshot_song(guest::Rdram rdram, uint32_t name);
int32_t bgm_pause_song(guest::Rdram rdram, uint32_t name);
int32_t bgm_is_song_playing(guest::Rdram rdram, uint32_t name);
int32_t au_bgm_resume_song(guest::Rdram rdram, SongRequest request);
// The deferred part of a resume, on the audio thread.
void au_bgm_restore_suspended(guest::Rdram rdram, AuGlobals globals);
// Returns before the song is back: the saved state is put in place later, by the restore on the
// audio thread.
int32_t bgm_resume_song(guest::Rdram rdram, uint32_t name);
int32_t bgm_unpause_song(guest::Rdram rdram, uint32_t name);

// The controls of a playing song. Those that take a name look the song up in the two
// song buffers (`bgm_find_song`) or in the players.
int32_t bgm_find_song(guest::Rdram rdram, uint32_t name, guest::addr_t out_file, guest::addr_t out_player);
int32_t au_bgm_set_song_level(guest::Rdram rdram, SongRequest request);
int32_t bgm_lower_song_level(guest::Rdram rdram, uint32_t name);
int32_t bgm_restore_song_level(guest::Rdram rdram, uint32_t name);
int32_t au_bgm_switch_linked_tracks(guest::Rdram rdram, SongRequest request);
int32_t bgm_switch_linked_tracks(guest::Rdram rdram, uint32_t name, int32_t value);
// The level is a byte here, while bgm_fade_track takes a full word, so values must fit 0 to 255.
void au_bgm_fade_track_volume(guest::Rdram rdram, SongPlayer player, int32_t track, int32_t ticks, uint8_t level);
// The (track number, level) list the next tick fades the tracks by: to their levels
// (mode 1) or to silence (mode 0).
void au_bgm_queue_track_levels(guest::Rdram rdram, SongPlayer player, uint32_t list, uint8_t mode);
// The result is the guest address of a list in the form au_bgm_queue_track_levels takes.
uint32_t snd_song_get_track_volumes_set_000312B4(guest::Rdram rdram, int32_t set);
// Fades the tracks in the set to the levels listed there, which is mode 1 of the queue call;
// bgm_mute_track_volumes is the mode 0 counterpart. A set that does not exist has its own result,
// kBgmNoTrackVolumeSet.
int32_t bgm_use_track_volumes(guest::Rdram rdram, uint32_t name, int32_t set);
int32_t bgm_mute_track_volumes(guest::Rdram rdram, uint32_t name, int32_t set);
int32_t bgm_fade_track(guest::Rdram rdram, uint32_t name, int32_t track, int32_t level);
// Off, half and full are fixed choices of the level that bgm_fade_track leaves open.
int32_t bgm_track_off(guest::Rdram rdram, uint32_t name, int32_t track);
int32_t bgm_track_half(guest::Rdram rdram, uint32_t name, int32_t track);
int32_t bgm_track_full(guest::Rdram rdram, uint32_t name, int32_t track);
int32_t bgm_set_tempo_scale(guest::Rdram rdram, uint32_t name, float scale);
int32_t bgm_set_pitch_shift(guest::Rdram rdram, uint32_t name, int32_t cents);
// The branch variation with level 0, 87 or 127.
void bgm_set_mix_0(guest::Rdram rdram, uint32_t name, uint32_t variation);
// Unlike the controls above it returns nothing, so the caller cannot learn from it whether the
// song was found.
void bgm_set_mix_1(guest::Rdram rdram, uint32_t name, uint32_t variation);
void bgm_set_mix_2(guest::Rdram rdram, uint32_t name, uint32_t variation);

// The sequence commands, (player, track), at their guest addresses.
void au_bgm_cmd_tempo(guest::Rdram rdram, SongPlayer player, SongTrack track);
// All handlers share this one signature because they are reached through a table of 32 entries:
// byte 0xE0 takes entry 0, 0xE8 entry 8 and 0xFF entry 31. The guest addresses are four bytes
// each, so entry 8 lies at 0x80078490.
void au_bgm_cmd_master_volume(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_transpose(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_bus_effect(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_channel_effect(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_tempo_fade(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_master_volume_fade(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_instrument(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_track_volume(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_track_volume_fade(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_pan(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_effect_send(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_expression(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_coarse_tune(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_fine_tune(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_pitch_bend(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_vibrato(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_vibrato_rate(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_vibrato_depth(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_vibrato_off(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_random_pan(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_preset(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_track_channel(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_event(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_detour(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_branch(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_BGMCmd_FF_Special(guest::Rdram rdram, SongPlayer player, SongTrack track);
void au_bgm_cmd_nop(guest::Rdram rdram, SongPlayer player, SongTrack track);
// A helper for the tempo commands, not a table entry: it turns beats per minute into the signed
// word kept in the player's tempo fields.
int32_t au_bgm_tempo_from_bpm(guest::Rdram rdram, SongPlayer player, uint32_t bpm);
void au_bgm_ramp_track_level(guest::Rdram rdram, SongPlayer player, SongTrack track, uint32_t value, int32_t ticks);
// n counts as in custom_envelope, from 0 to 7.
void au_bgm_clear_envelope(guest::Rdram rdram, SongPlayer player, int32_t n);

}  // namespace game
