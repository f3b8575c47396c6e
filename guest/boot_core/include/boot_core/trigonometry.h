#pragma once

// Angles in degrees (heading 0 toward -z, 90 toward +x), 16-bit binary angles and
// the table-driven sines and cosines, distances and headings.

#include <bit>

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The game's single-precision 6.28318 (just below 2 pi), with which its code turns
// degrees into radians as degrees * 6.28318 / 360.
inline const float kTwoPiBelow = std::bit_cast<float>(0x40C90FD0u);
// Degrees in radians, in the game's own order: the product first, then the division.
inline float degrees_to_radians(float degrees) { return degrees * kTwoPiBelow / 360.0f; }

// The sine tables: a quarter turn of 16-bit sines, the sines of whole degrees 0 to
// 90, and the arc-tangent corrections of the heading routine.
GUEST_DATA(guest::kMainSection, 0x80093DE0, quarter_sine, guest::GlobalArray<uint16_t, 1024>)
GUEST_DATA(guest::kMainSection, 0x80074274, int_degree_sines, guest::GlobalArray<float, 91>)
GUEST_DATA(guest::kMainSection, 0x80074414, arc_tangent_corrections, guest::GlobalArray<float, 91>)
// The scale of a 16-bit table value for each float routine, one double each.
GUEST_DATA(guest::kMainSection, 0x80097D60, radians_pair_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097D68, radians_sine_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097D70, radians_cosine_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097D78, degrees_pair_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097D80, degrees_sine_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097D88, degrees_cosine_scale, guest::Global<double>)

int16_t sine_s16(guest::Rdram rdram, uint16_t angle);
int16_t cosine_s16(guest::Rdram rdram, uint16_t angle);
uint16_t float_to_angle_units(guest::Rdram rdram, float x);
float sine_radians(guest::Rdram rdram, float angle);
float cosine_radians(guest::Rdram rdram, float angle);
void sincos_radians(guest::Rdram rdram, float angle, guest::addr_t out_sine, guest::addr_t out_cosine);
float sine_degrees(guest::Rdram rdram, float angle);
float cosine_degrees(guest::Rdram rdram, float angle);
void sincos_degrees(guest::Rdram rdram, float angle, guest::addr_t out_sine, guest::addr_t out_cosine);
float sine_of_int_degrees(guest::Rdram rdram, int16_t degrees);
float square_root_f(guest::Rdram rdram, float x);
float float_sign(guest::Rdram rdram, float x);
int32_t round_to_int(guest::Rdram rdram, float x);
float wrap_angle_360(guest::Rdram rdram, float angle);
float signed_angle_difference(guest::Rdram rdram, float from, float to);
float angle_to_point(guest::Rdram rdram, float x1, float z1, float x2, float z2);
float floor_normal_heading(guest::Rdram rdram);
float floor_slope_angle(guest::Rdram rdram);
float planar_distance(guest::Rdram rdram, float x1, float z1, float x2, float z2);
float spatial_distance(guest::Rdram rdram, float x1, float y1, float z1, float x2, float y2, float z2);
void move_point_by_heading(guest::Rdram rdram, guest::addr_t x, guest::addr_t z, float distance, float heading);

}  // namespace game
