/*
 * Runs the BGM player itself: setup, song requests, fades, and the state machine that walks a
 * song's segment list and opens its sections. au_bgm_player_audio_frame_update drives it, going
 * from a reset to reading segments to playing, and back to the list when a section ends. A stop is
 * only marked in the state and is finished by a later pass through that loop. A player must be set
 * up before use, and its song file and segment position must be set before it is reset for a song.
 * Voices belong to a player through its priority number.
 */
#include "audio_engine/bgm_player.h"

#include <algorithm>

#include "audio_engine/synth.h"
#include "guest/call.h"

namespace game {

namespace {

constexpr int32_t kResetTickStep = 156250;
constexpr uint32_t kUpdatesPerMinute = 10434782;  // 173.913 updates per second x 60000
constexpr int32_t kResetTempo = 15600;
constexpr int32_t kResetMasterVolume = 0x7F000000;
// Indexed by the three-bit class in a track entry. Classes 1, 5, 6 and 7 get 1, 2, 3 and 4 voices,
// and the others get none.
constexpr uint8_t kVoicesPerClass[8] = {0, 1, 0, 0, 0, 2, 3, 4};

// Song header fields, from the file's start.
uint32_t header_byte(guest::Rdram rdram, uint32_t file, uint32_t at) { return guest::load<uint8_t>(rdram, file + at); }
uint32_t header_half(guest::Rdram rdram, uint32_t file, uint32_t at) { return guest::load<uint16_t>(rdram, file + at); }
uint32_t ticks_per_beat_of(guest::Rdram rdram, uint32_t file) {
  return data::au_bgm_ticks_per_beat(rdram, static_cast<int32_t>(header_byte(rdram, file, 16) & 7));
}

// Counted in 4-byte words from the start of the file; zero means the variation is absent.
uint32_t segment_offset(guest::Rdram rdram, uint32_t file, uint32_t variation) {
  return header_half(rdram, file, 20 + 2 * variation);
}

// Only marks the stop. The tracks and voices are shut down by au_bgm_complete_stop, which also
// puts the usual tick step back.
void begin_stop(SongPlayer player) {
  player.state() = kBgmStopping;
  player.tick_counter() = 1;
  player.tick_step() = 1;
}

}  // namespace

// Brings a player to an idle state with no song. The priority must differ between players, because
// au_bgm_release_all_voices uses it to tell whose voice is whose. Track volumes are zeroed here;
// au_bgm_reset_for_song gives them their playing values.
void au_bgm_player_setup(guest::Rdram rdram, SongPlayer player, uint8_t priority, uint8_t bus, AuGlobals globals) {
  player.globals_ptr() = globals.address();
  // With 48 ticks per beat the period is 10434782 / 48 = 217391, so the step stays at 156250.
  au_bgm_set_tick_rate(rdram, player, kResetTickStep, 48);
  player.fade().output_scale() = 0x8000;
  player.tempo() = kResetTempo;
  player.master_volume() = kResetMasterVolume;
  for (int32_t i = 0; i < 8; ++i)
    player.voices_per_class(i) = kVoicesPerClass[i];
  // The list holds field proxies, so assigning to word writes guest memory. Fields are grouped by
  // type because a braced list can hold only one.
  for (const auto& word :
       {player.frame_count(), player.play_count(), player.song_name(), player.suspend_after_fade(),
        player.segment_pos(), player.segment_list(), player.section_tracks(), player.pending_track_levels()})
    word = 0;
  player.request_op() = 0;
  player.request_op_copy() = 0;
  for (const auto& word : {player.tempo_step(), player.tempo_target(), player.tempo_ticks(),
                           player.master_volume_step(), player.master_volume_target(), player.master_volume_ticks()})
    word = 0;
  player.transpose() = 0;
  player.pitch_shift() = 0;
  for (const auto& byte :
       {player.paused(), player.track_level_mode(), player.state(), player.reserved_546(), player.segment_flags()})
    byte = 0;
  for (int32_t i = 0; i < 4; ++i)
    player.loop_count(i) = 0;
  player.priority() = priority;
  player.default_bus() = bus;
  player.tempo_scale() = 1.0f;
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack t = player.track(i);
    t.volume() = 0;
    t.delay() = 0;
    t.coarse_tune() = 0;
    t.fine_tune() = 0;
    t.pan() = 0;
    t.effect_send() = 0;
    t.patch() = 0;
    t.drum_track() = 0;
    t.custom_envelope_no() = 0;
    t.expression() = 127;
  }
  for (int32_t i = 0; i < kVoiceCount; ++i) {
    const SongNoteSlot s = player.note_slot(i);
    s.volume() = 0;
    s.pitch() = 0;
    s.length() = 0;
    s.random_pitch() = 0;
    s.velocity() = 0;
    s.just_started() = 0;
  }
  au_song_level_set(rdram, player.fade(), kFullScale);
  au_bgm_clear_requests(rdram, player);
}

