#pragma once

// Model shear: the script function with which six rooms bend a map model sideways, and
// the matrix builder it calls, both copied into each of those rooms with the room's own
// shear factor K (a double in the room's data).

#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of the builder has of its own: the address of its room's K.
struct ShearBuilderCopy {
  guest::addr_t k;
};
// Fills `out` with the identity whose element [1][0] is amount × K (in double precision,
// rounded to single): a point's x gains that times its y.
void mtx_shear_x_by_y(guest::Rdram rdram, const ShearBuilderCopy& copy, FloatMatrix out, float amount);

// What a copy of ShearModel has of its own: its room's copy of the builder.
struct RoomShearCopy {
  guest::addr_t shear_builder;
};
// Script arguments: model id, amount. The first transform of the model since its
// transform was reset replaces the transform with the shear; a later one puts the shear
// in front of it. Returns 2.
int32_t ShearModel(guest::Rdram rdram, const RoomShearCopy& copy, ScriptInstance script, bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, k) {section, address, {k}},
inline constexpr guest::CopyRow<ShearBuilderCopy> kShearXByYCopies[] = {
#include "copies/mtx_shear_x_by_y.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, shear_builder) {section, address, {shear_builder}},
inline constexpr guest::CopyRow<RoomShearCopy> kRoomShearCopies[] = {
#include "copies/ShearModel.inc"
};
#undef COPY_ROW

}  // namespace game
