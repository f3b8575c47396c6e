/*
 * Changes the background music in steps, for two players kept in guest records. A request only
 * writes the wanted song into a record and sets its state; bgm_update_music_control then takes one
 * step per call for each player, ending the old song, waiting, and starting the new one. For
 * player 0 the current song can be saved and suspended, and later resumed from its saved handle.
 * The update also moves the applied volume slowly toward the lower of the song volume and a cap.
 * Requests do nothing while demo_state is set.
 */
#include "audio_engine/music_control.h"

#include "audio_engine/audio_engine.h"
#include "audio_engine/bgm_player.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_interface.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/room_loading.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int16_t kMusicIdle = 0;
// A request sets this from whatever state the player is in, so a newer request replaces one still
// under way.
constexpr int16_t kMusicReplace = 1;
constexpr int16_t kMusicWaitEnd = 2;
// The two gap states do nothing but pass one update each. If the old song is found ended in update
// 1, the new one is first tried in update 4.
constexpr int16_t kMusicGap1 = 3;
constexpr int16_t kMusicGap2 = 4;
// Kept until the load and start succeed, so a failed try is repeated on the next update.
constexpr int16_t kMusicStart = 5;

bool demo(guest::Rdram rdram) { return game_status(rdram).demo_state() != 0; }

void clear_flags(MusicPlayer m, uint16_t bits) { m.flags() &= static_cast<uint16_t>(~bits); }
void set_flags(MusicPlayer m, uint16_t bits) { m.flags() |= bits; }
// True if at least one of the given bits is set, not necessarily all of them.
bool has(MusicPlayer m, uint16_t bits) { return (m.flags() & bits) != 0; }

// The song being replaced fades out, stops or is suspended; 0 once that has begun.
int32_t end_old_song(guest::Rdram rdram, MusicPlayer m) {
  // Fades under 250 are treated as none: the song stops or is suspended at once. A suspend that
  // does fade uses 250 whatever was asked, so a request for 500 still takes 250.
  const int32_t fade = m.fade_out();
  const bool suspend = has(m, MusicPlayer::kSuspendOnReplace);
  if (fade >= 250)
    return suspend ? bgm_fade_out_and_suspend_song(rdram, m.handle(), 250)
                   : bgm_fade_out_song(rdram, m.handle(), fade, 0);
  return suspend ? bgm_suspend_song(rdram, m.handle()) : bgm_stop_song(rdram, m.handle());
}

void start_new_song(guest::Rdram rdram, MusicPlayer m, int32_t index) {
  // A resume brings back the suspended song by its handle and loads nothing.
  if (has(m, MusicPlayer::kResumeSaved)) {
    // The song was asked to be suspended while none was playing, so there is none to bring back;
    // both flags go, and the player rests in silence.
    if (has(m, MusicPlayer::kNothingToResume)) {
      m.state() = kMusicIdle;
      clear_flags(m, MusicPlayer::kResumeSaved | MusicPlayer::kNothingToResume);
      return;
    }
    // A nonzero result leaves the state as it is, so the resume is tried again on the next update.
    if (bgm_resume_song(rdram, m.saved_handle()) != 0)
      return;
    m.song() = m.saved_song().get();
    m.variation() = m.saved_variation().get();
    m.handle() = m.saved_handle().get();
    m.state() = kMusicIdle;
    m.flags() = static_cast<uint16_t>((m.flags() & ~0x09) | MusicPlayer::kPlaying);
    return;
  }
  // A negative song number stands for silence, as music_stop_both asks for: nothing is loaded.
  if (m.song() < 0) {
    m.state() = kMusicIdle;
    return;
  }
  const uint32_t handle = bgm_load_song(rdram, m.song(), index);
  m.handle() = handle;
  // A value this small is taken as a load that has not given a usable handle; the state stays at
  // kMusicStart and the load is repeated.
  if (handle <= 0xFFFF)
    return;
  if (has(m, MusicPlayer::kFadeIn)) {
    bgm_start_song_with_fade(rdram, handle, m.variation(), m.fade_in(), m.fade_in_from(), m.fade_in_to());
    clear_flags(m, MusicPlayer::kFadeIn);
  } else {
    // The volume that came with the request takes effect only now, so it does not disturb the old
    // song while that one is ending.
    music_set_song_volume(rdram, data::music_requested_volume(rdram));
  }
  if (bgm_start_song(rdram, handle, m.variation()) != 0)
    return;
  set_flags(m, MusicPlayer::kPlaying);
  m.state() = kMusicIdle;
}

