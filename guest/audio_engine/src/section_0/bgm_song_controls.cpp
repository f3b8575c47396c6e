// The song controls of the sound interface that act on a song while it plays: its song
// level, its linked tracks, its track volumes and track-volume sets, its tempo scale and
// pitch shift and its mixes. They look the song up by its name word and write player and
// track fields that the player's next tick reads.

#include <algorithm>

#include "audio_engine/bgm_player.h"
#include "audio_engine/synth.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "guest/frame.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Game data: the eight track-volume sets, runs of (track number, level) pairs.
constexpr guest::addr_t kTrackVolumeSets[] = {0x80078DB8, 0x80078DC4, 0x80078DCC, 0x80078DD0,
                                              0x80078DDC, 0x80078DF8, 0x80078E14, 0x80078E30};
// The tick tests the mode only for zero: any other value fades each listed track to the level in
// its pair, while zero fades it to 0 and leaves the level unused.
constexpr uint8_t kSetLevelsMode = 1;
constexpr uint8_t kMuteLevelsMode = 0;
constexpr int32_t kTrackFadeTicks = 96;
constexpr int32_t kSongLevelRampMs = 500;
constexpr int32_t kLoweredSongLevel = 8192;
// The branch levels of the three mixes.
constexpr uint32_t kMixLevel0 = 0, kMixLevel1 = 0x57, kMixLevel2 = 0x7F;

// The player holding the loaded song of this name, or a null player.
SongPlayer find_song(guest::Rdram rdram, uint32_t name) {
  // The lookup returns its results through guest addresses, so two words of guest stack receive
  // them; the file word is dropped.
  guest::Frame frame(rdram);
  const guest::addr_t file = frame.bytes(4), player = frame.bytes(4);
  if (bgm_find_song(rdram, name, file, player) != 0)
    return SongPlayer(rdram, 0);
  return SongPlayer(rdram, guest::load<uint32_t>(rdram, player));
}

// The record lives in the caller's frame, so it may be used only while that frame exists. Clearing
// every word first makes fields the caller does not set read as zero instead of old stack
// contents.
SongRequest named_request(guest::Rdram rdram, guest::Frame& frame, uint32_t name) {
  const SongRequest request = frame.alloc<SongRequest>();
  for (uint32_t i = 0; i < SongRequest::kSize; i += 4)
    guest::store<uint32_t>(rdram, request.address() + i, 0);
  request.song_name() = name;
  return request;
}

int32_t ramp_song_level(guest::Rdram rdram, uint32_t name, int32_t level) {
  guest::Frame frame(rdram);
  const SongRequest request = named_request(rdram, frame, name);
  request.duration() = kSongLevelRampMs;
  request.end_volume() = level;
  return au_bgm_set_song_level(rdram, request);
}

// Lets go of the player's notes on the track's voices: they end on the short release.
void let_voices_go(SongPlayer player, SongTrack t) {
  // The tick does not refresh the voices of a muted track, so the lengths of its notes stop
  // counting down and would never reach their release. That is why muting must release them here.
  const AuGlobals globals = player.globals();
  for (int32_t v = t.voice_first(); v < t.voice_end(); ++v) {
    const AuVoice voice = globals.voice(v);
    // A voice in the track's range may currently belong to another owner, whose sound must not be
    // cut.
    if (voice.owner_priority() != player.priority())
      continue;
    voice.release_script() = data::kBgmShortReleaseEnvelope;
    voice.envelope_flags() |= kEnvReleaseRequested;
  }
}

// Silences the track at once and lets it fade back to its volume over 96 ticks.
void fade_back_in(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  // The top byte of the fixed-point volume is the level: 0x64000000 gives 100. It is read before
  // the volume command overwrites it, and during a running fade it is the momentary level, not
  // that fade's target.
  const auto previous = static_cast<uint8_t>(static_cast<uint32_t>(t.volume().get()) >> 24);
  player.cmd_args(0) = 0;
  call::au_bgm_cmd_track_volume(rdram, player, t);
  player.cmd_args(0) = 0;
  player.cmd_args(1) = kTrackFadeTicks;
  player.cmd_args(2) = previous;
  call::au_bgm_cmd_track_volume_fade(rdram, player, t);
}