// Copies buses up to the first entry with its top bit set and fills the rest with 0xFF: {2, 0x80,
// 3, 4} becomes {2, 0xFF, 0xFF, 0xFF}. The used channels are therefore contiguous, and
// au_bgm_push_output_level can stop at the first unused one.
void au_bgm_set_channel_buses(guest::Rdram, SongPlayer player, const uint8_t (&buses)[4]) {
  int32_t i = 0;
  for (; i < 4 && (buses[i] & 0x80) == 0; ++i)
    player.channel_bus(i) = buses[i];
  for (; i < 4; ++i)
    player.channel_bus(i) = 0xFF;
}

void au_bgm_clear_requests(guest::Rdram, SongPlayer player) {
  for (int32_t i = 0; i < 8; ++i)
    player.request_queue(i) = 0;
  player.request_count() = 0;
  player.request_read() = 0;
  player.request_write() = 0;
  player.request_overflow() = 0;
}

// Works out how much tempo adds up to one tick. The step is bpm x 1000 per update, so at 48 ticks
// per beat a tick is due each time 217391 has accumulated.
void au_bgm_set_tick_rate(guest::Rdram, SongPlayer player, int32_t step, uint32_t ticks_per_beat) {
  // Ticks per beat of 0 would divide by zero: such a song runs at the slowest rate.
  uint32_t period = ticks_per_beat != 0 ? kUpdatesPerMinute / ticks_per_beat : 500000;
  period = std::clamp<uint32_t>(period, 80000, 500000);
  // The step never exceeds one period, so an update cannot owe more than one tick. max_bpm is the
  // tempo at which that limit is reached, 217 in the example.
  player.tick_step() = std::min(step, static_cast<int32_t>(period));
  player.tick_period() = static_cast<int32_t>(period);
  player.tick_counter() = static_cast<int32_t>(period);
  player.max_bpm() = static_cast<uint16_t>(period / 1000);
}

// Compares the name stored 8 bytes into each song buffer, so a match means loaded, not playing.
// Buffer 0 wins if both match. A player with address 0, which tests false, is returned when
// nothing matches or the engine has not started.
SongPlayer au_bgm_player_for_song(guest::Rdram rdram, uint32_t song_name) {
  if (!au_engine_started(rdram))
    return SongPlayer(rdram, 0);
  const AuGlobals globals = au_globals(rdram);
  if (guest::load<uint32_t>(rdram, globals.song_buffer_0() + 8) == song_name)
    return bgm_player_0(rdram);
  if (guest::load<uint32_t>(rdram, globals.song_buffer_1() + 8) == song_name)
    return bgm_player_1(rdram);
  return SongPlayer(rdram, 0);
}

// An idle player is left alone; otherwise it would be put through the stopping state for nothing.
void au_bgm_player_stop(guest::Rdram rdram, SongPlayer player) {
  if (player.state() == kBgmIdle)
    return;
  begin_stop(player);
  au_fade_stop(rdram, player.fade());
}

// Checks every voice in the engine, since voices are shared, and releases only those carrying this
// player's priority.
void au_bgm_release_all_voices(guest::Rdram rdram, SongPlayer player) {
  const AuGlobals globals = player.globals();
  for (int32_t n = 0; n < kVoiceCount; ++n) {
    if (globals.voice(n).owner_priority() == player.priority())
      au_voice_release(rdram, globals.voice(n), static_cast<uint8_t>(n));
  }
}

