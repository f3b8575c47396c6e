#pragma once

// Drawing pieces the entity kinds' render set-ups share: the opaque surface mode and
// its combiner, the primitive-alpha combiner, and a float matrix placed in the frame's
// next matrix slot.

#include <cstdint>

#include "boot_core/display_list.h"
#include "calls/system_library.h"
#include "gbi/commands.h"
#include "system_library/matrix.h"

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

}  // namespace game