// This only queues the set; the fades begin at the player's next tick. An unknown set number is
// refused here because a list address of 0 means that nothing is pending.
int32_t queue_track_volume_set(guest::Rdram rdram, uint32_t name, int32_t set, uint8_t mode) {
  const SongPlayer player = find_song(rdram, name);
  if (!player)
    return kBgmSongNotLoaded;
  const uint32_t list = snd_song_get_track_volumes_set_000312B4(rdram, set);
  if (list == 0)
    return kBgmNoTrackVolumeSet;
  au_bgm_queue_track_levels(rdram, player, list, mode);
  return 0;
}

}  // namespace

// The match is on the word at offset 8 of each song buffer, whatever state the player is in.
// Buffer 0 is tried first and wins if both hold the name. On failure the two out words keep their
// old contents.
int32_t bgm_find_song(guest::Rdram rdram, uint32_t name, guest::addr_t out_file, guest::addr_t out_player) {
  const AuGlobals globals = au_globals(rdram);
  const struct {
    uint32_t file;
    uint32_t player;
  } holders[] = {{globals.song_buffer_0(), bgm_player_0(rdram).address()},
                 {globals.song_buffer_1(), bgm_player_1(rdram).address()}};
  for (const auto& holder : holders) {
    if (guest::load<uint32_t>(rdram, holder.file + 8) != name)
      continue;
    guest::store<uint32_t>(rdram, out_file, holder.file);
    guest::store<uint32_t>(rdram, out_player, holder.player);
    return 0;
  }
  return kBgmSongNotLoaded;
}

int32_t au_bgm_set_song_level(guest::Rdram rdram, SongRequest request) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  // The ramp runs on the player's own fade record, apart from the track volumes, and takes the end
  // level as an unsigned 16-bit value.
  au_song_level_ramp(rdram, player.fade(), request.duration(), request.end_volume() & 0xFFFF);
  return 0;
}

int32_t bgm_lower_song_level(guest::Rdram rdram, uint32_t name) {
  return ramp_song_level(rdram, name, kLoweredSongLevel);
}
int32_t bgm_restore_song_level(guest::Rdram rdram, uint32_t name) { return ramp_song_level(rdram, name, kFullScale); }

// A track's link is a track number plus one, with 0 for none. If track 4 has link 1, a nonzero
// argument mutes track 0 and sounds track 4, and a zero argument reverses that. Both streams are
// read all the time, muted or not, so the track that comes in is already at the right place in the
// song.
int32_t au_bgm_switch_linked_tracks(guest::Rdram rdram, SongRequest request) {
  const uint32_t name = request.song_name();
  if (name == 0)
    return kBgmNoSong;
  const SongPlayer player = au_bgm_player_for_song(rdram, name);
  if (!player)
    return kBgmNoPlayer;
  const bool to_linked = request.argument() != 0;
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack t = player.track(i);
    if (t.read_pos() == 0 || t.linked_to() == 0)
      continue;
    const SongTrack partner = player.track((t.linked_to() - 1) & 15);
    // The mute flag of the track that carries the link tells which side sounds now. When that is
    // already the wanted side the pair is skipped, so repeating a request does not restart the
    // fade.
    if ((t.muted() != 0) != to_linked)
      continue;
    const SongTrack silenced = to_linked ? partner : t;
    const SongTrack sounding = to_linked ? t : partner;
    silenced.muted() = 1;
    sounding.muted() = 0;
    let_voices_go(player, silenced);
    fade_back_in(rdram, player, sounding);
  }
  return 0;
}

int32_t bgm_switch_linked_tracks(guest::Rdram rdram, uint32_t name, int32_t value) {
  guest::Frame frame(rdram);
  const SongRequest request = named_request(rdram, frame, name);
  request.argument() = value;
  return au_bgm_switch_linked_tracks(rdram, request);
}

