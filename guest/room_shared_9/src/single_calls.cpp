// Single-call script functions, shared by the rooms that need one base operation each.

#include "room_shared_9/single_calls.h"

#include "calls/audio_engine.h"
#include "audio_engine/music_control.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Gives scripts one base operation a function, with the few parameters fixed here. The functions
// read no script arguments and keep no state of their own. The actions make their call and let the
// script go on at once, while the Await functions turn a query's answer into a wait through
// done_when_zero.
constexpr int32_t kMusicPlayer0 = 0;
constexpr int16_t kTrackVolumeSet0 = 0;
constexpr int16_t kMainTracks = 0;
// Returning 0 leaves the script at this command, so the query is asked afresh on the next call
// until it answers 0.
constexpr int32_t kWaitAgain = 0;

// A wait on a base query: done once the query answers 0.
int32_t done_when_zero(int32_t answer) { return answer == 0 ? kScriptDoneGoOn : kWaitAgain; }

}  // namespace

int32_t CloseCoinCounterNow(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // The script goes on straight after the call; nothing here waits for a visible result.
  call::coin_counter_close_now(rdram);
  return kScriptDoneGoOn;
}

int32_t SyncStatusBarValues(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_sync_values(rdram);
  return kScriptDoneGoOn;
}

int32_t ResetPartnerFollowParam(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::partner_reset_follow_param(rdram);
  return kScriptDoneGoOn;
}

int32_t HideStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_hide(rdram);
  return kScriptDoneGoOn;
}

int32_t UnpinStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_unpin(rdram);
  return kScriptDoneGoOn;
}

int32_t ResumeStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_resume(rdram);
  return kScriptDoneGoOn;
}

int32_t StopStatusBarBlinkB(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // StartStatusBarBlinkB is the counterpart, although the call it makes names the gauge instead of
  // B.
  call::status_bar_blink_b_stop(rdram);
  return kScriptDoneGoOn;
}

int32_t AddStarPowerBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::player_star_power_bar_add(rdram);
  return kScriptDoneGoOn;
}

int32_t PinStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_pin(rdram);
  return kScriptDoneGoOn;
}

int32_t SuspendStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // ResumeStatusBar is the counterpart. No count of suspensions is kept on this side.
  call::status_bar_suspend(rdram);
  return kScriptDoneGoOn;
}

int32_t SetPartnerFollowMode40(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // The mode is set without saving an earlier one here.
  call::partner_set_follow_mode_40(rdram);
  return kScriptDoneGoOn;
}

int32_t ResumePartnerActionScript(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::partner_resume_script(rdram);
  return kScriptDoneGoOn;
}

// The star-power channel B is the gauge's.
int32_t StartStatusBarBlinkB(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_blink_gauge_start(rdram);
  return kScriptDoneGoOn;
}

int32_t UseMusicTrackVolumes0(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Works on the same player and volume set as SilenceMusicTrackSet0, so a change to either
  // constant moves both functions together.
  call::music_player_use_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet0);
  return kScriptDoneGoOn;
}

// The music control's track operations have no address of their own: called directly.
int32_t UseMainMusicTracks(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  music_player_switch_linked_tracks(rdram, kMusicPlayer0, kMainTracks);
  return kScriptDoneGoOn;
}

int32_t SilenceMusicTrackSet0(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Called directly, like the track switch above, while UseMusicTrackVolumes0 goes through the
  // call layer.
  music_player_mute_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet0);
  return kScriptDoneGoOn;
}

// The query is the room's own function beside it.
int32_t AwaitPlayerFlag20AndAbilityOff(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Any nonzero answer, not just 1, keeps the script waiting.
  return done_when_zero(call::omo_09_check_player_state(rdram));
}

int32_t AwaitMusicSilence(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // If no music is playing at the first call, the script passes without waiting.
  return done_when_zero(music_is_playing(rdram));
}

}  // namespace game
