// Music controls, shared by the rooms that change their music as the player moves or as
// their scripts say.

#include "room_shared_9/music_controls.h"

#include "audio_engine/music_control.h"
#include "audio_engine/seq2_player.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace music_controls {

// Gives scripts control of the music player and the second sequence player. Most functions make
// one call with a fixed player or slot and let the script go on. UpdateMusicByPlayerDistance
// instead keeps running, holding its zone, current level and force variable in the script's
// scratch words, and tells the music player only when the level changes.
constexpr int32_t kMusicPlayer0 = 0;
constexpr int16_t kTrackVolumeSet2 = 2;
constexpr int32_t kNoVariation = 4;  // no slot has this index
constexpr int16_t kLinkedTracks = 1;
constexpr uint32_t kSeq2Slot0 = 0;
constexpr int32_t kTrackResetRequest = 1;
constexpr int32_t kNeverDone = 0;

// The script's working words of UpdateMusicByPlayerDistance.
constexpr uint32_t kZoneWord = 0, kLevelWord = 1, kForceWord = 2;
// These values are passed to the music player as they are, so their numbers matter beyond this
// function.
enum Level : int32_t { kLevelFar = 0, kLevelNear = 1, kLevelForced = 2 };

}  // namespace music_controls

using namespace music_controls;

int32_t UseTrackVolumeSet2(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::music_player_use_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet2);
  return kScriptDoneGoOn;
}

// The music control's and the second sequence player's operations below have no address
// of their own: they are called directly.
int32_t SilenceTrackVolumeSet2(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  music_player_mute_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet2);
  return kScriptDoneGoOn;
}

int32_t SwitchToLinkedTracks(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  music_player_switch_linked_tracks(rdram, kMusicPlayer0, kLinkedTracks);
  return kScriptDoneGoOn;
}

int32_t RequestSeq2TrackReset(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_trigger_ramps(rdram, kSeq2Slot0, kTrackResetRequest);
  return kScriptDoneGoOn;
}

int32_t FadeInSeq2Slot0Over500(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_stop_with_fade(rdram, kSeq2Slot0, 500);
  return kScriptDoneGoOn;
}

int32_t FadeInSeq2Slot0Over1000(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_stop_with_fade(rdram, kSeq2Slot0, 1000);
  return kScriptDoneGoOn;
}

int32_t RestartSeq2Slot0Over2000(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_pause(rdram, kSeq2Slot0, 2000);
  return kScriptDoneGoOn;
}

int32_t FadeOutSeq2Slot0Over2000(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_resume(rdram, kSeq2Slot0, 2000);
  return kScriptDoneGoOn;
}

int32_t FadeInSeq2VariationOver100(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  snd_seq2_stop_variations(rdram, 100);
  return kScriptDoneGoOn;
}

int32_t SelectSeq2VariationNone(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::snd_seq2_select_variation(rdram, kNoVariation);
  return kScriptDoneGoOn;
}

// A small state machine with three levels. Force wins over distance; without it the player's
// distance from the zone's centre moves the level between far and near.
int32_t UpdateMusicByPlayerDistance(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                    bool isInitialCall) {
  if (isInitialCall) {
    const MusicDistanceZone zone(rdram, ScriptArgs(script).next_address());
    script.scratch(kZoneWord) = zone.address();
    script.scratch(kLevelWord) = kLevelFar;
    // This holds a script variable reference taken from the zone, resolved on each call, so
    // another script can switch the force on and off while this one runs.
    script.scratch(kForceWord) = static_cast<uint32_t>(zone.force().get());
  }
  const MusicDistanceZone zone(rdram, script.scratch(kZoneWord));
  const int32_t forced = call::evt_resolve_int(rdram, script, static_cast<int32_t>(script.scratch(kForceWord).get()));
  const int32_t level = static_cast<int32_t>(script.scratch(kLevelWord).get());
  int32_t next = level;
  if (forced != 0) {
    next = kLevelForced;
  } else {
    const PlayerRecord player = player_record(rdram);
    const float d = call::planar_distance(rdram, player.pos_x(), player.pos_z(), zone.x(), zone.z());
    // Leaving near needs more than the far radius and entering it needs less than the near radius.
    // With radii of 200 and 300, a player at 250 keeps the present level, which stops the music
    // flickering at an edge.
    if (level == kLevelNear && d > zone.far_radius())
      next = kLevelFar;
    else if (level == kLevelForced)
      next = kLevelNear;
    else if (level == kLevelFar && zone.near_radius() > d)
      next = kLevelNear;
  }
  // Only a change reaches the music player, so a steady level does not restart the control on each
  // call. As the level starts as far, a player who begins outside the zone causes no call.
  if (next != level) {
    script.scratch(kLevelWord) = static_cast<uint32_t>(next);
    call::music_player_control(rdram, kMusicPlayer0, zone.value(), static_cast<int16_t>(next));
  }
  // Returned on each path, so the function never finishes by itself and its script has to be ended
  // from elsewhere.
  return kNeverDone;
}

}  // namespace game
