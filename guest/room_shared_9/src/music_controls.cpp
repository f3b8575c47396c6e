// Music controls, shared by the rooms that change their music as the player moves or as
// their scripts say.

#include "room_shared_9/music_controls.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace music_controls {

constexpr int32_t kMusicPlayer0 = 0;
constexpr int16_t kTrackVolumeSet2 = 2;
constexpr int32_t kNoVariation = 4;  // no slot has this index
constexpr int32_t kNeverDone = 0;

// The script's working words of UpdateMusicByPlayerDistance.
constexpr uint32_t kZoneWord = 0, kLevelWord = 1, kForceWord = 2;
enum Level : int32_t { kLevelFar = 0, kLevelNear = 1, kLevelForced = 2 };

}  // namespace music_controls

using namespace music_controls;

int32_t UseTrackVolumeSet2(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::music_player_use_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet2);
  return kScriptDoneGoOn;
}

int32_t SelectSeq2VariationNone(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::snd_seq2_select_variation(rdram, kNoVariation);
  return kScriptDoneGoOn;
}

int32_t UpdateMusicByPlayerDistance(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                    bool isInitialCall) {
  if (isInitialCall) {
    const MusicDistanceZone zone(rdram, ScriptArgs(script).next_address());
    script.scratch(kZoneWord) = zone.address();
    script.scratch(kLevelWord) = kLevelFar;
    script.scratch(kForceWord) = static_cast<uint32_t>(zone.force().get());
  }
  const MusicDistanceZone zone(rdram, script.scratch(kZoneWord));
  const int32_t forced = evt_resolve_int(rdram, script, static_cast<int32_t>(script.scratch(kForceWord).get()));
  const int32_t level = static_cast<int32_t>(script.scratch(kLevelWord).get());
  int32_t next = level;
  if (forced != 0) {
    next = kLevelForced;
  } else {
    const PlayerRecord player = player_record(rdram);
    const float d = call::planar_distance(rdram, player.pos_x(), player.pos_z(), zone.x(), zone.z());
    if (level == kLevelNear && d > zone.far_radius())
      next = kLevelFar;
    else if (level == kLevelForced)
      next = kLevelNear;
    else if (level == kLevelFar && zone.near_radius() > d)
      next = kLevelNear;
  }
  if (next != level) {
    script.scratch(kLevelWord) = static_cast<uint32_t>(next);
    call::music_player_control(rdram, kMusicPlayer0, zone.value(), static_cast<int16_t>(next));
  }
  return kNeverDone;
}

}  // namespace game
