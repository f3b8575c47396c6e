#pragma once

// The player's motion: the vertical integrator and the jump, fall and landing steps,
// the ceiling test, the timed forced move, the lateral move and wall collision, the floor
// contact, the sprite's facing, the shadow and the camera's vertical follow rate.

#include "data/player_movement.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// The game's tables and constants the physics reads (section-1 data).
GUEST_DATA(guest::kSection1, 0x800F7B50, jump_coef_table, guest::GlobalArray<float, 4>)
GUEST_DATA(guest::kSection1, 0x800F7B60, fall_coef_table, guest::GlobalArray<float, 4>)
GUEST_DATA(guest::kSection1, 0x8010BD80, rise_step_lower, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BD88, rise_step_upper, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BD90, rise_fall_step, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BC50, wall_clearance_height, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BED8, lateral_side_angle, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BEF0, probe_fan_angle_1, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BEF8, probe_fan_angle_2, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BEE0, area_hold_offset, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BEE8, area_shadow_offset, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010BD30, shadow_tilt_offset, guest::Global<double>)

GUEST_DATA(guest::kNoSection, 0x8010C960, launch_target_x, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C97C, launch_target_z, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C928, step_up_target_y, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C984, step_up_heading, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C9B0, landing_camera_latch, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x800F7B80, footstep_toggle, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010C9A0, slope_rate_counter, guest::Global<int32_t>)

// The camera 0 flag bits the player sets: left the ground, the landing follows, the
// partner's flight keeps the camera.
inline constexpr uint16_t kCameraLeftGround = 0x1, kCameraLandingHold = 0x2, kCameraHoldEnded = 0x4;

void copy_position_to_camera(guest::Rdram rdram, PlayerRecord player);

// The heading the sprite faces on screen: the current camera's yaw turned by the
// sprite's rotation, not wrapped.
inline float screen_facing_heading(guest::Rdram rdram, PlayerRecord player) {
  return cameras(rdram, data::current_camera_id(rdram)).yaw() + player.sprite_rotation() - 90.0f;
}

// Vertical motion.
void player_force_move(guest::Rdram rdram, int32_t frames, float heading, float speed);
void player_record_fall_start(guest::Rdram rdram);
int32_t player_check_ceiling(guest::Rdram rdram);
void phys_update_launch(guest::Rdram rdram);
void phys_update_rise_to_height(guest::Rdram rdram);
void phys_update_jump(guest::Rdram rdram);
void phys_init_integrator_for_current_state(guest::Rdram rdram);
void player_init_jump_integrator(guest::Rdram rdram);
void player_update_fall(guest::Rdram rdram);
void player_handle_floor_collider_type(guest::Rdram rdram, int32_t collider);
void player_land(guest::Rdram rdram);
float phys_step_vertical(guest::Rdram rdram);
float player_integrate_vertical(guest::Rdram rdram);
// The new y of a vertical move by dy; *collider gets the floor met or -1.
float player_test_vertical_move(guest::Rdram rdram, float dy, guest::addr_t collider);

// Lateral motion.
void collision_main_lateral(guest::Rdram rdram);
int32_t collision_lateral_ring(guest::Rdram rdram, int32_t mode, float y_offset);
int32_t collision_lateral_ring_at(guest::Rdram rdram, int32_t mode, float y_offset, int32_t ignored, guest::addr_t x,
                                  guest::addr_t y, guest::addr_t z);
int32_t collision_lateral_ring_level(guest::Rdram rdram, int32_t mode);
int32_t collision_lateral_ring_level_at(guest::Rdram rdram, int32_t mode, guest::addr_t x, guest::addr_t y,
                                        guest::addr_t z);
void collision_lateral_drift(guest::Rdram rdram);
void collision_lateral_probe_fan(guest::Rdram rdram);
void collision_alt_character_move(guest::Rdram rdram);

// Floor contact.
void player_check_floor_contact(guest::Rdram rdram);
int32_t phys_adjust_cam_on_landing(guest::Rdram rdram);
int32_t player_area_hold_check(guest::Rdram rdram);
int32_t player_area_shadow_check(guest::Rdram rdram);
void player_save_safe_position(guest::Rdram rdram);
void landing_camera_latch_clear(guest::Rdram rdram);
void player_play_footstep(guest::Rdram rdram, int32_t interval);

// Sprite, drawing and shadow.
void update_player_sprite(guest::Rdram rdram);
void player_render_check(guest::Rdram rdram);
void player_queue_render(guest::Rdram rdram);
void update_player_shadow(guest::Rdram rdram);
void calculate_camera_yinterp_rate(guest::Rdram rdram);
// The two draws the render queue calls with the player record.
void player_draw(guest::Rdram rdram, uint32_t player);
void player_draw_spin(guest::Rdram rdram, uint32_t player);

}  // namespace game
