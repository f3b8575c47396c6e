#pragma once

// A model's surface normal: the native script function with which three rooms ask which
// way a map model faces, and the walk of the model's display list that finds the unit
// normal of its first triangle. Each room's walk keeps the vertex addresses that the
// list's vertex loads name in a table of 128 slots of its own, just past the room's
// image.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a walk's copy has of its own: its room's table of vertex slots.
struct TriangleNormalCopy {
  guest::addr_t vertex_slot_table;
};
// What a script function's copy has of its own: its room's walk.
struct SurfaceNormalCopy {
  guest::addr_t triangle_normal;
};

// Walks the list (and the lists it calls, each up to its own first triangle or its end)
// and writes the unit normal (V0 - V1) x (V2 - V1) of the triangle found last into the
// three floats; with no triangle anywhere nothing is written.
void display_list_triangle_normal(guest::Rdram rdram, const TriangleNormalCopy& copy, guest::addr_t list,
                                  guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z);
// (model id, X, Y, Z): the normal of the model's display list into the three variables
// as script fixed-point words (the nearest 1/64). Returns 2.
int32_t GetModelSurfaceNormal(guest::Rdram rdram, const SurfaceNormalCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The bounds of a walk, which the game's lists stay far inside: lists calling lists this
// deep, and this many commands in all, end the walk (with a warning).
inline constexpr int kTriangleNormalMaxDepth = 32;
inline constexpr uint32_t kTriangleNormalMaxCommands = 1u << 16;

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, vertex_slot_table) {section, address, {vertex_slot_table}},
inline constexpr guest::CopyRow<TriangleNormalCopy> kDisplayListTriangleNormalCopies[] = {
#include "copies/display_list_triangle_normal.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, triangle_normal) {section, address, {triangle_normal}},
inline constexpr guest::CopyRow<SurfaceNormalCopy> kGetModelSurfaceNormalCopies[] = {
#include "copies/GetModelSurfaceNormal.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDisplayListTriangleNormalCounts[] = {
#include "copies/display_list_triangle_normal.inc"
};
inline constexpr guest::CopyCount kGetModelSurfaceNormalCounts[] = {
#include "copies/GetModelSurfaceNormal.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kDisplayListTriangleNormalSize =
#include "copies/display_list_triangle_normal.inc"
    ;
inline constexpr uint32_t kGetModelSurfaceNormalSize =
#include "copies/GetModelSurfaceNormal.inc"
    ;
#undef COPY_SIZE

}  // namespace game
