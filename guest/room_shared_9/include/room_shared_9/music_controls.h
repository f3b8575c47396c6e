#pragma once

// Music controls: the script functions with which rooms change the track volumes of music
// player 0, choose the second sequence player's variation, and switch music player 0
// between three levels by the player's distance to a point of the room.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// A room's zone for UpdateMusicByPlayerDistance, in the room overlay's data.
struct MusicDistanceZone : guest::Record<MusicDistanceZone, 24> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, z, 0x04);
  GUEST_FIELD(float, near_radius, 0x08);  // closer than this enters level 1
  GUEST_FIELD(float, far_radius, 0x0C);   // farther than this leaves level 1 for level 0
  GUEST_FIELD(int32_t, value, 0x10);      // passed to music_player_control with the level
  GUEST_FIELD(int32_t, force, 0x14);      // a script argument word; non-zero forces level 2
};

// Music player 0 fades the tracks of its track-volume set 2 to their volumes. Returns 2.
int32_t UseTrackVolumeSet2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// Selects variation 4 of the second sequence player: every variation slot is switched
// off. Returns 2.
int32_t SelectSeq2VariationNone(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Argument: the address of a MusicDistanceZone. Keeps the zone (working word 0), the level
// (word 1, starting at 0) and the zone's forcing word (word 2) in the script, and on every
// change of level tells music player 0 the zone's value and the new level. Never finishes
// (returns 0).
int32_t UpdateMusicByPlayerDistance(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kUseTrackVolumeSet2Copies[] = {
#include "copies/UseTrackVolumeSet2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSelectSeq2VariationNoneCopies[] = {
#include "copies/SelectSeq2VariationNone.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUpdateMusicByPlayerDistanceCopies[] = {
#include "copies/UpdateMusicByPlayerDistance.inc"
};
#undef COPY_ROW

}  // namespace game