void step_player(guest::Rdram rdram, MusicPlayer m, int32_t index) {
  switch (m.state()) {
    case kMusicReplace:
      // With nothing playing there is no end to wait for, so the player goes straight to
      // kMusicStart. If a suspend was wanted, that fact is kept for the later resume.
      if (!has(m, MusicPlayer::kPlaying)) {
        if (has(m, MusicPlayer::kSuspendOnReplace))
          set_flags(m, MusicPlayer::kNothingToResume);
        clear_flags(m, MusicPlayer::kSuspendOnReplace);
        m.state() = kMusicStart;
      } else if (end_old_song(rdram, m) == 0) {
        m.state() = kMusicWaitEnd;
      }
      break;
    // The suspend request has been carried out by now, so its flag is dropped before it can affect
    // the next change.
    case kMusicWaitEnd:
      clear_flags(m, MusicPlayer::kSuspendOnReplace);
      if (!has(m, MusicPlayer::kPlaying)) {
        m.state() = kMusicStart;
      } else if (bgm_is_song_playing(rdram, m.handle()) == 0) {
        clear_flags(m, MusicPlayer::kPlaying);
        m.state() = kMusicGap1;
      }
      break;
    case kMusicGap1:
      m.state() = kMusicGap2;
      break;
    case kMusicGap2:
      m.state() = kMusicStart;
      break;
    case kMusicStart:
      start_new_song(rdram, m, index);
      break;
    default:
      break;
  }
}

// Asks for the saved song again, to be resumed where it was suspended. A saved song that
// is the current one already, with the player at rest, leaves no step to take the resume
// (a battle fought while nothing played saved silence, and its end left silence): the
// resume and its "nothing to resume" are not kept then, or a later battle's end would
// find them and resume nothing, leaving the field silent.
void request_saved_song(guest::Rdram rdram, MusicPlayer m) {
  set_flags(m, MusicPlayer::kResumeSaved);
  // Calls music_request_song directly because music_set_song would clear the resume flag just set.
  // A result of 2 means that the song is already the current one.
  if (music_request_song(rdram, 0, m.saved_song(), m.saved_variation(), 0, kMusicVolumeFull) == 2 &&
      m.state() == kMusicIdle)
    clear_flags(m, MusicPlayer::kResumeSaved | MusicPlayer::kNothingToResume);
}

// Moves the volume by 1 and then lets three updates pass, which makes one step every four updates:
// from 100 to 97 the steps fall on updates 1, 5 and 9.
void ramp_volume(guest::Rdram rdram) {
  if (data::music_ramp_countdown(rdram) != 0) {
    data::music_ramp_countdown(rdram) -= 1;
    return;
  }
  const int16_t target =
      std::min<int16_t>(static_cast<int16_t>(data::music_volume(rdram).get()), data::music_volume_target(rdram));
  const int16_t applied = data::music_applied_volume(rdram);
  if (applied == target)
    return;
  data::music_applied_volume(rdram) = static_cast<int16_t>(applied < target ? applied + 1 : applied - 1);
  snd_set_music_volume_level(rdram, static_cast<uint32_t>(data::music_applied_volume(rdram).get()));
  data::music_ramp_countdown(rdram) = 3;
}

}  // namespace

// For the six songs in the table, the low bit of the current room's song_variation decides the
// variation. -1 means that the song is not among them, and callers then keep the variation they
// were given.
int32_t music_get_room_variation(guest::Rdram rdram, int32_t song) {
  for (int32_t i = 0; i < 6; ++i) {
    if (data::music_room_songs(rdram, i) == song) {
      const GameStatusRecord status = game_status(rdram);
      const RoomCatalogEntry room = area_table(rdram).at(status.area()).room(status.room());
      return room.song_variation() & 1;
    }
  }
  return -1;
}

// Returns 2 if the song is already the current one, else 1, which also covers requests ignored in
// a demo or with music switched off.
int32_t music_request_song(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t fade_ms,
                           int32_t volume) {
  const MusicPlayer m = music_players(rdram, player);
  if (demo(rdram))
    return 1;
  if (game_status(rdram).music_enabled() == 0) {
    // With music switched off the song is stopped at once, without a fade, and the record's song
    // number stays as it was.
    bgm_stop_song(rdram, m.handle());
    clear_flags(m, MusicPlayer::kPlaying);
    return 1;
  }
  const int32_t room_variation = music_get_room_variation(rdram, song);
  if (room_variation >= 0)
    variation = room_variation;
  // The record holds the song last asked for, which may still be waiting to start, so a repeated
  // request does not begin the change again.
  if (m.song() == song && m.variation() == variation) {
    data::music_volume(rdram) = static_cast<uint16_t>(volume);
    // No replacement will follow, so the suspend asked for beforehand cannot happen; a snapshot is
    // taken of the running song instead and the flag is dropped.
    if (has(m, MusicPlayer::kSuspendOnReplace)) {
      bgm_snapshot_song(rdram, m.handle());
      clear_flags(m, MusicPlayer::kSuspendOnReplace);
    }
    return 2;
  }
  data::music_requested_volume(rdram) = static_cast<int16_t>(volume);
  m.song() = song;
  m.variation() = variation;
  m.fade_out() = fade_ms;
  m.state() = kMusicReplace;
  clear_flags(m, MusicPlayer::kMixControl);
  return 1;
}

