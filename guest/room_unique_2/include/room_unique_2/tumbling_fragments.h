#pragma once

// Room omo_02's tumbling fragments: twelve map models burst apart, each flying off
// sideways, tumbling, falling and bouncing until it rests at the height its vertices
// reach from its origin, and its collider then follows it.

#include "data/room_unique_2.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "room_unique_2/omo_sections.h"

namespace game {

inline constexpr int32_t kFragments = 12;

enum FragmentState : int32_t {
  kFragmentMoving = 0,
  kFragmentResting = 100,  // its collider is moved on the next call
  kFragmentDone = 101,
};

// One fragment (twelve of them in one block from the game heap).
struct FragmentRecord : guest::Record<FragmentRecord, 0x8C> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // FragmentState
  GUEST_SUBRECORD(Vec3f, pos, 0x04);
  GUEST_SUBRECORD(Vec3f, start_pos, 0x10);
  GUEST_SUBRECORD(Vec3f, rotation, 0x1C);  // degrees about x, y, z, in [0, 360)
  GUEST_SUBRECORD(Vec3f, spin, 0x28);      // degrees a frame about x, y, z
  GUEST_FIELD(float, vertical_speed, 0x34);
  GUEST_FIELD(float, horizontal_speed, 0x38);
  GUEST_FIELD(float, heading, 0x3C);  // 90 or 270
  GUEST_FIELD(int32_t, model_id, 0x40);
  GUEST_FIELD(int32_t, collider_word, 0x44);
  GUEST_FIELD(int16_t, collider_id, 0x46);  // its low halfword
  GUEST_SUBRECORD(FloatMatrix, saved_matrix, 0x48);
  GUEST_FIELD(int32_t, rest_height, 0x88);
};
inline FragmentRecord fragment(guest::Rdram rdram, guest::addr_t block, int32_t k) {
  return FragmentRecord(rdram, block + FragmentRecord::kSize * static_cast<uint32_t>(k));
}

// Room data: the fragments' model ids and collider ids (low halfwords), in one order.
GUEST_DATA(kOmo02Section, 0x80243580, omo_02_fragment_models, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(kOmo02Section, 0x802435B0, omo_02_fragment_colliders, guest::GlobalArray<int32_t, 12>)

// The script function: the block in script word 0x70, the fragments at rest counted in
// 0x74; 0 while any moves, then 2 (the block freed).
int32_t omo_02_ScatterFragments(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The distance, truncated, of the farthest vertex of the last vertex load the walk of
// `list` reaches (nested lists walked in place) from the origin, into the word at `out`.
void omo_02_find_max_vertex_radius(guest::Rdram rdram, guest::addr_t list, guest::addr_t out);

}  // namespace game
