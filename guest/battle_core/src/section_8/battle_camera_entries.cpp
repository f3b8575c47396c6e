// The ways into the battle camera: the functions the battle states and menus call and the
// script functions of battle scripts. Nearly all of them do nothing while the camera is
// locked, so that one sequence can hold the camera against every other request.

#include "battle_core/battle_camera.h"
#include "calls/battle_core.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace {

constexpr int32_t kOwnActor = -127;  // an actor argument that names the script's own actor

// Any non-zero lock byte counts as locked. The test sits at the top of an entry point, so a
// refused request leaves the camera data as it was and is dropped, not kept for after the unlock.
bool cam_locked(guest::Rdram rdram) { return data::btl_cam_locked(rdram) != 0; }

// Restarts the running camera script, so that its mode begins a new move.
void rewind_camera_script(guest::Rdram rdram) {
  // A script id of 0 means that no camera script is running, and then there is nothing to rewind.
  const uint32_t script = battle_record(rdram).camera_script();
  if (script != 0)
    call::rewind_script(rdram, ScriptInstance(rdram, script));
}

// The index is not checked here, so callers must keep it within 0 to 7. The value is cut to 16
// bits.
void set_camera_setting(guest::Rdram rdram, int32_t setting, int32_t value) {
  battle_camera(rdram).setting(setting) = static_cast<int16_t>(value);
}

// Camera 1's eight settings in order; the look-at height offset is given in whole units.
void set_camera_settings(guest::Rdram rdram, const int32_t (&values)[8]) {
  // The look-at height is stored with eight fraction bits: 5 becomes 1280. As the setting holds 16
  // bits, whole heights from -128 to 127 fit.
  for (int32_t i = 0; i < 8; ++i)
    set_camera_setting(rdram, i, i == kCamSettingLookHeight ? values[i] << 8 : values[i]);
}

// Lets a battle script name its own actor without knowing its id: -127 turns into the script's
// owner, and any other value passes through unchanged.
int32_t script_actor(ScriptInstance script, int32_t actor) {
  return actor == kOwnActor ? script.ownerActorId().get() : actor;
}

}  // namespace

void btl_cam_use_preset_instant(guest::Rdram rdram, int32_t preset) {
  if (cam_locked(rdram))
    return;
  // The flag must be written before the preset is applied, and only after the lock test, so that a
  // refused request cannot change how a later one behaves.
  data::btl_cam_instant(rdram) = 1;
  call::btl_cam_use_preset_impl(rdram, preset);
}
GUEST_FUNCTION(kBattleSection, 0x8024E3D8, btl_cam_use_preset_instant)

void btl_cam_use_preset_unless_locked(guest::Rdram rdram, int32_t preset) {
  if (cam_locked(rdram))
    return;
  // The flag is global and keeps its value between calls, so it is cleared here; otherwise the 1
  // left by an earlier instant preset would still stand.
  data::btl_cam_instant(rdram) = 0;
  call::btl_cam_use_preset_impl(rdram, preset);
}
GUEST_FUNCTION(kBattleSection, 0x8024E40C, btl_cam_use_preset_unless_locked)

void btl_cam_set_target_actor(guest::Rdram rdram, int32_t actor) {
  // Only the actor changes; the target part stays as the last caller left it. Use
  // btl_cam_set_target_actor_part to replace both.
  if (!cam_locked(rdram))
    data::btl_cam_target_actor(rdram) = static_cast<int16_t>(actor);
}
GUEST_FUNCTION(kBattleSection, 0x8024E43C, btl_cam_set_target_actor)

void btl_cam_set_target_actor_part(guest::Rdram rdram, int32_t actor, int32_t part) {
  if (cam_locked(rdram))
    return;
  data::btl_cam_target_actor(rdram) = static_cast<int16_t>(actor);
  data::btl_cam_target_part(rdram) = static_cast<int16_t>(part);
}
GUEST_FUNCTION(kBattleSection, 0x8024E45C, btl_cam_set_target_actor_part)

void btl_cam_set_params(guest::Rdram rdram, int32_t no_boom, int32_t length, int32_t zoom, int32_t pitch, int32_t yaw,
                        int32_t height, int32_t param7, int32_t param8) {
  // The arguments become settings 0 to 7 in this order, so reordering the list would send values
  // to the wrong settings.
  if (!cam_locked(rdram))
    set_camera_settings(rdram, {no_boom, length, zoom, pitch, yaw, height, param7, param8});
}
GUEST_FUNCTION(kBattleSection, 0x8024E484, btl_cam_set_params)

