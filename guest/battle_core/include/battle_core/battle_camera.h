#pragma once

// The battle camera: camera 1 seen through a camera preset. A preset chooses one of
// fourteen camera scripts and the goals its mode moves toward; the script calls its mode
// every frame, and the mode writes camera 1's boom and look-at point, which the base camera
// update turns into the view. While the lock is held every preset request and every setter
// does nothing.

#include "data/battle_core.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr int32_t kBattleCamera = 1;
inline CameraRecord battle_camera(guest::Rdram rdram) { return cameras(rdram, kBattleCamera); }

// Camera 1's settings the battle camera writes (CameraRecord::setting).
enum BattleCamSetting : int32_t {
  kCamSettingNoBoom = 0,  // non-zero: the base update leaves the eye and look-at alone
  kCamSettingBoomLength = 1,
  kCamSettingZoom = 2,
  kCamSettingBoomPitch = 3,   // degrees
  kCamSettingBoomYaw = 4,     // degrees
  kCamSettingLookHeight = 5,  // 1/256 units
};

// A battle camera preset: one row of the preset table.
enum BattleCamPreset : int32_t {
  BTL_CAM_RESET = 0,
  BTL_CAM_HOLD = 1,
  BTL_CAM_VIEW_CENTER = 2,  // the stage view between actions
  BTL_CAM_VIEW_OFFSET = 3,
  BTL_CAM_VIEW_OFFSET_HIGH = 4,
  BTL_CAM_PAIR_300 = 5,
  BTL_CAM_PART_PAIR_300 = 6,
  BTL_CAM_GOAL_300 = 7,
  BTL_CAM_FOCUS_300 = 8,
  BTL_CAM_VIEW_CENTER_SLOW = 9,
  BTL_CAM_PAIR_200 = 10,
  BTL_CAM_PAIR_300_B = 11,
  BTL_CAM_PAIR_400 = 12,
  BTL_CAM_FOCUS_200 = 13,
  BTL_CAM_FOCUS_300_B = 14,
  BTL_CAM_FOCUS_400 = 15,
  BTL_CAM_GOAL_267 = 16,
  BTL_CAM_GOAL_300_B = 17,
  BTL_CAM_GOAL_400 = 18,
  BTL_CAM_POINT_ALT = 19,
  BTL_CAM_FOLLOW_HEIGHT = 20,
  BTL_CAM_FOLLOW = 21,
  BTL_CAM_PLAYER_POINT_230 = 22,
  BTL_CAM_PLAYER_POINT_255 = 23,
  BTL_CAM_PLAYER_FOCUS_LOCK = 24,
  BTL_CAM_PLAYER_POINT_266 = 25,
  BTL_CAM_PLAYER_PAIR_310 = 26,
  BTL_CAM_PLAYER_PAIR_320_FAST = 27,
  BTL_CAM_PLAYER_PAIR_340_FAST = 28,
  BTL_CAM_VIEW_OFFSET_MEDIUM = 29,
  BTL_CAM_PLAYER_FOCUS_LOW = 30,
  BTL_CAM_PLAYER_FOCUS_LOW_B = 31,
  BTL_CAM_POINT_300 = 32,
  BTL_CAM_PLAYER_FOCUS_220 = 33,
  BTL_CAM_PLAYER_PAIR_280 = 34,
  BTL_CAM_PLAYER_PAIR_380_LINEAR = 35,
  BTL_CAM_PLAYER_PAIR_300_LINEAR = 36,
  BTL_CAM_PLAYER_PAIR_320 = 37,
  BTL_CAM_PLAYER_PAIR_320_B = 38,
  BTL_CAM_PLAYER_PAIR_320_LEVEL = 39,
  BTL_CAM_PLAYER_PAIR_360 = 40,
  BTL_CAM_RESTART = 41,
  BTL_CAM_RESTART_B = 42,
  BTL_CAM_PLAYER_PAIR_214 = 43,
  BTL_CAM_PLAYER_PAIR_300_QUICK = 44,
  BTL_CAM_PLAYER_POINT_430 = 45,
  BTL_CAM_PLAYER_POINT_460 = 46,
  BTL_CAM_PARTNER_PAIR_310 = 47,
  BTL_CAM_PARTNER_PAIR_250_LINEAR = 48,
  BTL_CAM_PARTNER_FOCUS_300_LINEAR = 49,
  BTL_CAM_PARTNER_PAIR_320_FAST = 50,
  BTL_CAM_VIEW_OFFSET_MEDIUM_B = 51,
  BTL_CAM_PARTNER_PAIR_280 = 52,
  BTL_CAM_PARTNER_PAIR_380_LINEAR = 53,
  BTL_CAM_PARTNER_FOCUS_220 = 54,
  BTL_CAM_POINT_210 = 55,
  BTL_CAM_PARTNER_PAIR_320 = 56,
  BTL_CAM_PARTNER_PAIR_320_LEVEL = 57,
  BTL_CAM_POINT_400 = 58,
  BTL_CAM_PARTNER_FOCUS_200_LINEAR = 59,
  BTL_CAM_PARTNER_FOCUS_300_QUICK = 60,
  BTL_CAM_PARTNER_FOCUS_LOW = 61,
  BTL_CAM_PARTNER_FOCUS_LOW_B = 62,
  BTL_CAM_PAIR_400_B = 63,
  BTL_CAM_PAIR_358 = 64,
  BTL_CAM_VIEW_CENTER_MEDIUM = 65,
  BTL_CAM_PAIR_267 = 66,
  BTL_CAM_PAIR_214 = 67,
  BTL_CAM_PAIR_300_QUICK = 68,
  BTL_CAM_POINT_ALT_300 = 69,
  BTL_CAM_POINT_ALT_390 = 70,
  BTL_CAM_POINT_ALT_500 = 71,
  BTL_CAM_POINT_ALT_300_B = 72,
  BTL_CAM_POINT_166 = 73,
};
inline constexpr int32_t kBattleCamPresets = 74;

