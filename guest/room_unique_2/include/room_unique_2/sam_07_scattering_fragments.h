#pragma once

// Room sam_07's burst of 55 map models: each fragment flies off on its own heading,
// thrown up, spinning about all three axes and falling until it has dropped 150 below
// the player; and a wait while the player stands on one of two colliders.

#include "data/room_unique_2.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSam07Section, 626);

// One fragment of the burst; 55 of them in one block whose address is in the calling
// script's first scratch word, the count of the fallen in its second.
struct ScatterFragmentRecord : guest::Record<ScatterFragmentRecord, 0x80> {
  using Record::Record;
  static constexpr int32_t kFragments = 55;
  static constexpr int32_t kFlying = 0, kFallen = 101;
  GUEST_FIELD(int32_t, state, 0x00);
  GUEST_SUBRECORD(Vec3f, pos, 0x04);
  GUEST_SUBRECORD(Vec3f, start, 0x10);           // the model's centre at the start
  GUEST_SUBRECORD(Vec3f, rotation, 0x1C);        // degrees, in [0, 360)
  GUEST_SUBRECORD(Vec3f, rotation_speed, 0x28);  // whole degrees a frame, -10 to 10
  GUEST_FIELD(float, vertical_speed, 0x34);
  GUEST_FIELD(float, horizontal_speed, 0x38);
  GUEST_FIELD(float, heading, 0x3C);
  GUEST_SUBRECORD(FloatMatrix, saved_transform, 0x40);  // the model's matrix at the start
};

// Room data: the fragments' model ids, in fragment order.
GUEST_DATA(kSam07Section, 0x802424C0, sam_07_fragment_models, guest::GlobalArray<int32_t, 55>)

// The burst: set up on the first call, a frame of flight on every call; 0 until all 55
// have fallen, then 2 (the block freed).
int32_t sam_07_ScatterFragments(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (collider a, collider b): 0 while the player stands on either in action state 14 or 16,
// else 2.
int32_t sam_07_HoldWhileOnColliders(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
