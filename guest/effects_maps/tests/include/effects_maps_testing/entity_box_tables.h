/*
 * Holds the geometry of a box as twelve triangles of corner numbers, with one outward normal for
 * each, and copies both into guest memory at the addresses the ray cast reads. Entry k of one
 * array belongs to entry k of the other, so they must be reordered together. A test has to call
 * the install function before it casts a ray against an entity.
 */
#pragma once

// The main segment's tables of the entity boxes the entity ray cast reads: the corner
// triples of the twelve triangles and their outward normals in the box's own axes.

#include <array>
#include <cstdint>

#include "data/effects_maps.h"
#include "recomp/guest_memory.h"

namespace game::collision_testing {

// Two triangles a face, corners ordered so that (P2 - P1) x (P3 - P1) points out.
inline constexpr std::array<std::array<int16_t, 3>, 12> kEntityBoxTriangles{{{0, 1, 2},
                                                                             {0, 2, 3},
                                                                             {4, 6, 5},
                                                                             {4, 7, 6},
                                                                             {0, 4, 5},
                                                                             {0, 5, 1},
                                                                             {3, 2, 6},
                                                                             {3, 6, 7},
                                                                             {0, 3, 7},
                                                                             {0, 7, 4},
                                                                             {1, 5, 6},
                                                                             {1, 6, 2}}};
// Each normal follows from its triangle's winding. Triangle 0 is corners 0, 1, 2: with corner 0 at
// +x and +z, corner 1 at -x and +z and corner 2 at -x and -z, the cross product points to -y.
inline constexpr std::array<std::array<float, 3>, 12> kEntityBoxNormals{{{0, -1, 0},
                                                                         {0, -1, 0},
                                                                         {0, 1, 0},
                                                                         {0, 1, 0},
                                                                         {0, 0, 1},
                                                                         {0, 0, 1},
                                                                         {0, 0, -1},
                                                                         {0, 0, -1},
                                                                         {1, 0, 0},
                                                                         {1, 0, 0},
                                                                         {-1, 0, 0},
                                                                         {-1, 0, 0}}};

inline void install_entity_box_tables(guest::Rdram rdram) {
  for (int k = 0; k < 12; ++k) {
    for (int c = 0; c < 3; ++c) {
      // Packed halfwords, 6 bytes a triangle: the last corner of triangle 7 is at 6 * 7 + 2 * 2 =
      // 46.
      guest::store<int16_t>(rdram, data::kEntityBoxTriangleTable + 6u * k + 2u * c, kEntityBoxTriangles[k][c]);
      // Packed floats, 12 bytes a normal: the z of normal 7, which is -1, is at 12 * 7 + 4 * 2 =
      // 92.
      guest::store<float>(rdram, data::kEntityBoxNormalTable + 12u * k + 4u * c, kEntityBoxNormals[k][c]);
    }
  }
}

}  // namespace game::collision_testing
