#pragma once

// Shearing a model about a height: the script function ShearModelAboutHeight and the
// matrix builder it calls, copied together into every overlay that has them (one
// battle area and 64 rooms, 77 of each). The builder's copy lies 0x70 bytes before its
// caller's in the same section, and the caller calls it there.

#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of ShearModelAboutHeight has of its own: the address of its overlay's
// copy of mtx_f_shear_xz_by_y.
struct ShearModelCopy {
  guest::addr_t shear_builder;
};

// Fills `out` with the identity whose row 1 is (factor × x, 1, factor × z, 0): a point
// (X, Y, Z) goes to (X + factor·x·Y, Y, Z + factor·z·Y). Every element is written.
void mtx_f_shear_xz_by_y(guest::Rdram rdram, const guest::NoCopyValues& copy, FloatMatrix out, float factor, float x,
                         float z);

// Script arguments: model id, factor, X coefficient, pivot height, Z coefficient.
// Shears the model in model space about the pivot height (the first transform of the
// model this frame replaces its transform matrix, a later one composes in front of it)
// and returns 2.
int32_t ShearModelAboutHeight(guest::Rdram rdram, const ShearModelCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kShearBuilderCopies[] = {
#include "copies/mtx_f_shear_xz_by_y.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, shear_builder) {section, address, {shear_builder}},
inline constexpr guest::CopyRow<ShearModelCopy> kShearModelCopies[] = {
#include "copies/ShearModelAboutHeight.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kShearBuilderCounts[] = {
#include "copies/mtx_f_shear_xz_by_y.inc"
};
inline constexpr guest::CopyCount kShearModelCounts[] = {
#include "copies/ShearModelAboutHeight.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kShearBuilderSize =
#include "copies/mtx_f_shear_xz_by_y.inc"
    ;
inline constexpr uint32_t kShearModelSize =
#include "copies/ShearModelAboutHeight.inc"
    ;
#undef COPY_SIZE

}  // namespace game
