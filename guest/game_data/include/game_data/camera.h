#pragma once

// The game's four cameras: their records, the globals that select and scale them,
// and the zone settings a camera frames the scene from.
//
// A camera is one CameraRecord in a fixed array. Game code enables it, picks its
// update mode and moves its follow and focus points; update_cameras runs the mode,
// which places the eye and the look-at point, and rebuilds the view and projection
// matrices that project_to_screen and the world render read.
//
// This header holds the records, constants and globals; the functions are declared in
// `boot_core/camera.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// What a collision zone (or game code) says about framing whatever stands in it.
struct CameraZoneSettings : guest::Record<CameraZoneSettings, 0x2C> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);        // 0..6; other values leave the placement alone
  GUEST_FIELD(float, distance, 0x04);      // its sign picks the direction of types 1 and 5
  GUEST_FIELD(float, pitch, 0x08);         // degrees
  GUEST_SUBRECORD(Vec3f, point_a, 0x0C);   // types 2 and 5 read the six floats from here
  GUEST_SUBRECORD(Vec3f, point_b, 0x18);   // as three ground points (see zone_ground_points)
  GUEST_FIELD(float, view_pitch, 0x24);    // tilts the look-at point about the eye, degrees
  GUEST_FIELD(int32_t, constraint, 0x28);  // 0 or not; its meaning depends on the type
};

// One framing of the zone-driven mode: angles in degrees and the point framed.
struct CameraPlacement : guest::Record<CameraPlacement, 0x1C> {
  using Record::Record;
  GUEST_FIELD(float, yaw, 0x00);
  GUEST_FIELD(float, distance, 0x04);
  GUEST_FIELD(float, pitch, 0x08);
  GUEST_FIELD(float, view_pitch, 0x0C);
  GUEST_SUBRECORD(Vec3f, target, 0x10);
  GUEST_ARRAY(float, word, 0x00, 7);  // the seven fields in order, for copies and blends
};

// The graphics microcode's viewport: s16 values in quarter pixels (depth in units).
struct CameraViewport : guest::Record<CameraViewport, 0x10> {
  using Record::Record;
  GUEST_ARRAY(int16_t, scale, 0x0, 4);        // x, y, depth, 0
  GUEST_ARRAY(int16_t, translation, 0x8, 4);  // x, y, depth, 0
};

// One entry of a camera's entry stack; nothing in the game reads the stack back.
struct CameraStackEntry : guest::Record<CameraStackEntry, 0x8C> {
  using Record::Record;
  GUEST_FIELD(int16_t, kind, 0x00);    // 0 on push
  GUEST_FIELD(int16_t, active, 0x02);  // 1 on push
  GUEST_FIELD(uint32_t, word, 0x0C);
  GUEST_FIELD(uint32_t, word_copy, 0x64);
};

// Camera flags (CameraRecord::flags).
inline constexpr uint16_t kCameraInUse = 0x0001;
inline constexpr uint16_t kCameraDisabled = 0x0002;      // neither updated nor drawn
inline constexpr uint16_t kCameraScreenOffset = 0x0004;  // horizontal screen offset on
inline constexpr uint16_t kCameraExtraMatrix = 0x0008;   // multiply extra_matrix into the projection
inline constexpr uint16_t kCameraOrthographic = 0x0010;
inline constexpr uint16_t kCameraNotDrawn = 0x0080;      // still updated
inline constexpr uint16_t kCameraSkipEntities = 0x0200;  // the world render leaves out the entity pass
inline constexpr uint16_t kCameraSkipModels = 0x0400;    // the world render leaves out the model pass
inline constexpr uint16_t kCameraCentred = 0x1000;       // the screen offset returns to 0

// Mode control bits (CameraRecord::mode_control), set by the player's movement code.
inline constexpr uint16_t kCameraHoldVerticalFollow = 0x0001;  // mode 5 freezes its height; mode 3 restarts it
inline constexpr uint16_t kCameraHoldHeights = 0x0002;         // mode 3 leaves every height alone
inline constexpr uint16_t kCameraFastVerticalFollow = 0x0004;  // mode 3

