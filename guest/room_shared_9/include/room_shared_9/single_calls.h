#pragma once

// Single-call script functions: rooms reach a base operation that has no script
// function of its own (the status bar, the coin counter, the partner's follow parameter,
// a music player's track volumes) through a script function of their own that makes the
// one call and returns 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

int32_t CloseCoinCounterNow(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t SyncStatusBarValues(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t ResetPartnerFollowParam(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t HideStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t UnpinStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t ResumeStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t StopStatusBarBlinkB(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// One star-power bar more, all bars full.
int32_t AddStarPowerBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t PinStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SuspendStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
int32_t SetPartnerFollowMode40(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// Resumes the partner's action script when a partner is out and the script lives.
int32_t ResumePartnerActionScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// Starts the star-power display's blinking.
int32_t StartStatusBarBlinkB(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Music player 0 applies track-volume set 0.
int32_t UseMusicTrackVolumes0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Music player 0 goes back from its linked tracks to its main tracks.
int32_t UseMainMusicTracks(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// Music player 0 fades the tracks of track-volume set 0 to silence.
int32_t SilenceMusicTrackSet0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Waits (0) while the player's flag 0x20 is set or partner 1 or 7 uses its ability; then 2.
int32_t AwaitPlayerFlag20AndAbilityOff(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       bool isInitialCall);
// Waits (0) while a music player's song is still current; then 2.
int32_t AwaitMusicSilence(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCloseCoinCounterNowCopies[] = {
#include "copies/CloseCoinCounterNow.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSyncStatusBarValuesCopies[] = {
#include "copies/SyncStatusBarValues.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kResetPartnerFollowParamCopies[] = {
#include "copies/ResetPartnerFollowParam.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHideStatusBarCopies[] = {
#include "copies/HideStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUnpinStatusBarCopies[] = {
#include "copies/UnpinStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kResumeStatusBarCopies[] = {
#include "copies/ResumeStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStopStatusBarBlinkBCopies[] = {
#include "copies/StopStatusBarBlinkB.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUseMusicTrackVolumes0Copies[] = {
#include "copies/UseMusicTrackVolumes0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddStarPowerBarCopies[] = {
#include "copies/AddStarPowerBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPinStatusBarCopies[] = {
#include "copies/PinStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSuspendStatusBarCopies[] = {
#include "copies/SuspendStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPartnerFollowMode40Copies[] = {
#include "copies/SetPartnerFollowMode40.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kResumePartnerActionScriptCopies[] = {
#include "copies/ResumePartnerActionScript.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStartStatusBarBlinkBCopies[] = {
#include "copies/StartStatusBarBlinkB.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUseMainMusicTracksCopies[] = {
#include "copies/UseMainMusicTracks.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSilenceMusicTrackSet0Copies[] = {
#include "copies/SilenceMusicTrackSet0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAwaitPlayerFlag20AndAbilityOffCopies[] = {
#include "copies/AwaitPlayerFlag20AndAbilityOff.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAwaitMusicSilenceCopies[] = {
#include "copies/AwaitMusicSilence.inc"
};
#undef COPY_ROW

}  // namespace game
