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
// Music player 0 fades the tracks of its track-volume set 2 to silence. Returns 2.
int32_t SilenceTrackVolumeSet2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// Music player 0's song switches to its linked tracks. Returns 2.
int32_t SwitchToLinkedTracks(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// The second sequence player's one-shot request to re-apply the start values of its
// slots' tracks (slot 0 only gates it). Returns 2.
int32_t RequestSeq2TrackReset(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Second sequence player slot 0 fades from its volume and stops (over 500 or 1000).
// Returns 2.
int32_t FadeInSeq2Slot0Over500(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t FadeInSeq2Slot0Over1000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Slot 0 fades out over 2000 and pauses. Returns 2.
int32_t RestartSeq2Slot0Over2000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
// Slot 0 resumes, fading back in over 2000. Returns 2.
int32_t FadeOutSeq2Slot0Over2000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
// The selected variation's slot fades and stops over 100, the other slots stop. Returns 2.
int32_t FadeInSeq2VariationOver100(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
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
inline constexpr guest::CopyRow<guest::NoCopyValues> kSilenceTrackVolumeSet2Copies[] = {
#include "copies/SilenceTrackVolumeSet2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSwitchToLinkedTracksCopies[] = {
#include "copies/SwitchToLinkedTracks.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRequestSeq2TrackResetCopies[] = {
#include "copies/RequestSeq2TrackReset.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInSeq2Slot0Over500Copies[] = {
#include "copies/FadeInSeq2Slot0Over500.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInSeq2Slot0Over1000Copies[] = {
#include "copies/FadeInSeq2Slot0Over1000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRestartSeq2Slot0Over2000Copies[] = {
#include "copies/RestartSeq2Slot0Over2000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeOutSeq2Slot0Over2000Copies[] = {
#include "copies/FadeOutSeq2Slot0Over2000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInSeq2VariationOver100Copies[] = {
#include "copies/FadeInSeq2VariationOver100.inc"
};
#undef COPY_ROW

}  // namespace game
