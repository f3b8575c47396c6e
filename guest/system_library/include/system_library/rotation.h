#pragma once

// Rotations by three angles in degrees (x first, then y, then z), alone or as a
// whole model transform with a uniform scale and a translation.

#include "data/system_library.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

// Radians per degree of each rotation form, one float each.
GUEST_DATA(guest::kMainSection, 0x80093DC0, euler_radians_per_degree, guest::Global<float>)
GUEST_DATA(guest::kMainSection, 0x80093DD0, xyz_radians_per_degree, guest::Global<float>)

void mtx_f_rotate_euler(guest::Rdram rdram, FloatMatrix mf, float rx, float ry, float rz, float scale, float tx,
                        float ty, float tz);
void mtx_rotate_euler(guest::Rdram rdram, FixedMatrix m, float rx, float ry, float rz, float scale, float tx, float ty,
                      float tz);
void mtx_f_rotate_xyz(guest::Rdram rdram, FloatMatrix mf, float rx, float ry, float rz);
void mtx_rotate_xyz(guest::Rdram rdram, FixedMatrix m, float rx, float ry, float rz);

}  // namespace game