void btl_cam_start_move(guest::Rdram rdram, int32_t frames) {
  if (cam_locked(rdram))
    return;
  // The duration is stored before the rewind, so that the restarted script finds the new one. The
  // preset number is left alone, unlike in MoveBattleCamOver.
  data::btl_cam_move_time(rdram) = static_cast<int16_t>(frames);
  rewind_camera_script(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x8024E4D8, btl_cam_start_move)

void btl_cam_set_point(guest::Rdram rdram, float x, float y, float z) {
  if (!cam_locked(rdram))
    btl_cam_point(rdram).set(x, y, z);
}
GUEST_FUNCTION(kBattleSection, 0x8024E520, btl_cam_set_point)

void btl_cam_set_look_at(guest::Rdram rdram, float x, float y, float z) {
  // This writes the battle camera's own follow vector, whereas btl_cam_set_point writes a separate
  // point of the battle camera data.
  if (!cam_locked(rdram))
    battle_camera(rdram).follow().set(x, y, z);
}
GUEST_FUNCTION(kBattleSection, 0x8024E554, btl_cam_set_look_at)

int32_t btl_cam_is_move_done(guest::Rdram rdram) { return static_cast<int8_t>(data::btl_cam_move_done(rdram).get()); }
GUEST_FUNCTION(kBattleSection, 0x8024E584, btl_cam_is_move_done)

void btl_cam_set_boom_length(guest::Rdram rdram, int32_t length) {
  if (!cam_locked(rdram))
    data::btl_cam_goal_boom_length(rdram) = static_cast<int16_t>(length);
}
GUEST_FUNCTION(kBattleSection, 0x8024E594, btl_cam_set_boom_length)

void btl_cam_add_boom_length(guest::Rdram rdram, int32_t delta) {
  // The delta applies to the goal, not to the length the camera has reached, so repeated calls add
  // up: a goal of 300 with -50 twice ends at 200.
  if (!cam_locked(rdram))
    data::btl_cam_goal_boom_length(rdram) += static_cast<int16_t>(delta);
}
GUEST_FUNCTION(kBattleSection, 0x8024E5B4, btl_cam_add_boom_length)

void btl_cam_set_boom_pitch(guest::Rdram rdram, int32_t pitch) {
  if (!cam_locked(rdram))
    data::btl_cam_goal_boom_pitch(rdram) = static_cast<int16_t>(pitch);
}
GUEST_FUNCTION(kBattleSection, 0x8024E5E0, btl_cam_set_boom_pitch)

void btl_cam_unlock(guest::Rdram rdram) { data::btl_cam_locked(rdram) = 0; }
GUEST_FUNCTION(kBattleSection, 0x8024E600, btl_cam_unlock)

void btl_cam_clear_keep_in_view(guest::Rdram rdram) { data::btl_cam_keep_in_view(rdram) = 0; }
GUEST_FUNCTION(kBattleSection, 0x8024E60C, btl_cam_clear_keep_in_view)

int32_t UseBattleCamPreset(guest::Rdram rdram, ScriptInstance script, bool) {
  // A locked camera reports the command as done, so the script runs on without the preset instead
  // of waiting for the unlock.
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t preset = args.next_int();
  data::btl_cam_instant(rdram) = 0;
  // The lock has been tested above, so this goes straight to the shared preset code, as
  // btl_cam_use_preset_unless_locked does.
  call::btl_cam_use_preset_impl(rdram, preset);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E61C, UseBattleCamPreset)

int32_t UseBattleCamPresetInstant(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t preset = args.next_int();
  data::btl_cam_instant(rdram) = 1;
  call::btl_cam_use_preset_impl(rdram, preset);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E664, UseBattleCamPresetInstant)

// The step lives in the script's wait-counter word: 0 applies the preset, 1 waits for the
// move.
int32_t UseBattleCamPresetWait(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // This test runs on every call, not just the first. If the camera becomes locked during the
  // wait, the wait ends and the script goes on, even though the move may not be done.
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  // The word can hold a value from earlier use, so the step is reset before the switch reads it.
  if (isInitialCall)
    script.scratch(0) = 0;
  switch (script.scratch(0)) {
    case 0: {
      ScriptArgs args(script);
      call::btl_cam_use_preset_unless_locked(rdram, args.next_int());
      script.scratch(0) = 1;
      // The script blocks even if no move is needed. The done flag is first read on the next call,
      // so one still set from an earlier move cannot end the wait here.
      return kScriptBlocked;
    }
    case 1:
      return call::btl_cam_is_move_done(rdram) != 0 ? kScriptDoneGoOn : kScriptBlocked;
    // The steps above store only 0 and 1; any other value would hold the script here for as long
    // as the camera stays unlocked.
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E6B4, UseBattleCamPresetWait)

int32_t SetBattleCamParam(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t value = args.next_int();
  // Scripts count the settings from 1, so index 1 writes setting 0 and index 8 writes setting 7.
  // Other indices are ignored and the script goes on. The look-at height is scaled as in
  // set_camera_settings.
  if (index >= 1 && index <= 8)
    set_camera_setting(rdram, index - 1, index - 1 == kCamSettingLookHeight ? value << 8 : value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E748, SetBattleCamParam)

int32_t SetBattleCamParams(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  int32_t values[8];
  // Each read advances the script's argument list, so the loop must run in order. The height stays
  // in whole units here, because set_camera_settings does the scaling.
  for (int32_t& value : values)
    value = args.next_int();
  set_camera_settings(rdram, values);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E820, SetBattleCamParams)

int32_t SetBattleCamPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The reads are separate declarators because those are evaluated left to right. Placed directly
  // in the argument list of set(), their order would be unspecified and the coordinates could be
  // swapped.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  btl_cam_point(rdram).set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E90C, SetBattleCamPoint)

int32_t SetBattleCamLookAt(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  battle_camera(rdram).follow().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024E9B0, SetBattleCamLookAt)

int32_t SetBattleCamHeight(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The goal height is stored as given, without the shift that the look-at height setting gets: 5
  // stays 5 here.
  data::btl_cam_goal_look_height(rdram) = static_cast<int16_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EA58, SetBattleCamHeight)

int32_t AddBattleCamHeight(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The sum builds on the goal, not on the present height: a goal of 40 with an argument of -15
  // gives 25.
  data::btl_cam_goal_look_height(rdram) += static_cast<int16_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EA98, AddBattleCamHeight)

int32_t SetBattleCamBoomYaw(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  data::btl_cam_goal_boom_yaw(rdram) = static_cast<int16_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EAE4, SetBattleCamBoomYaw)

int32_t SetBattleCamTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The own-actor value is resolved first, because btl_cam_set_target_actor stores the id it
  // receives as it is.
  call::btl_cam_set_target_actor(rdram, script_actor(script, args.next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EB24, SetBattleCamTarget)

int32_t SetBattleCamTargetPart(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The actor is read before the part, in the order the script gives them; both are then stored
  // together.
  const int32_t actor = script_actor(script, args.next_int());
  const int32_t part = args.next_int();
  call::btl_cam_set_target_actor_part(rdram, actor, part);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EB84, SetBattleCamTargetPart)

int32_t MoveBattleCamOver(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  data::btl_cam_move_time(rdram) = static_cast<int16_t>(args.next_int());
  // The preset number is cleared before the rewind, so the restarted script does not find the old
  // preset still selected.
  data::btl_cam_preset(rdram) = 0;
  rewind_camera_script(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EC08, MoveBattleCamOver)

int32_t SetBattleCamBoomLength(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  data::btl_cam_goal_boom_length(rdram) = static_cast<int16_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EC6C, SetBattleCamBoomLength)

int32_t AddBattleCamBoomLength(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  data::btl_cam_goal_boom_length(rdram) += static_cast<int16_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024ECAC, AddBattleCamBoomLength)

int32_t SetBattleCamFraming(guest::Rdram rdram, ScriptInstance script, bool) {
  if (cam_locked(rdram))
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t height_mode = args.next_int(), frame_x = args.next_int(), linear = args.next_int();
  // The height mode is kept as a signed byte, so it can be negative. The other two are unsigned
  // bytes, where -1 would be stored as 255.
  data::btl_cam_height_mode(rdram) = static_cast<int8_t>(height_mode);
  data::btl_cam_frame_x(rdram) = static_cast<uint8_t>(frame_x);
  data::btl_cam_linear(rdram) = static_cast<uint8_t>(linear);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024ECF8, SetBattleCamFraming)

int32_t LockBattleCam(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // There is no lock test here, since a script must be able to release a locked camera by passing
  // 0. Only the low eight bits are kept, so 256 would unlock as well.
  data::btl_cam_locked(rdram) = static_cast<uint8_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024ED78, LockBattleCam)

int32_t ClearBattleCamKeepInView(guest::Rdram rdram, ScriptInstance, bool) {
  // Like btl_cam_clear_keep_in_view, this works while the camera is locked, so the sequence
  // holding the lock can use it too.
  data::btl_cam_keep_in_view(rdram) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024EDA4, ClearBattleCamKeepInView)

}  // namespace game
