#pragma once

// The texture-pan units: 16 units of four signed words each (first U, first V, second U,
// second V), kept in four arrays of `TexPanUnitTables`. The model drawing shifts a
// unit's words right by 8 and uses them as the upper-left s and t of the tiles of every
// model bound to the unit, so 0x400 moves a texture by one texel.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kTexPanUnits = 16;

inline constexpr guest::GlobalArray<int32_t, kTexPanUnits> tex_pan_first_u{0x80153268};
inline constexpr guest::GlobalArray<int32_t, kTexPanUnits> tex_pan_first_v{0x801532A8};
inline constexpr guest::GlobalArray<int32_t, kTexPanUnits> tex_pan_second_u{0x801532E8};
inline constexpr guest::GlobalArray<int32_t, kTexPanUnits> tex_pan_second_v{0x80153328};

// Each stores `offset` as its value of `unit`; the unit is not checked (0 to 15 are
// the units there are).
void tex_pan_unit_set_u0(guest::Rdram rdram, int32_t unit, int32_t offset);
void tex_pan_unit_set_v0(guest::Rdram rdram, int32_t unit, int32_t offset);
void tex_pan_unit_set_u1(guest::Rdram rdram, int32_t unit, int32_t offset);
void tex_pan_unit_set_v1(guest::Rdram rdram, int32_t unit, int32_t offset);

}  // namespace game