// The battle camera's state (the battle code's data).
GUEST_DATA(kBattleSection, 0x80280CE0, btl_cam_locked, guest::Global<uint8_t>)
GUEST_DATA(kBattleSection, 0x80280CE4, btl_cam_preset, guest::Global<int32_t>)  // the preset applied last
inline constexpr guest::GlobalRecord<Vec3f> btl_cam_point{0x8029F270};
GUEST_DATA(guest::kNoSection, 0x8029F27C, btl_cam_target_actor, guest::Global<int16_t>)  // an ActorId
GUEST_DATA(guest::kNoSection, 0x8029F27E, btl_cam_target_part, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F280, btl_cam_goal_boom_length, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F282, btl_cam_goal_boom_yaw, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F284, btl_cam_goal_boom_pitch, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F286, btl_cam_goal_look_height, guest::Global<int16_t>)  // whole units
// The camera captured when a move starts.
GUEST_DATA(guest::kNoSection, 0x8029F28C, btl_cam_start_boom_length, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8029F290, btl_cam_start_boom_yaw, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8029F294, btl_cam_start_boom_pitch, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8029F298, btl_cam_start_look_height, guest::Global<float>)
inline constexpr guest::GlobalRecord<Vec3f> btl_cam_start_look_at{0x8029F2A8};
GUEST_DATA(guest::kNoSection, 0x8029F29C, btl_cam_move_done, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F29E, btl_cam_move_time, guest::Global<int16_t>)   // frames left
GUEST_DATA(guest::kNoSection, 0x8029F2A0, btl_cam_move_total, guest::Global<int16_t>)  // frames of the move
GUEST_DATA(guest::kNoSection, 0x8029F2A2, btl_cam_height_mode, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2A3, btl_cam_frame_x, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2A4, btl_cam_instant, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2A5, btl_cam_linear, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2A6, btl_cam_keep_in_view, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2A7, btl_cam_x_offset, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8029F2B4, btl_cam_script_source, guest::Global<uint32_t>)  // the script launched last

// The fourteen camera scripts (cartridge data): script k calls camera mode k every frame.
GUEST_DATA(kBattleSection, 0x80280CE8, kBattleCamScripts, guest::addr_t)
inline constexpr guest::addr_t kBattleCamScriptStride = 0x1C;
constexpr guest::addr_t battle_cam_script(int32_t mode) {
  return data::kBattleCamScripts + kBattleCamScriptStride * static_cast<guest::addr_t>(mode - 1);
}
inline constexpr int32_t kBattleCamScriptPriority = 10;
inline constexpr int32_t kBattleCamScriptFlags = 0x20;

// Read-only constants of the battle code: the keep-in-view band's growth per unit of boom
// length of modes 2 to 6, and the snap thresholds of the follow modes.
GUEST_DATA(kBattleSection, 0x8029CC00, btl_cam_keep_in_view_scale, guest::GlobalArray<double, 5>)  // modes 2..6
GUEST_DATA(kBattleSection, 0x8029CC28, btl_cam_follow_height_snap, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029CC30, btl_cam_follow_snap, guest::GlobalArray<double, 3>)  // x, y, z

void btl_cam_use_preset_impl(guest::Rdram rdram, int32_t preset);

// The camera modes, called by their camera scripts: (script, isInitialCall) -> 0 to be
// called again next frame, 2 when the script is to go on (and end).
int32_t btl_cam_mode_hold(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_pair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_pair_alt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_part_pair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_focus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_goal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_point(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_view_center(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_view_offset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_view_offset_high(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_point_alt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_follow_height(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_follow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t btl_cam_mode_reset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The entry points of the battle states and menus; all but the last three do nothing while
// the camera is locked.
void btl_cam_use_preset_instant(guest::Rdram rdram, int32_t preset);
void btl_cam_use_preset_unless_locked(guest::Rdram rdram, int32_t preset);
void btl_cam_set_target_actor(guest::Rdram rdram, int32_t actor);
void btl_cam_set_target_actor_part(guest::Rdram rdram, int32_t actor, int32_t part);
void btl_cam_set_params(guest::Rdram rdram, int32_t no_boom, int32_t length, int32_t zoom, int32_t pitch, int32_t yaw,
                        int32_t height, int32_t param7, int32_t param8);
void btl_cam_start_move(guest::Rdram rdram, int32_t frames);
void btl_cam_set_point(guest::Rdram rdram, float x, float y, float z);
void btl_cam_set_look_at(guest::Rdram rdram, float x, float y, float z);
int32_t btl_cam_is_move_done(guest::Rdram rdram);
void btl_cam_set_boom_length(guest::Rdram rdram, int32_t length);
void btl_cam_add_boom_length(guest::Rdram rdram, int32_t delta);
void btl_cam_set_boom_pitch(guest::Rdram rdram, int32_t pitch);
void btl_cam_unlock(guest::Rdram rdram);
void btl_cam_clear_keep_in_view(guest::Rdram rdram);

// The camera's script functions.
int32_t UseBattleCamPreset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UseBattleCamPresetInstant(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UseBattleCamPresetWait(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamParam(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamParams(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamLookAt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AddBattleCamHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamBoomYaw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamTargetPart(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MoveBattleCamOver(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamBoomLength(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AddBattleCamBoomLength(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleCamFraming(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LockBattleCam(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearBattleCamKeepInView(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