// Reads the header of song_file, which must already be set. Table offsets are in 4-byte words and
// zero means there is no table.
void au_bgm_bind_song_tables(guest::Rdram rdram, SongPlayer player) {
  const uint32_t file = player.song_file();
  const uint32_t drums = header_half(rdram, file, 28);
  if (drums == 0) {
    player.drum_table() = 0;
    player.drum_count() = 0;
  } else {
    player.drum_table() = file + 4 * drums;
    // At most twelve entries: a longer count would write past the entry list.
    player.drum_count() = static_cast<uint8_t>(std::min<uint32_t>(header_byte(rdram, file, 31), 12));
    for (int32_t i = 0; i < player.drum_count(); ++i)
      player.drum_entry(i) = player.drum_table() + 12 * static_cast<uint32_t>(i);
    // Unused entries repeat entry 0, so a drum number past the count still finds a real entry.
    // With a count of 3, entries 3 to 11 equal entry 0.
    for (int32_t i = player.drum_count(); i < 12; ++i)
      player.drum_entry(i) = player.drum_entry(0).get();
  }
  const uint32_t presets = header_half(rdram, file, 32);
  player.preset_table() = presets == 0 ? 0 : file + 4 * presets;
  player.preset_count() = presets == 0 ? uint8_t{0} : static_cast<uint8_t>(header_byte(rdram, file, 35));
}

// Handles the queued start and stop requests for one audio frame. The frame counter goes up even
// when the queue is empty, because it feeds the random seeds.
void au_bgm_take_requests(guest::Rdram rdram, SongPlayer player) {
  player.frame_count() += 1;
  const uint8_t count = player.request_count();
  if (count == 0)
    return;
  // A queue of eight slots that is full or beyond is dropped as a whole rather than read in part.
  if (count >= 8) {
    player.request_count() = 0;
    return;
  }
  int32_t operation = -1;
  uint32_t variation = 0;
  // The low two bits of an entry are the operation and the next two the variation: 9 means
  // operation 1 with variation 2. Entries of 0 or above 15 are skipped, and a later valid entry
  // replaces an earlier one, so only the last takes effect.
  for (int32_t k = 0, i = player.request_read(); k < count; ++k, i = (i + 1) & 7) {
    const uint32_t entry = player.request_queue(i);
    if (entry != 0 && entry < 16) {
      variation = entry >> 2;
      operation = static_cast<int32_t>(entry & 3);
    }
  }
  // The subtraction wraps with the ring: read 6 and write 1 give 3 entries consumed.
  player.request_count() -= static_cast<uint8_t>((player.request_write() - player.request_read()) & 7);
  player.request_read() = player.request_write().get();
  if (operation < 0)
    return;
  // Operation 0 is a stop. A song begun by a request is marked for stopping directly; any other
  // goes through au_bgm_player_stop, which also ends its fade.
  if (operation == 0) {
    if (player.request_op() != 0)
      begin_stop(player);
    else
      au_bgm_player_stop(rdram, player);
    return;
  }
  // The song asked for is already running, so it is not restarted, even if the variation differs.
  if (static_cast<uint16_t>(operation) == player.request_op())
    return;
  player.request_op() = static_cast<uint16_t>(operation);
  player.request_op_copy() = static_cast<uint16_t>(operation);
  player.state() = kBgmResetForSong;
  player.tick_step() = kResetTickStep;
  const AuGlobals globals = player.globals();
  // Operation 2 plays from the second song buffer and the other starts from the first.
  const uint32_t file = operation == 2 ? globals.song_buffer_1() : globals.song_buffer_0();
  player.song_file() = file;
  au_bgm_set_tick_rate(rdram, player, kResetTickStep, ticks_per_beat_of(rdram, file));
  uint32_t offset = segment_offset(rdram, file, variation);
  if (offset == 0)
    offset = segment_offset(rdram, file, 0);
  player.segment_list() = file + 4 * offset;
  player.segment_pos() = file + 4 * offset;
  au_bgm_bind_song_tables(rdram, player);
}

