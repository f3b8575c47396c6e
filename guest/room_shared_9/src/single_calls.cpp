// Single-call script functions, shared by the rooms that need one base operation each.

#include "room_shared_9/single_calls.h"

#include "calls/audio_engine.h"
#include "calls/player_data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

constexpr int32_t kMusicPlayer0 = 0;
constexpr int16_t kTrackVolumeSet0 = 0;

}  // namespace

int32_t CloseCoinCounterNow(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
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
  call::status_bar_suspend(rdram);
  return kScriptDoneGoOn;
}

int32_t SetPartnerFollowMode40(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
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
  call::music_player_use_track_volumes(rdram, kMusicPlayer0, kTrackVolumeSet0);
  return kScriptDoneGoOn;
}

}  // namespace game
