/*
 * Declares the work done on the cameras: setting them up with their viewports, updating them per
 * frame through one function per mode, and projecting world points to the screen. Nothing is held
 * here; every function is handed the guest memory and reaches its state through it. Some take a
 * camera's index and others the record itself. Where several results come back, the caller passes
 * guest addresses for them, not host pointers.
 */
#pragma once

// The functions over the records of game_data/camera.h.

#include "game_data/camera.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Creation and viewports.
void init_all_cameras(guest::Rdram rdram);
void reinit_all_cameras(guest::Rdram rdram);
void camera_setup_free_slot(guest::Rdram rdram, CameraSetupParams params);
// Index, position and size are 16-bit here, while the queries below take a 32-bit index, so a
// wider value is cut down silently at this call.
void camera_build_viewport(guest::Rdram rdram, int16_t index, int16_t x, int16_t y, int16_t width, int16_t height);
// Gives the viewport as a position and a size; camera_get_viewport_bounds gives the same kind of
// rectangle as four edges. The two have the same parameter types, so the compiler won't notice one
// called for the other.
void camera_get_viewport(guest::Rdram rdram, int32_t index, guest::addr_t x, guest::addr_t y, guest::addr_t width,
                         guest::addr_t height);
int32_t camera_point_outside_viewport(guest::Rdram rdram, int32_t index, int32_t x, int32_t y);
void camera_get_viewport_bounds(guest::Rdram rdram, int32_t index, guest::addr_t left, guest::addr_t top,
                                guest::addr_t right, guest::addr_t bottom);
void camera_push_stack_entry(guest::Rdram rdram, int32_t index, uint32_t word);

// The per-frame update and the world-to-screen projection.
void update_cameras(guest::Rdram rdram);
void project_to_screen(guest::Rdram rdram, int32_t index, float x, float y, float z, guest::addr_t screen_x,
                       guest::addr_t screen_y, guest::addr_t depth);

// The update modes.
void update_camera_mode_fixed(guest::Rdram rdram, CameraRecord camera);
// The mode functions share one signature, memory and record, so whatever else a mode needs has to
// come from those two.
void update_camera_mode_aim_at_focus(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_orbit(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_controller(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_bounded(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_side_scroll(guest::Rdram rdram, CameraRecord camera);
// Unlike the modes themselves, this step takes its rate, its cap and a freeze switch from the
// caller.
void side_scroll_camera_follow(guest::Rdram rdram, CameraRecord camera, float rate, float cap, int32_t freeze);
void side_scroll_camera_update_lead(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_zoom_orbit(guest::Rdram rdram, CameraRecord camera);
void update_camera_mode_player_zoom_orbit(guest::Rdram rdram, CameraRecord camera);

// The zone-driven mode's helpers.
void update_camera_from_controller(guest::Rdram rdram, CameraRecord camera, CameraPlacement previous,
                                   guest::addr_t previous_settings, CameraPlacement current,
                                   guest::addr_t current_settings, float previous_x, float previous_y, float previous_z,
                                   float current_x, float current_y, float current_z, int32_t reset,
                                   guest::addr_t blend_weight, int32_t changed);
guest::addr_t get_camera_zone_settings(guest::Rdram rdram, float x, float y, float z);
void camera_controller_noop(guest::Rdram rdram, CameraRecord camera);

// The horizontal screen offset.
void update_camera_screen_offset(guest::Rdram rdram, CameraRecord camera);
void step_camera_screen_offset_lead(guest::Rdram rdram, CameraRecord camera, float width);
void limit_camera_screen_offset(guest::Rdram rdram, CameraRecord camera);
// Takes the same point as get_camera_zone_settings, with one more guest address for the entry.
guest::addr_t get_camera_zone_settings_and_entry(guest::Rdram rdram, float x, float y, float z, guest::addr_t entry);
int32_t camera_segment_span_side(guest::Rdram rdram, CameraZoneSettings settings, float x, float z);
// The eight coordinates are four points as x and z pairs, the first two for one line and the last
// two for the other. Height plays no part. All are plain floats, so a swapped pair compiles
// without complaint.
int32_t line_crosses_segment(guest::Rdram rdram, float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                             float z4, guest::addr_t cross_x, guest::addr_t cross_z, guest::addr_t distance);
// Has exactly the parameters of line_crosses_segment, so the two can be mixed up unnoticed; here
// both pairs of points are named as segments.
int32_t segments_cross(guest::Rdram rdram, float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                       float z4, guest::addr_t cross_x, guest::addr_t cross_z, guest::addr_t distance);

}  // namespace game
