/*
 * Starts, stops, fades, suspends and resumes songs on the two BGM players. The entry points that
 * need options build a SongRequest in a guest stack frame and pass it to an au_bgm_ function,
 * which finds the player by the song's name. That lookup succeeds only for a song already in one
 * of the song buffers. Stops and fades are only recorded in the player, and the audio update
 * carries them out. A full suspend copies the whole player into a buffer at once, while a resume
 * stages its values in AuGlobals and raises a flag for au_bgm_restore_suspended to act on.
 */
#include <algorithm>

#include "audio_engine/bgm_player.h"
#include "audio_engine/sound_archive.h"
#include "calls/audio_engine.h"
#include "guest/frame.h"

namespace game {

namespace {

// Maps a request volume to a 16-bit level by filling the low byte with ones: 127 gives 0x7FFF and
// 1 gives 0x01FF. Zero has its own case so that it stays true silence instead of becoming 0x00FF.
int16_t start_volume(int32_t v) {
  return v >= 128 ? kFullScale : v == 0 ? int16_t{0} : static_cast<int16_t>(v << 8 | 0xFF);
}
// Differs from start_volume only at zero, which here means full scale. A song start therefore
// cannot fade towards silence; an end volume left at 0 plays at full level.
int16_t end_volume(int32_t v) { return v >= 128 || v == 0 ? kFullScale : static_cast<int16_t>(v << 8 | 0xFF); }

// The start operations hold the audio thread off both BGM players while they rewrite one.
int32_t start_held(guest::Rdram rdram, SongRequest request) {
  data::au_bgm_busy(rdram) = 1;
  const int32_t result = au_bgm_start_song(rdram, request);
  // au_bgm_start_song reports its failures by returning, so the flag is dropped on those paths as
  // well.
  data::au_bgm_busy(rdram) = 0;
  return result;
}

int32_t start_with(guest::Rdram rdram, uint32_t name, int32_t variation, int32_t time, int32_t from, int32_t to) {
  guest::Frame frame(rdram);
  // The request lasts only as long as this frame. That is enough because au_bgm_start_song reads
  // every value it needs before it returns.
  const SongRequest request = frame.alloc<SongRequest>();
  request.song_name() = name;
  request.duration() = time;
  request.start_volume() = from;
  request.end_volume() = to;
  request.argument() = variation;
  request.mode() = 0;
  return start_held(rdram, request);
}

}  // namespace

// Points the player at a loaded song and resets it; the first segment is read by a later audio
// update. The order matters: au_bgm_bind_song_tables reads the song file address, and
// au_bgm_reset_for_song scans for labels from segment_pos, so both must be set up beforehand. The
// reset leaves the fade, the tick rate and the song name alone, which is why they can be set
// before it.
int32_t au_bgm_start_song(guest::Rdram rdram, SongRequest request) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  const uint32_t file = player.song_file();
  int32_t time = request.duration();
  // Zero is kept as it is, meaning no fade time was asked for. Other values are clamped, so 100
  // becomes 250 and 20000 becomes 10000, whereas au_bgm_fade_song rejects such times.
  if (time != 0)
    time = std::clamp(time, 250, 10000);
  au_fade_init(rdram, player.fade(), time, start_volume(request.start_volume()), end_volume(request.end_volume()));
  player.fade().song_level_target() = kFullScale;
  player.fade().song_level_remaining() = 1;
  au_bgm_set_tick_rate(rdram, player, 156250,
                       data::au_bgm_ticks_per_beat(rdram, guest::load<uint8_t>(rdram, file + 16) & 7));
  // The header holds one 16-bit offset per variation, counted in 4-byte words: an offset of 0x10
  // puts the segment list 0x40 bytes into the file. Zero marks a variation the song does not have.
  const auto offset_of = [&](uint32_t v) { return uint32_t{guest::load<uint16_t>(rdram, file + 20 + 2 * v)}; };
  // As an unsigned value a negative argument becomes huge, so the single test against 4 rejects
  // both ends and falls back to variation 0.
  const uint32_t asked = static_cast<uint32_t>(request.argument());
  const uint32_t variation = asked < 4 && offset_of(asked) != 0 ? asked : 0;
  player.variation() = variation;
  player.segment_list() = file + 4 * offset_of(variation);
  player.segment_pos() = file + 4 * offset_of(variation);
  au_bgm_bind_song_tables(rdram, player);
  player.song_name() = name;
  au_bgm_reset_for_song(rdram, player);
  return 0;
}