struct CameraRecord : guest::Record<CameraRecord, 0x558> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x000);  // 0 = the slot is free
  GUEST_FIELD(uint16_t, mode_control, 0x002);
  GUEST_FIELD(int16_t, update_mode, 0x004);           // 0..6; any other value runs mode 6
  GUEST_FIELD(int16_t, reset_request, 0x006);         // the mode's first-frame placement is due
  GUEST_FIELD(int16_t, second_reset_request, 0x008);  // honoured by mode 6, its variant and mode 3
  GUEST_FIELD(int16_t, screen_width, 0x00A);
  GUEST_FIELD(int16_t, screen_height, 0x00C);
  GUEST_FIELD(int16_t, screen_x, 0x00E);  // left edge
  GUEST_FIELD(int16_t, screen_y, 0x010);  // top edge
  GUEST_FIELD(int16_t, near_clip, 0x012);
  GUEST_FIELD(int16_t, far_clip, 0x014);
  GUEST_FIELD(float, fov_y, 0x018);                  // degrees
  GUEST_ARRAY(int16_t, setting, 0x01C, 8);           // mode settings 0..7
  GUEST_ARRAY(int16_t, background_color, 0x02C, 3);  // red, green, blue
  GUEST_ARRAY(int16_t, focus_on_screen, 0x032, 3);   // screen x, y and depth of the focus point
  GUEST_FIELD(uint16_t, perspective_norm, 0x038);
  GUEST_SUBRECORD(Vec3f, eye, 0x03C);
  GUEST_SUBRECORD(Vec3f, look_at, 0x048);
  GUEST_SUBRECORD(Vec3f, follow, 0x054);  // the position the modes track
  GUEST_SUBRECORD(Vec3f, focus, 0x060);   // a second position, projected to the screen every frame
  GUEST_FIELD(float, yaw, 0x06C);         // derived from the eye and look-at point, [0, 360)
  GUEST_FIELD(float, yaw_setting, 0x070);
  GUEST_FIELD(float, pitch_setting, 0x074);
  GUEST_FIELD(float, distance, 0x078);  // from the look-at point to the eye
  GUEST_FIELD(float, height, 0x07C);    // of the look-at point above the tracked position
  GUEST_FIELD(float, mode_yaw, 0x084);  // turns the billboard matrix and steers the screen offset
  GUEST_FIELD(float, eased_yaw, 0x088);
  GUEST_FIELD(float, cleared_08c, 0x08C);  // zeroed at set-up, otherwise unused here
  GUEST_FIELD(float, negated_yaw, 0x090);
  GUEST_FIELD(float, pitch, 0x094);
  GUEST_ARRAY(float, mode_state, 0x098, 2);  // zeroed by the resets of modes 2, 3 and 4
  GUEST_SUBRECORD(CameraViewport, viewport, 0x0A0);
  GUEST_SUBRECORD(CameraViewport, shaken_viewport, 0x0B0);  // with the game's screen offset added
  GUEST_FIELD(float, cleared_0c0, 0x0C0);                   // zeroed at set-up
  GUEST_FIELD(float, set_0c4, 0x0C4);                       // 1000.0 at set-up
  GUEST_SUBRECORD(FloatMatrix, projection, 0x0D4);          // view × projection after the update
  GUEST_SUBRECORD(FloatMatrix, view, 0x114);
  GUEST_SUBRECORD(FloatMatrix, screen_offset_matrix, 0x154);
  GUEST_SUBRECORD(FloatMatrix, extra_matrix, 0x194);  // filled by game code
  GUEST_FIELD(uint32_t, setup_routine, 0x1FC);        // replaces the world render's set-up, 0 = none
  GUEST_FIELD(uint32_t, after_draw_routine, 0x200);
  GUEST_FIELD(uint32_t, billboard_matrix, 0x204);
  GUEST_FIELD(int16_t, stack_top, 0x212);  // -1 = empty
  GUEST_SUBRECORDS(CameraStackEntry, stack_entry, 0x214, 4);

  // The zone-driven mode (update mode 3).
  GUEST_FIELD(int32_t, previous_settings, 0x444);  // a CameraZoneSettings, 0, or the markers below
  GUEST_FIELD(int32_t, current_settings, 0x448);
  GUEST_SUBRECORD(CameraPlacement, previous_placement, 0x44C);
  GUEST_SUBRECORD(CameraPlacement, current_placement, 0x468);
  GUEST_FIELD(float, blend_weight, 0x484);  // 1 = fully on the current placement
  GUEST_FIELD(float, blend_progress, 0x488);
  GUEST_FIELD(float, blend_speed, 0x48C);
  GUEST_FIELD(float, next_blend_speed, 0x490);
  GUEST_FIELD(float, follow_goal_height, 0x494);
  GUEST_FIELD(float, follow_progress, 0x498);
  GUEST_FIELD(float, follow_rate, 0x49C);  // a divisor, written by game code
  GUEST_FIELD(float, followed_height, 0x4A0);
  GUEST_SUBRECORD(Vec3f, last_focus, 0x4A4);
  GUEST_SUBRECORD(Vec3f, next_fixed_position, 0x4B0);
  GUEST_SUBRECORD(Vec3f, previous_fixed_position, 0x4BC);
  GUEST_SUBRECORD(Vec3f, current_fixed_position, 0x4C8);
  GUEST_FIELD(int16_t, use_previous_fixed_position, 0x4D4);
  GUEST_FIELD(int16_t, use_current_fixed_position, 0x4D6);
  GUEST_SUBRECORD(CameraZoneSettings, own_settings, 0x4D8);
  GUEST_FIELD(int16_t, use_own_settings, 0x504);
  GUEST_FIELD(int16_t, force_settings_change, 0x506);
  GUEST_FIELD(float, ease_start, 0x508);

  // The horizontal screen offset.
  GUEST_FIELD(float, screen_offset, 0x50C);  // world units; its negation is the matrix's x translation
  GUEST_FIELD(float, screen_offset_goal, 0x510);
  GUEST_FIELD(float, screen_offset_speed, 0x514);
  GUEST_FIELD(float, screen_offset_lead, 0x518);
  GUEST_FIELD(int32_t, screen_offset_moving, 0x51C);
  GUEST_FIELD(float, screen_offset_strength, 0x520);
  GUEST_FIELD(float, edge_check_x, 0x524);
  GUEST_FIELD(float, edge_check_z, 0x528);
  GUEST_FIELD(int32_t, edge_side, 0x52C);
  GUEST_FIELD(int32_t, screen_offset_first_run, 0x530);
  GUEST_FIELD(uint32_t, edge_check_settings, 0x534);

  // The side-scrolling mode (update mode 5).
  GUEST_FIELD(float, side_scroll_lead, 0x550);
  GUEST_FIELD(int16_t, side_scroll_countdown, 0x554);
  GUEST_FIELD(int16_t, side_scroll_facing, 0x556);  // 0 = +x, 1 = -x
};