int32_t music_set_song(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t fade_ms,
                       int32_t volume) {
  // An ordinary request cancels a pending resume; otherwise start_new_song would bring back the
  // saved song in place of this one.
  clear_flags(music_players(rdram, player), MusicPlayer::kResumeSaved);
  return music_request_song(rdram, player, song, variation, fade_ms, volume);
}
GUEST_FUNCTION(guest::kSection2, 0x8014A918, music_set_song)

int32_t music_set_song_with_fade_in(guest::Rdram rdram, int32_t player, int32_t song, int32_t variation, int32_t time,
                                    int32_t from, int32_t to) {
  // Unlike music_request_song, this does not check whether the song is already current, so asking
  // for the same one ends it and starts it again. The fade-out time is left as the last request
  // set it.
  const MusicPlayer m = music_players(rdram, player);
  if (demo(rdram))
    return 1;
  if (game_status(rdram).music_enabled() == 0) {
    bgm_stop_song(rdram, m.handle());
    clear_flags(m, MusicPlayer::kPlaying);
    return 1;
  }
  const int32_t room_variation = music_get_room_variation(rdram, song);
  if (room_variation >= 0)
    variation = room_variation;
  m.fade_in() = time;
  m.fade_in_from() = static_cast<int16_t>(from);
  m.fade_in_to() = static_cast<int16_t>(to);
  m.song() = song;
  m.variation() = variation;
  m.state() = kMusicReplace;
  set_flags(m, MusicPlayer::kFadeIn);
  clear_flags(m, MusicPlayer::kMixControl);
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8014A964, music_set_song_with_fade_in)

int32_t music_stop_both(guest::Rdram rdram) {
  // The fade of 250 is the shortest that end_old_song carries out as a fade rather than a sudden
  // stop.
  for (int32_t player : {0, 1})
    call::music_set_song(rdram, player, -1, 0, 250, kMusicVolumeFull);
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8014AC08, music_stop_both)

void music_set_alternate_song(guest::Rdram rdram, int32_t song, int32_t variation) {
  const MusicPlayer m = music_players(rdram, 0);
  m.alternate_song() = song;
  m.alternate_variation() = variation;
}
GUEST_FUNCTION(guest::kSection2, 0x8014AF8C, music_set_alternate_song)

// The field song is kept for a resume while the alternate (battle) song plays.
void music_switch_to_alternate_song(guest::Rdram rdram) {
  // The kNoAlternateSong flag is left set here; music_restore_previous_song sees it and knows that
  // there is no switch to undo.
  if (demo(rdram) || (data::game_flags(rdram) & kNoAlternateSong))
    return;
  snd_seq2_pause(rdram, 0, 250);
  const MusicPlayer m = music_players(rdram, 0);
  // Saved before the request below overwrites the song and variation. There is one set of saved
  // fields, so a second save before a resume replaces the first.
  m.saved_song() = m.song().get();
  m.saved_variation() = m.variation().get();
  m.saved_handle() = m.handle().get();
  // Set before the request, which looks at the flag when the alternate song is already the current
  // one.
  set_flags(m, MusicPlayer::kSuspendOnReplace);
  call::music_set_song(rdram, 0, m.alternate_song(), m.alternate_variation(), 500, kMusicVolumeFull);
}
GUEST_FUNCTION(guest::kSection2, 0x8014AEF8, music_switch_to_alternate_song)

void music_restore_previous_song(guest::Rdram rdram) {
  if (demo(rdram))
    return;
  // The flag covers a single switch and restore: it is cleared here, and the music, which was not
  // switched, is left alone.
  if (data::game_flags(rdram) & kNoAlternateSong) {
    data::game_flags(rdram) &= ~kNoAlternateSong;
    return;
  }
  request_saved_song(rdram, music_players(rdram, 0));
  snd_seq2_resume(rdram, 0, 250);
}
GUEST_FUNCTION(guest::kSection2, 0x8014AE6C, music_restore_previous_song)

void music_suspend_and_set_song(guest::Rdram rdram, int32_t song, int32_t variation) {
  if (demo(rdram))
    return;
  const MusicPlayer m = music_players(rdram, 0);
  m.saved_song() = m.song().get();
  m.saved_variation() = m.variation().get();
  m.saved_handle() = m.handle().get();
  set_flags(m, MusicPlayer::kSuspendOnReplace);
  call::music_set_song(rdram, 0, song, variation, 500, kMusicVolumeFull);
}
GUEST_FUNCTION(guest::kSection2, 0x8014ADF8, music_suspend_and_set_song)