// Advances the fade by one update. Call it only while remaining is nonzero, as the count is
// lowered before it is tested.
void au_bgm_step_fade(guest::Rdram rdram, SongPlayer player) {
  const AuFade fade = player.fade();
  fade.remaining() -= 1;
  if (fade.remaining() != 0) {
    fade.level() += fade.step();
  } else {
    // Writes the exact target, which removes the rounding error gathered from the truncated steps.
    fade.level() = fade.target() << 16;
    if (fade.end_callback() != 0)
      guest::call_pointer<void(SongPlayer)>(rdram, fade.end_callback(), player);
    // A pending suspend is tried before the stop at silence, because it must copy the player while
    // it is still playing; it then stops the player itself.
    if (player.suspend_after_fade() != 0)
      au_bgm_suspend_song_now(rdram, player.suspend_after_fade());
    else if (fade.level() == 0)
      au_bgm_player_stop(rdram, player);
  }
  au_bgm_push_output_level(rdram, player);
}

void au_bgm_push_output_level(guest::Rdram rdram, SongPlayer player) {
  const AuFade fade = player.fade();
  // Multiplies two levels in which 0x8000 would be 1.0, then shifts the product back to that
  // scale: 0x4000 times 0x4000 gives 0x2000, and two full levels of 0x7FFF give 0x7FFE.
  const uint32_t level = (static_cast<uint32_t>(static_cast<uint16_t>(fade.level() >> 16)) *
                          static_cast<uint16_t>(fade.song_level() >> 16)) >>
                         15;
  for (int32_t i = 0; i < 4 && (player.channel_bus(i) & 0x80) == 0; ++i)
    au_bus_set_scaled_gain(rdram, player.channel_bus(i), static_cast<int16_t>(level), fade.output_scale());
}

uint16_t au_bgm_player_audio_frame_update(guest::Rdram rdram, SongPlayer player) {
  player.random_seed() =
      (player.random_seed() & 0xFFFF) + (player.play_count() & 0xFFFF) + (player.frame_count() & 0xFFFF);
  player.random_seed_2() = ((player.play_count() << 4) & 0xFFFF) + ((player.frame_count() >> 4) & 0xFFFF) +
                           (player.random_seed_2() & 0xFFFF);
  // Loops so that a change of state is acted on in the same update. When a section ends, the
  // segment list is read and the next section's first tick is played without losing an update.
  for (;;) {
    switch (player.state()) {
      case kBgmIdle:
        return 0;
      case kBgmPlaying:
        // Returning before the tick freezes the song where it is; the state stays at playing, so
        // lifting the pause carries on from there.
        if (player.paused() != 0)
          return 0;
        au_bgm_play_tick(rdram, player);
        if (player.state() == kBgmPlaying)
          return 0;
        break;
      case kBgmReadingSegments:
        au_bgm_run_segment_list(rdram, player);
        break;
      case kBgmResetForSong:
        au_bgm_reset_for_song(rdram, player);
        // The reset ends this update, so the segment list is first read on the next one.
        return 0;
      case kBgmStopping:
        au_bgm_complete_stop(rdram, player);
        break;
      default:
        // Reports a state value that has no handler.
        return 1;
    }
  }
}