// Finding the player proves only that the song is loaded, so the player's own song_name is
// compared before stopping. A loaded song that is not the current one is left alone and still
// yields 0.
int32_t au_bgm_stop_song(guest::Rdram rdram, uint32_t name) {
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  if (player.song_name() == name)
    au_bgm_player_stop(rdram, player);
  return 0;
}

void au_bgm_stop_all(guest::Rdram rdram) {
  au_bgm_player_stop(rdram, bgm_player_0(rdram));
  au_bgm_player_stop(rdram, bgm_player_1(rdram));
}

// Judges by song_name alone, so a paused song counts as playing, and so does a stopping one until
// au_bgm_complete_stop clears the name. Error codes come back through the same return value.
int32_t au_bgm_song_is_playing(guest::Rdram rdram, uint32_t name) {
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  return player.song_name() == name ? 1 : 0;
}

// Needs both a name and a nonzero state. au_bgm_resume_song uses this to avoid overwriting a
// player that is in use.
int32_t au_bgm_player_busy(guest::Rdram, SongPlayer player) {
  return player.song_name() != 0 && player.state() != 0 ? 1 : 0;
}

// Retargets the fade of a song that is running. If the song is not current, is idle or is paused,
// nothing changes and 0 is still returned. For this request the argument field carries the guest
// address of a callback, and mode 1 asks for a suspend once the fade ends.
int32_t au_bgm_fade_song(guest::Rdram, SongRequest request) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  if (request.duration() < 250 || request.duration() > 10000)
    return kBgmBadTime;
  const SongPlayer player = au_bgm_player_for_song(request.rdram(), name);
  if (!player)
    return kBgmNoPlayer;
  if (player.song_name() == name && player.state() != 0 && player.paused() == 0) {
    const AuFade fade = player.fade();
    const int16_t updates = au_updates_for_ms(request.duration());
    // Taken as a raw 16-bit level without the end_volume mapping, so 0 really means silence here.
    const auto target = static_cast<int16_t>(request.end_volume() & 0xFFFF);
    fade.target() = target;
    fade.remaining() = updates;
    // Levels are held with 16 fraction bits. Going from 0x7FFF0000 to 0 in 100 updates gives a
    // step of -21474181; the remainder lost in the division is made up by au_bgm_step_fade, which
    // writes the exact target on the last update.
    fade.step() = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(target)) << 16) -
                                       static_cast<uint32_t>(fade.level().get())) /
                  updates;
    fade.end_callback() = static_cast<uint32_t>(request.argument());
    if (request.mode() == 1)
      player.suspend_after_fade() = name;
  }
  return 0;
}

// A nonzero mode pauses in place: the player keeps its position and only its voices are released.
// Mode 0 saves the whole player into the suspend buffer chosen by the argument, then stops it
// unless keep_playing is set.
int32_t au_bgm_suspend_song(guest::Rdram rdram, SongRequest request, int32_t keep_playing) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  if (request.mode() != 0) {
    if (player.song_name() == name && player.state() != 0) {
      player.paused() = 1;
      au_bgm_release_all_voices(rdram, player);
    }
    return 0;
  }
  const int32_t slot = request.argument();
  const uint32_t buffer = au_get_suspend_buffer(rdram, slot);
  if (buffer == 0)
    return kBgmBadTime;
  if (player.song_name() == name) {
    if (keep_playing == 0) {
      for (int32_t i = 0; i < kSongTracks; ++i) {
        const SongTrack t = player.track(i);
        if (t.read_pos() == 0)
          continue;
        // Pending changes on active tracks are dropped before the copy, so the saved player does
        // not carry them into the resume.
        t.pitch_dirty() = 0;
        t.volume_dirty() = 0;
        t.pan_dirty() = 0;
        t.send_dirty() = 0;
      }
    }
    const AuGlobals globals = player.globals();
    // The priority is saved beside the flag because au_bgm_resume_song uses it to find which
    // player the copy belongs to.
    guest::store<uint8_t>(rdram, globals.address() + 113 + 8 * static_cast<uint32_t>(slot), player.priority());
    guest::store<uint8_t>(rdram, globals.address() + 112 + 8 * static_cast<uint32_t>(slot), 1);
    // Cleared before the copy, so neither the live player nor the restored one suspends again at
    // the end of its next fade.
    player.suspend_after_fade() = 0;
    au_copy_words(rdram, player.address(), buffer, SongPlayer::kSize);
    // Must follow the copy. Stopping first would save a player already in the stopping state, and
    // resuming it would only finish that stop.
    if (keep_playing == 0)
      au_bgm_player_stop(rdram, player);
  }
  return 0;
}

