#pragma once

// What the kinds' render set-ups share: the angle conversion they all use and the one
// drawn part (a matrix in the frame's next slot, the part's display list, the pop).

#include "boot_core/display_list.h"
#include "calls/system_library.h"
#include "gbi/commands.h"
#include "system_library/matrix.h"

namespace game::kinds {

// Degrees to radians as the kinds compute it.
inline float radians(float degrees) { return degrees * 6.28318f / 360.0f; }

// How a part's matrix meets the current one.
inline constexpr uint8_t kPartMultiply = 0;             // pushed, then multiplied onto the current matrix
inline constexpr uint8_t kPartLoad = gbi::kMatrixLoad;  // pushed, then loaded in its place

// Writes `m` into the frame's next matrix slot and draws `list` with it.
inline void draw_part(guest::Rdram rdram, FloatMatrix m, uint8_t mode, uint32_t list) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(mode, slot));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

// Copies an already converted matrix into the frame's next slot and draws `list` with it.
inline void draw_fixed_part(guest::Rdram rdram, FixedMatrix m, uint8_t mode, uint32_t list) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, slot + i, guest::load<uint32_t>(rdram, m.address() + i));
  gfx_append(rdram, gbi::matrix(mode, slot));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace game::kinds