// Track numbers count from 0 and wrap at 16. A track without a read position is not running and is
// left alone.
void au_bgm_fade_track_volume(guest::Rdram rdram, SongPlayer player, int32_t track, int32_t ticks, uint8_t level) {
  const SongTrack t = player.track(track & 15);
  if (t.read_pos() == 0)
    return;
  // The fade command takes its arguments as the song stream would supply them: a 16-bit tick
  // count, high byte first, then the level. 300 ticks become 1 and 44. The argument slots are
  // shared with every other command of the player, so they are filled directly before the call.
  player.cmd_args(0) = static_cast<uint8_t>(ticks >> 8);
  player.cmd_args(1) = static_cast<uint8_t>(ticks);
  player.cmd_args(2) = level;
  call::au_bgm_cmd_track_volume_fade(rdram, player, t);
}

void au_bgm_queue_track_levels(guest::Rdram, SongPlayer player, uint32_t list, uint8_t mode) {
  // Only the address is kept, so the list must stay in place until the tick reads it. There is one
  // slot: a second request before that tick replaces the first.
  player.pending_track_levels() = list;
  player.track_level_mode() = mode;
}

uint32_t snd_song_get_track_volumes_set_000312B4(guest::Rdram, int32_t set) {
  // Sets 0 to 7 exist; a negative or larger number gives 0, which the caller turns into an error
  // code.
  return set >= 0 && set < static_cast<int32_t>(std::size(kTrackVolumeSets)) ? kTrackVolumeSets[set] : 0;
}

int32_t bgm_use_track_volumes(guest::Rdram rdram, uint32_t name, int32_t set) {
  return queue_track_volume_set(rdram, name, set, kSetLevelsMode);
}
int32_t bgm_mute_track_volumes(guest::Rdram rdram, uint32_t name, int32_t set) {
  return queue_track_volume_set(rdram, name, set, kMuteLevelsMode);
}

int32_t bgm_fade_track(guest::Rdram rdram, uint32_t name, int32_t track, int32_t level) {
  const SongPlayer player = find_song(rdram, name);
  if (!player)
    return kBgmSongNotLoaded;
  // A track above 15 becomes 15 and a level above 127 becomes 127. The result is 0 even if that
  // track is not running, because the fade then does nothing and reports nothing.
  au_bgm_fade_track_volume(rdram, player, std::min(track, 15), kTrackFadeTicks,
                           static_cast<uint8_t>(std::min(level, 127)));
  return 0;
}
int32_t bgm_track_off(guest::Rdram rdram, uint32_t name, int32_t track) {
  return bgm_fade_track(rdram, name, track, 0);
}
int32_t bgm_track_half(guest::Rdram rdram, uint32_t name, int32_t track) {
  return bgm_fade_track(rdram, name, track, 63);
}
int32_t bgm_track_full(guest::Rdram rdram, uint32_t name, int32_t track) {
  return bgm_fade_track(rdram, name, track, 127);
}

int32_t bgm_set_tempo_scale(guest::Rdram rdram, uint32_t name, float scale) {
  const SongPlayer player = find_song(rdram, name);
  if (!player)
    return kBgmSongNotLoaded;
  au_bgm_set_tempo_scale(rdram, player, scale);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80055D38, bgm_set_tempo_scale)

int32_t bgm_set_pitch_shift(guest::Rdram rdram, uint32_t name, int32_t cents) {
  const SongPlayer player = find_song(rdram, name);
  if (!player)
    return kBgmSongNotLoaded;
  au_bgm_set_pitch_shift(rdram, player, cents);
  return 0;
}

// The mix level goes in the top byte of the word and the variation in the low byte, so mix 1 with
// variation 2 passes 0x57000002. Higher bits of the variation are dropped so that they cannot
// alter the level. Unlike the other controls, the mixes report no result for an unknown song.
void bgm_set_mix_0(guest::Rdram rdram, uint32_t name, uint32_t variation) {
  au_bgm_set_branch_variation(rdram, name, (variation & 0xFF) + (kMixLevel0 << 24));
}
void bgm_set_mix_1(guest::Rdram rdram, uint32_t name, uint32_t variation) {
  au_bgm_set_branch_variation(rdram, name, (variation & 0xFF) + (kMixLevel1 << 24));
}
void bgm_set_mix_2(guest::Rdram rdram, uint32_t name, uint32_t variation) {
  au_bgm_set_branch_variation(rdram, name, (variation & 0xFF) + (kMixLevel2 << 24));
}

}  // namespace game