// Runs from au_bgm_step_fade when a fade with a pending suspend ends. The zeroed request selects
// mode 0 and slot 0.
int32_t au_bgm_suspend_song_now(guest::Rdram rdram, uint32_t name) {
  guest::Frame frame(rdram);
  const SongRequest request = frame.alloc<SongRequest>();
  for (uint32_t i = 0; i < SongRequest::kSize; i += 4)
    guest::store<uint32_t>(rdram, request.address() + i, 0);
  request.song_name() = name;
  return au_bgm_suspend_song(rdram, request, 0);
}

void au_bgm_set_tempo_scale(guest::Rdram rdram, SongPlayer player, float scale) {
  player.tempo_scale() = std::clamp(scale, 0.25f, 2.0f);
  player.tempo() = au_bgm_tempo_from_bpm(rdram, player, player.bpm());
  // Tempo is in hundredths of a beat per minute and tick_step in thousandths, so 156 bpm is 15600
  // and then 156000.
  player.tick_step() = player.tempo() * 10;
  // A tempo ramp under way is cancelled, so it cannot carry on from the old tempo.
  player.tempo_ticks() = 0;
  player.tempo_target() = 0;
  player.tempo_step() = 0;
}

// The limits are two octaves down and one octave up.
void au_bgm_set_pitch_shift(guest::Rdram, SongPlayer player, int32_t cents) {
  player.pitch_shift() = static_cast<int16_t>(std::clamp(cents, -2400, 1200));
}

// The low byte of the value is the variation and bits 24 to 30 are the level: 0x40000002 means
// variation 2 at level 0x40. Repeating the last value does nothing. Tracks are flagged for release
// only when the variation itself changes, but a new level is flagged on every accepted call.
void au_bgm_set_branch_variation(guest::Rdram rdram, uint32_t name, uint32_t value) {
  if (name == 0)
    return;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player || value == player.branch_request())
    return;
  player.branch_request() = value;
  if ((value & 0xFF) != player.branch_variation()) {
    player.branch_variation() = static_cast<uint8_t>(value);
    for (int32_t i = 0; i < kSongTracks; ++i)
      player.track(i).branch_release() = 1;
  }
  player.branch_level() = static_cast<uint8_t>((value >> 24) & 0x7F);
  for (int32_t i = 0; i < kSongTracks; ++i)
    player.track(i).branch_level_pending() = 1;
}

uint32_t bgm_load_song(guest::Rdram rdram, int32_t song, int32_t slot) {
  guest::Frame frame(rdram);
  // Two guest words that receive the buffer and player addresses, since the lookup reports its
  // results through guest memory.
  const guest::addr_t buffer = frame.bytes(4), player = frame.bytes(4);
  if ((slot != 0 && slot != 1 && slot != 2) || !au_engine_started(rdram))
    return kBgmNoSong;
  au_get_bgm_player_and_buffer(rdram, slot, buffer, player);
  return static_cast<uint32_t>(au_load_song_for_player(rdram, song, guest::load<uint32_t>(rdram, buffer),
                                                       SongPlayer(rdram, guest::load<uint32_t>(rdram, player))));
}

