#pragma once

// The game's music control: requests to play a song on music player 0 or 1 become BGM
// operations over several frames (fade or stop the old song, two quiet frames, load and
// start the new one), the music volume creeps toward its limit, and an alternate song
// plays around battles while the field song is suspended.

#include "data/audio_engine.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

struct MusicPlayer : guest::Record<MusicPlayer, 48> {
  using Record::Record;
  static constexpr uint16_t kPlaying = 0x01;
  static constexpr uint16_t kMixControl = 0x02;
  static constexpr uint16_t kSuspendOnReplace = 0x04;
  static constexpr uint16_t kResumeSaved = 0x08;
  static constexpr uint16_t kNothingToResume = 0x10;
  static constexpr uint16_t kFadeIn = 0x20;
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(int16_t, state, 0x02);
  GUEST_FIELD(int32_t, fade_out, 0x04);
  GUEST_FIELD(int32_t, fade_in, 0x08);
  GUEST_FIELD(int16_t, fade_in_from, 0x0C);
  GUEST_FIELD(int16_t, fade_in_to, 0x0E);
  GUEST_FIELD(int32_t, song, 0x10);  // negative: silence
  GUEST_FIELD(int32_t, variation, 0x14);
  GUEST_FIELD(uint32_t, handle, 0x18);
  GUEST_FIELD(int32_t, alternate_song, 0x1C);
  GUEST_FIELD(int32_t, alternate_variation, 0x20);
  GUEST_FIELD(int32_t, saved_song, 0x24);
  GUEST_FIELD(int32_t, saved_variation, 0x28);
  GUEST_FIELD(uint32_t, saved_handle, 0x2C);
};

inline constexpr guest::GlobalRecordArray<MusicPlayer, 2> music_players{0x80159AF0};
GUEST_DATA(guest::kNoSection, 0x80159AE0, music_requested_volume, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x80159AE6, music_applied_volume, guest::Global<int16_t>)
GUEST_DATA(guest::kSection2, 0x8014F738, music_ramp_countdown, guest::Global<int16_t>)
// Game data: the records' template and the six songs whose variation follows the room.
GUEST_DATA(guest::kSection2, 0x8014F6F0, kMusicPlayerTemplate, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014F720, music_room_songs, guest::GlobalArray<int32_t, 6>)
// A bit of the game's flags word (`game_flags`): no alternate song.
inline constexpr uint32_t kNoAlternateSong = 0x20000;

int32_t music_request_song(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t fade_ms,
                           int32_t volume);
int32_t music_set_song_with_fade_in(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t time,
                                    int32_t from, int32_t to);
int32_t music_get_room_variation(guest::Rdram rdram, int32_t song);
void music_suspend_and_set_song(guest::Rdram rdram, int32_t song, int32_t variation);
void music_resume_saved_song(guest::Rdram rdram);
int32_t music_is_playing(guest::Rdram rdram);
int32_t music_player_control(guest::Rdram rdram, int32_t player, int32_t value, int16_t operation);
// The track operations on the song of an active music player: a track-volume set applied
// or muted, the linked tracks switched; the engine's status, or 0 when the player is not
// active.
int32_t music_player_use_track_volumes(guest::Rdram rdram, int32_t player, int16_t set);
int32_t music_player_mute_track_volumes(guest::Rdram rdram, int32_t player, int16_t set);
int32_t music_player_switch_linked_tracks(guest::Rdram rdram, int32_t player, int16_t value);
void music_set_song_volume(guest::Rdram rdram, int16_t level);
void music_set_volume_limit(guest::Rdram rdram, int16_t level);

}  // namespace game