void music_resume_saved_song(guest::Rdram rdram) {
  if (demo(rdram))
    return;
  request_saved_song(rdram, music_players(rdram, 0));
}
GUEST_FUNCTION(guest::kSection2, 0x8014ADA4, music_resume_saved_song)

int32_t music_is_playing(guest::Rdram rdram) {
  for (int32_t player : {0, 1}) {
    const MusicPlayer m = music_players(rdram, player);
    // The flag is tested first, so the handle is used only when a song has been started on that
    // player.
    if (has(m, MusicPlayer::kPlaying) && bgm_is_song_playing(rdram, m.handle()) != 0)
      return 1;
  }
  return 0;
}

// Works only with both kPlaying and kMixControl set. A change of song clears kMixControl, so it
// has to be set again for the new song. An operation outside 0 to 2 does nothing but still returns
// 1.
int32_t music_player_control(guest::Rdram rdram, int32_t player, int32_t value, int16_t operation) {
  const MusicPlayer m = music_players(rdram, player);
  if (!has(m, MusicPlayer::kPlaying) || !has(m, MusicPlayer::kMixControl))
    return 0;
  constexpr void (*kMixes[3])(guest::Rdram, uint32_t, uint32_t) = {bgm_set_mix_0, bgm_set_mix_1, bgm_set_mix_2};
  if (operation >= 0 && operation < 3)
    kMixes[operation](rdram, m.handle(), static_cast<uint32_t>(value));
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8014AA54, music_player_control)

int32_t music_player_use_track_volumes(guest::Rdram rdram, int32_t player, int16_t set) {
  const MusicPlayer m = music_players(rdram, player);
  // Without a started song the handle is not used, and the result is 0.
  return has(m, MusicPlayer::kPlaying) ? bgm_use_track_volumes(rdram, m.handle(), set) : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8014AB0C, music_player_use_track_volumes)

int32_t music_player_mute_track_volumes(guest::Rdram rdram, int32_t player, int16_t set) {
  const MusicPlayer m = music_players(rdram, player);
  return has(m, MusicPlayer::kPlaying) ? bgm_mute_track_volumes(rdram, m.handle(), set) : 0;
}

int32_t music_player_switch_linked_tracks(guest::Rdram rdram, int32_t player, int16_t value) {
  const MusicPlayer m = music_players(rdram, player);
  return has(m, MusicPlayer::kPlaying) ? bgm_switch_linked_tracks(rdram, m.handle(), value) : 0;
}

// Sets a goal only; ramp_volume walks the applied volume toward it in later updates.
void music_set_song_volume(guest::Rdram rdram, int16_t level) {
  data::music_volume(rdram) = static_cast<uint16_t>(level);
}

// Puts the song volume back to full, so that the cap alone decides the level.
void music_set_volume_limit(guest::Rdram rdram, int16_t level) {
  data::music_volume(rdram) = kMusicVolumeFull;
  data::music_volume_target(rdram) = level;
}

// Both limits back to full: the song volume and the cap.
void music_volumes_init(guest::Rdram rdram) { music_set_volume_limit(rdram, kMusicVolumeFull); }
GUEST_FUNCTION(guest::kSection2, 0x8014A52C, music_volumes_init)

void music_volume_target_half(guest::Rdram rdram) { data::music_volume_target(rdram) = kMusicVolumeHalf; }
GUEST_FUNCTION(guest::kSection2, 0x8014AC5C, music_volume_target_half)

void music_volume_target_full(guest::Rdram rdram) { data::music_volume_target(rdram) = kMusicVolumeFull; }
GUEST_FUNCTION(guest::kSection2, 0x8014AC70, music_volume_target_full)

// The music control's start at boot: both records from the template, full volumes.
void music_players_init(guest::Rdram rdram) {
  for (int32_t player : {0, 1}) {
    for (uint32_t i = 0; i < MusicPlayer::kSize; i += 4)
      guest::store<uint32_t>(rdram, music_players(rdram, player).address() + i,
                             guest::load<uint32_t>(rdram, data::kMusicPlayerTemplate + i));
  }
  data::music_volume(rdram) = kMusicVolumeFull;
  data::music_volume_target(rdram) = kMusicVolumeFull;
  // Applied volume and goal start out equal, and the level is sent once here, because ramp_volume
  // sends it only when it changes.
  data::music_applied_volume(rdram) = kMusicVolumeFull;
  snd_set_music_volume_level(rdram, kMusicVolumeFull);
}
GUEST_FUNCTION(guest::kSection2, 0x8014A498, music_players_init)

void bgm_update_music_control(guest::Rdram rdram) {
  for (int32_t player : {0, 1})
    step_player(rdram, music_players(rdram, player), player);
  ramp_volume(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x8014A548, bgm_update_music_control)

}  // namespace game