int32_t bgm_start_song_default(guest::Rdram rdram, uint32_t name) { return start_with(rdram, name, 0, 0, 127, 127); }
int32_t bgm_start_song(guest::Rdram rdram, uint32_t name, int32_t variation) {
  return start_with(rdram, name, variation, 0, 127, 127);
}
int32_t bgm_start_song_with_fade(guest::Rdram rdram, uint32_t name, int32_t variation, int32_t time, int32_t from,
                                 int32_t to) {
  return start_with(rdram, name, variation, time, from, to);
}
int32_t bgm_fade_in_song(guest::Rdram rdram, uint32_t name, int32_t time, int32_t from, int32_t to) {
  return start_with(rdram, name, 0, time, from, to);
}
int32_t bgm_stop_song(guest::Rdram rdram, uint32_t name) { return au_bgm_stop_song(rdram, name); }
void bgm_stop_all_songs(guest::Rdram rdram) { au_bgm_stop_all(rdram); }

}  // namespace game

namespace game {

namespace {

int32_t fade_request(guest::Rdram rdram, uint32_t name, int32_t time, uint32_t callback, int32_t mode) {
  guest::Frame frame(rdram);
  const SongRequest request = frame.alloc<SongRequest>();
  request.song_name() = name;
  request.duration() = time;
  request.start_volume() = 0;
  request.end_volume() = 0;
  // au_bgm_step_fade calls this address when the fade lands; zero means no callback.
  request.argument() = static_cast<int32_t>(callback);
  request.mode() = mode;
  return au_bgm_fade_song(rdram, request);
}

int32_t suspend_request(guest::Rdram rdram, uint32_t name, int32_t mode, int32_t keep_playing) {
  guest::Frame frame(rdram);
  const SongRequest request = frame.alloc<SongRequest>();
  // Zeroing leaves the argument at 0, so these requests use suspend slot 0.
  for (uint32_t i = 0; i < SongRequest::kSize; i += 4)
    guest::store<uint32_t>(rdram, request.address() + i, 0);
  request.song_name() = name;
  request.mode() = mode;
  return au_bgm_suspend_song(rdram, request, keep_playing);
}

// The suspend slot's saved flag and priority in AuGlobals.
guest::Field<uint8_t> saved_flag(AuGlobals globals, int32_t slot) {
  return globals.field<uint8_t>(112 + 8 * static_cast<uint32_t>(slot));
}
guest::Field<uint8_t> saved_priority(AuGlobals globals, int32_t slot) {
  return globals.field<uint8_t>(113 + 8 * static_cast<uint32_t>(slot));
}

}  // namespace

int32_t bgm_fade_out_song(guest::Rdram rdram, uint32_t name, int32_t time, uint32_t callback) {
  return fade_request(rdram, name, time, callback, 0);
}
int32_t bgm_fade_out_and_suspend_song(guest::Rdram rdram, uint32_t name, int32_t time) {
  return fade_request(rdram, name, time, 0, 1);
}
// Suspend saves the player and stops it, snapshot saves it and lets it play on, and pause only
// halts it in place without using a buffer.
int32_t bgm_suspend_song(guest::Rdram rdram, uint32_t name) { return suspend_request(rdram, name, 0, 0); }
int32_t bgm_snapshot_song(guest::Rdram rdram, uint32_t name) { return suspend_request(rdram, name, 0, 1); }
int32_t bgm_pause_song(guest::Rdram rdram, uint32_t name) { return suspend_request(rdram, name, 1, 0); }
int32_t bgm_is_song_playing(guest::Rdram rdram, uint32_t name) { return au_bgm_song_is_playing(rdram, name); }

// A nonzero mode just lifts a pause. Mode 0 checks the slot and its player, reloads the song files
// and stages the restore; the player itself is not touched until au_bgm_restore_suspended runs.
int32_t au_bgm_resume_song(guest::Rdram rdram, SongRequest request) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  if (request.mode() != 0) {
    const SongPlayer player = au_bgm_player_for_song(rdram, name);
    if (player && player.song_name() == name && player.paused() != 0)
      player.paused() = 0;
    return 0;
  }
  const AuGlobals globals = au_globals(rdram);
  const int32_t slot = request.argument();
  const uint32_t buffer = au_get_suspend_buffer(rdram, slot);
  if (buffer == 0 || saved_flag(globals, slot) != 1)
    return kBgmBadTime;
  const uint32_t kind = saved_priority(globals, slot);
  const SongPlayer player(rdram, au_get_player(rdram, static_cast<int32_t>(kind)));
  if (kind != 1 && kind != 2)
    return 6;
  if (au_bgm_player_busy(rdram, player) == 1)
    return 7;
  const SongPlayer saved(rdram, buffer);
  // The saved player holds absolute addresses into its song file, such as segment_pos and the
  // track read positions, so the file is loaded for the same address it had before.
  const int32_t result = au_load_song_files(rdram, static_cast<int32_t>(saved.file_id()), saved.song_file());
  int32_t time = request.duration();
  if (time != 0)
    time = std::clamp(time, 250, 10000);
  globals.field<uint32_t>(116) = player.address();
  globals.field<uint32_t>(120) = buffer;
  globals.field<uint32_t>(124) = name;
  globals.field<int32_t>(132) = time;
  globals.field<int32_t>(136) = start_volume(request.start_volume());
  globals.field<int32_t>(140) = end_volume(request.end_volume());
  // Raised last, after all the values that au_bgm_restore_suspended reads are in place.
  globals.restore_suspended() = 1;
  return result;
}