// Markers the previous-settings word holds instead of an address.
inline constexpr int32_t kSettingsUntracked = -1;  // the previous target keeps an offset from the current
inline constexpr int32_t kSettingsLeaveAlone = -2;

// Built by the caller of camera_setup_free_slot, usually on its stack.
struct CameraSetupParams : guest::Record<CameraSetupParams, 0x12> {
  using Record::Record;
  GUEST_FIELD(uint16_t, extra_flags, 0x00);  // ORed with in-use and screen offset
  GUEST_FIELD(int8_t, update_mode, 0x02);
  GUEST_FIELD(int16_t, width, 0x04);
  GUEST_FIELD(int16_t, height, 0x06);
  GUEST_FIELD(int16_t, x, 0x08);
  GUEST_FIELD(int16_t, y, 0x0A);
  GUEST_FIELD(int16_t, near_clip, 0x0C);
  GUEST_FIELD(int16_t, far_clip, 0x0E);
  GUEST_FIELD(int16_t, fov_y, 0x10);  // whole degrees
};

inline constexpr guest::GlobalRecordArray<CameraRecord, 4> cameras{0x800B1D80};
// The game's current camera; game code everywhere reaches it through this index.
GUEST_DATA(guest::kMainSection, 0x80077410, current_camera_id, guest::Global<int32_t>)
// The current camera's yaw.
inline float current_camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)).yaw(); }
// The camera being updated (update_cameras) or drawn (the world render).
GUEST_DATA(guest::kNoSection, 0x8009A634, active_camera_index, guest::Global<int16_t>)
// Scales the distances of update modes 0, 1, 2 and 4.
GUEST_DATA(guest::kNoSection, 0x8009A5EC, camera_distance_scale, guest::Global<float>)

// The zone-driven mode's globals.
inline constexpr guest::GlobalRecord<CameraPlacement> zone_blended_placement{0x800A08C0};
GUEST_DATA(guest::kNoSection, 0x800A08DC, zone_pitch_offset, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x800A08E0, zone_yaw_offset, guest::Global<float>)
inline constexpr guest::GlobalRecord<Vec3f> zone_untracked_offset{0x800A08E4};

// Constants of the game's read-only data, read on every use.
GUEST_DATA(guest::kMainSection, 0x80098200, unprojectable_upper, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098208, unprojectable_lower, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098250, zone_follow_rate, guest::Global<double>)       // vertical follow
GUEST_DATA(guest::kMainSection, 0x80098258, zone_fast_follow_step, guest::Global<double>)  // fast vertical follow
GUEST_DATA(guest::kMainSection, 0x80098260, zone_target_blend_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098268, zone_ease_angle_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098270, zone_ease_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098278, zone_distance_percent_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098280, screen_offset_snap_positive, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098288, screen_offset_snap_negative, guest::Global<double>)

}  // namespace game
