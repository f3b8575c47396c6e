#pragma once

// Music player 0 playing a song that BGM player 0 holds, for the room functions that call
// the music control's track operations directly: the audio engine's records started on
// its heap, the song's name in song buffer 0, two of the song's tracks in use with the
// second linked to the first and silent.

#include "audio_engine/bgm_player.h"
#include "audio_engine/music_control.h"
#include "audio_engine_testing/engine_setup.h"

namespace game::testing {

inline constexpr guest::addr_t kHeldSongBuffer = 0x80640000, kOtherSongBuffer = 0x80640100;
inline constexpr uint32_t kHeldSongName = 0x524D5331;

inline SongPlayer hold_song_for_music_player_0(guest::Rdram rdram) {
  install_audio_game_data(rdram);
  start_synthesizer(rdram);
  start_engine_records(rdram);
  for (guest::addr_t a = kHeldSongBuffer; a < kOtherSongBuffer + 0x40; a += 4)
    guest::store<uint32_t>(rdram, a, 0);
  guest::store<uint32_t>(rdram, kHeldSongBuffer + 8, kHeldSongName);
  au_globals(rdram).song_buffer_0() = kHeldSongBuffer;
  au_globals(rdram).song_buffer_1() = kOtherSongBuffer;
  const MusicPlayer music = music_players(rdram, 0);
  music.flags() = MusicPlayer::kPlaying | MusicPlayer::kMixControl;
  music.handle() = kHeldSongName;
  const SongPlayer player = bgm_player_0(rdram);
  player.song_file() = kHeldSongBuffer;
  player.track(0).read_pos() = kHeldSongBuffer + 0x40;
  player.track(1).read_pos() = kHeldSongBuffer + 0x40;
  player.track(1).linked_to() = 1;  // track 0, counted from 1
  player.track(1).muted() = 1;
  player.pending_track_levels() = 0;
  player.track_level_mode() = 0xFF;
  return player;
}

}  // namespace game::testing