// Copies the saved player back over the live one, then repairs what a memory copy cannot bring
// back: sounding notes, channel effects and the fade.
void au_bgm_restore_suspended(guest::Rdram rdram, AuGlobals globals) {
  const SongPlayer player(rdram, globals.field<uint32_t>(116));
  au_copy_words(rdram, globals.field<uint32_t>(120), player.address(), SongPlayer::kSize);
  if (player.song_name() == globals.field<uint32_t>(124)) {
    for (int32_t i = 0; i < kSongTracks; ++i) {
      const SongTrack t = player.track(i);
      if (t.read_pos() == 0)
        continue;
      // The voices behind these notes were released at the suspend, so their remaining lengths are
      // zeroed.
      for (int32_t v = t.voice_first(); v < t.voice_end(); ++v)
        player.note_slot(v).length() = 0;
    }
    // Replays the channel effect command for each bus in use, because the copy restores only the
    // player's record of the effect. 0xFF marks a channel without a bus.
    for (int32_t channel = 0; channel < 4; ++channel) {
      if (player.channel_bus(channel) == 0xFF)
        continue;
      player.cmd_args(0) = static_cast<uint8_t>(channel);
      player.cmd_args(1) = player.channel_effect(channel).get();
      call::au_bgm_cmd_channel_effect(rdram, player, player.track(0));
    }
    au_fade_init(rdram, player.fade(), globals.field<int32_t>(132), globals.field<int32_t>(136),
                 globals.field<int32_t>(140));
  }
  globals.restore_suspended() = 0;
}

int32_t bgm_resume_song(guest::Rdram rdram, uint32_t name) {
  guest::Frame frame(rdram);
  const SongRequest request = frame.alloc<SongRequest>();
  request.song_name() = name;
  // Resumes slot 0 with a two-second rise from 0x01FF to 0x7FFF.
  request.duration() = 2000;
  request.start_volume() = 1;
  request.end_volume() = 127;
  request.argument() = 0;
  request.mode() = 0;
  data::au_bgm_busy(rdram) = 1;
  const int32_t result = au_bgm_resume_song(rdram, request);
  data::au_bgm_busy(rdram) = 0;
  return result;
}

int32_t bgm_unpause_song(guest::Rdram rdram, uint32_t name) {
  guest::Frame frame(rdram);
  const SongRequest request = frame.alloc<SongRequest>();
  for (uint32_t i = 0; i < SongRequest::kSize; i += 4)
    guest::store<uint32_t>(rdram, request.address() + i, 0);
  request.song_name() = name;
  request.mode() = 1;
  return au_bgm_resume_song(rdram, request);
}

}  // namespace game