// Gives tracks, notes and player their defaults for a new song, then indexes the labels in its
// segment list. song_file and segment_pos must be valid on entry. The song name, fade, tick rate,
// priority and bus are kept.
void au_bgm_reset_for_song(guest::Rdram rdram, SongPlayer player) {
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack t = player.track(i);
    t.instrument() = 0xFFFFFFFF;
    t.volume() = 0x7FFF0000;
    t.level() = 0x7FFF0000;
    t.expression() = 127;
    t.pan() = 64;
    for (const auto& word : {t.detour_return(), t.branch_return()})
      word = 0;
    for (const auto& word : {t.volume_step(), t.volume_target(), t.volume_ticks(), t.level_step()})
      word = 0;
    t.level_target() = 0;
    t.level_ticks() = 0;
    t.pitch_bend() = 0;
    t.vibrato_delay() = 0;
    t.detour_bytes() = 0;
    t.patch() = 0;
    t.coarse_tune() = 0;
    t.fine_tune() = 0;
    for (const auto& byte :
         {t.effect_send(), t.custom_envelope_no(), t.branch_release(), t.branch_level_pending(), t.level_when_full(),
          t.level_otherwise(), t.voice_count(), t.voice_class(), t.vibrato_rate(), t.vibrato_depth(), t.random_pan(),
          t.drum_track(), t.linked_to(), t.muted()})
      byte = 0;
    t.bus() = player.default_bus().get();
    t.index() = static_cast<uint8_t>(i);
  }
  for (int32_t i = 0; i < kVoiceCount; ++i) {
    const SongNoteSlot s = player.note_slot(i);
    s.instrument() = 0xFFFFFFFF;
    s.pitch_ratio() = 2.0f;
    s.length() = 0;
    s.vibrato_depth() = 0;
    s.random_pitch() = 0;
    s.velocity() = 0;
  }
  au_bgm_release_all_voices(rdram, player);
  player.tempo() = kResetTempo;
  player.bpm() = 156;
  player.reserved_542() = 128;
  player.master_volume() = kResetMasterVolume;
  for (const auto& word :
       {player.suspend_after_fade(), player.reserved_116(), player.branch_request(), player.pending_track_levels()})
    word = 0;
  for (const auto& word : {player.tempo_target(), player.master_volume_step(), player.master_volume_target(),
                           player.master_volume_ticks()})
    word = 0;
  player.transpose() = 0;
  player.pitch_shift() = 0;
  for (int32_t i = 0; i < 4; ++i) {
    player.loop_pos(i) = 0;
    player.loop_count(i) = 0;
    player.channel_effect(i) = 0;
  }
  for (const auto& byte : {player.branch_variation(), player.branch_level(), player.loop_depth(), player.reserved_546(),
                           player.segment_flags(), player.track_level_mode(), player.envelope_edit(), player.paused()})
    byte = 0;
  // Makes the first section that has linked tracks start with them muted; au_bgm_open_section then
  // clears this.
  player.mute_linked() = 1;
  player.tempo_scale() = 1.0f;
  for (int32_t n = 0; n < 8; ++n)
    au_bgm_clear_envelope(rdram, player, n);
  player.play_count() = 0;
  // Every label first points at the start of the list, so a jump to a label the song never defines
  // begins the list again.
  for (int32_t i = 0; i < 32; ++i)
    player.segment_label(i) = player.segment_pos().get();
  // Bounded by the song buffer: a list with no end word stops being scanned there.
  const uint32_t end = player.song_file() + 0x5000;
  for (uint32_t at = player.segment_pos(); at < end; at += 4) {
    const uint32_t word = guest::load<uint32_t>(rdram, at);
    if (word == 0)
      break;
    // A top digit of 3 marks a label and the low five bits give its number: 0x30000002 defines
    // label 2. It points to the word after the marker.
    if ((word >> 28) == 3)
      player.segment_label(static_cast<int32_t>(word & 0x1F)) = at + 4;
  }
  player.state() = kBgmReadingSegments;
}

// Reads list words until one opens a section or ends the song. A word of unknown kind returns with
// the state unchanged, and the update loop calls again for the next word.
void au_bgm_run_segment_list(guest::Rdram rdram, SongPlayer player) {
  // A tempo ramp left over from the previous section is cancelled.
  player.tempo_step() = 0;
  player.tempo_ticks() = 0;
  for (;;) {
    const uint32_t word = guest::load<uint32_t>(rdram, player.segment_pos());
    // Advanced before the word is handled, so a jump can overwrite it and a jump not taken simply
    // falls through to the next word.
    player.segment_pos() += 4;
    if (word == 0) {
      player.state() = kBgmStopping;
      return;
    }
    switch (word >> 12) {
      case 0x10000:
        au_bgm_open_section(rdram, player, word);
        player.state() = kBgmPlaying;
        return;
      case 0x30000:
        break;
      case 0x50000:
        au_bgm_segment_jump(rdram, player, word);
        break;
      // Kind 6 jumps while bit 0 of segment_flags is clear, and kind 7 while it is set.
      case 0x60000:
        if ((player.segment_flags() & 1) == 0)
          au_bgm_segment_jump(rdram, player, word);
        break;
      case 0x70000:
        if (player.segment_flags() & 1)
          au_bgm_segment_jump(rdram, player, word);
        break;
      default:
        return;
    }
  }
}

