#pragma once

// Drawing pieces the entity kinds' render set-ups share: the opaque surface mode and
// its combiner, the primitive-alpha combiner, a float matrix placed in the frame's next
// matrix slot, and one drawn part (its matrix, its display list, the pop).

#include <cstdint>

#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"

namespace game {

// Anti-aliased, z-buffered opaque surface in both cycles, with the texture times shade.
inline constexpr gbi::Command kKindOpaqueMode = gbi::set_render_mode(0x00552078);
inline constexpr gbi::Command kKindOpaqueCombine = gbi::set_combine(0x00121824FF33FFFFull);
// The texture's colour with its alpha times the primitive alpha.
inline constexpr gbi::Command kKindAlphaCombine = gbi::set_combine(0x00FFB3FFFF2CFE7Full);
// Multiply onto the model-view matrix and push, load and push, and the pop.
inline constexpr uint8_t kKindMatrixMultiply = 0;
inline constexpr uint8_t kKindMatrixLoad = gbi::kMatrixLoad;
inline constexpr gbi::Command kKindPopMatrix = gbi::pop_matrix(1);

// The float matrix in fixed point in the frame's next matrix slot; the slot's address.
inline guest::addr_t kind_matrix_slot(guest::Rdram rdram, FloatMatrix matrix) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, matrix, FixedMatrix(rdram, slot));
  return slot;
}

namespace kinds {

// Draws `list` with `m` in the frame's next matrix slot, multiplied or loaded.
inline void draw_part(guest::Rdram rdram, FloatMatrix m, uint8_t mode, uint32_t list) {
  gfx_append(rdram, gbi::matrix(mode, kind_matrix_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, kKindPopMatrix);
}

// The same with an already converted matrix, copied into the frame's next slot.
inline void draw_fixed_part(guest::Rdram rdram, FixedMatrix m, uint8_t mode, uint32_t list) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, slot + i, guest::load<uint32_t>(rdram, m.address() + i));
  gfx_append(rdram, gbi::matrix(mode, slot));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, kKindPopMatrix);
}

}  // namespace kinds
}  // namespace game