// Handles a loop whose jump word sits at its end. Loops are told apart by the position just after
// that word, with up to four nested. In 0x50000042 the label is 2 and the count is 2: the first
// visit stores the count and jumps, the second lowers it to 1 and jumps, and the third reaches 0
// and goes on, so the body plays three times. A count of 0 repeats without end.
void au_bgm_segment_jump(guest::Rdram, SongPlayer player, uint32_t word) {
  const int32_t label = static_cast<int32_t>(word & 0x1F);
  const uint8_t count = static_cast<uint8_t>((word >> 5) & 0x7F);
  const int32_t d = player.loop_depth();
  const uint32_t p = player.segment_pos();
  bool jump = false;
  if (player.loop_pos(d) == 0) {
    player.loop_pos(d) = p;
    player.loop_count(d) = count;
    jump = true;
  } else if (player.loop_pos(d) == p) {
    if (player.loop_count(d) == 0) {
      jump = true;
    } else {
      player.loop_count(d) -= 1;
      if (player.loop_count(d) != 0) {
        jump = true;
      } else {
        // The finished loop frees its level and the enclosing loop becomes current again.
        player.loop_pos(d) = 0;
        if (player.loop_depth() != 0)
          player.loop_depth() -= 1;
      }
    }
  } else if (d < 3) {
    player.loop_depth() = static_cast<uint8_t>(d + 1);
    player.loop_pos(d + 1) = p;
    player.loop_count(d + 1) = count;
    jump = true;
  }
  if (jump)
    player.segment_pos() = player.segment_label(label).get();
}

// Sets up every track from the section's table of one word per track. The upper half of the word
// is the byte offset of the track's data, bits 13 to 15 the voice class, bits 9 to 12 the link,
// and bit 7 the drum flag. For example, 0x0040A000 has data at 0x40 and class 5, which takes two
// voices.
void au_bgm_open_section(guest::Rdram rdram, SongPlayer player, uint32_t word) {
  player.section_tracks() = player.segment_list() + 4 * (word & 0xFFFF);
  uint32_t next_voice = 0;
  bool linked_seen = false;
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack t = player.track(i);
    const uint32_t e = guest::load<uint32_t>(rdram, player.section_tracks() + 4 * static_cast<uint32_t>(i));
    // No data, or the disable bit, turns the track off. A read_pos of 0 is what the other
    // functions test for that.
    if ((e >> 16) == 0 || (e & 0x100)) {
      t.read_pos() = 0;
      continue;
    }
    t.voice_class() = static_cast<uint8_t>((e >> 13) & 7);
    t.drum_track() = static_cast<uint8_t>((e >> 7) & 1);
    const int32_t link = static_cast<int32_t>((e >> 9) & 15);
    t.linked_to() = 0;
    if (link == 0) {
      // Unlinked tracks take consecutive voice ranges in track order, with voice_end one past the
      // last.
      t.voice_first() = static_cast<uint8_t>(next_voice);
      t.voice_count() = player.voices_per_class(t.voice_class());
      next_voice += t.voice_count();
      t.voice_end() = static_cast<uint8_t>(next_voice);
    } else if (link - 1 < i) {
      const SongTrack source = player.track(link - 1);
      t.voice_count() = source.voice_count().get();
      t.voice_first() = source.voice_first().get();
      t.voice_end() = source.voice_end().get();
      t.linked_to() = static_cast<uint8_t>(link);
      if (player.mute_linked() != 0)
        t.muted() = 1;
      linked_seen = true;
    } else {
      t.read_pos() = 0;
      continue;
    }
    t.delay() = 1;
    t.read_pos() = player.section_tracks() + (e >> 16);
  }
  player.voices_used() = static_cast<uint8_t>(next_voice);
  // Cleared only after the loop, so all linked tracks in this section are muted alike while later
  // sections leave the mutes as they are.
  if (linked_seen)
    player.mute_linked() = 0;
}

// Finishes a stop and leaves the player idle. Clearing the name makes au_bgm_song_is_playing
// answer 0, and clearing request_op lets the same start operation be accepted again.
void au_bgm_complete_stop(guest::Rdram rdram, SongPlayer player) {
  player.paused() = 0;
  player.song_name() = 0;
  player.suspend_after_fade() = 0;
  player.request_op() = 0;
  player.request_op_copy() = 0;
  for (int32_t i = 0; i < kSongTracks; ++i)
    player.track(i).read_pos() = 0;
  au_bgm_release_all_voices(rdram, player);
  player.state() = kBgmIdle;
  player.tick_step() = kResetTickStep;
}

}  // namespace game
