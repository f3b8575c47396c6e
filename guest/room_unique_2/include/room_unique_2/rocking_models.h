#pragma once

// Rooms omo_01, omo_02 and omo_13's rocking models: map models rock from side to side
// about an axis parallel to z under their centre at height 0, rising a little at the
// ends of each swing, with a sound each time the first passes the middle. One script
// function per room runs them for the whole visit.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "room_unique_2/omo_sections.h"

namespace game {

// One model's entry of the rocker record (from the game heap, in script word 0x70).
struct RockerRecord : guest::Record<RockerRecord, 0x18> {
  using Record::Record;
  GUEST_FIELD(float, pivot_x, 0x00);
  GUEST_FIELD(float, pivot_z, 0x04);
  GUEST_FIELD(float, previous_angle, 0x08);
  GUEST_FIELD(float, phase_speed, 0x0C);  // degrees a frame
  GUEST_FIELD(float, phase, 0x10);        // degrees, [0, 360)
  GUEST_FIELD(int32_t, model_id, 0x14);
};

// Room data: the rocking models' ids.
GUEST_DATA(kOmo01Section, 0x802412A0, omo_01_rocking_models, guest::GlobalArray<int32_t, 2>)
GUEST_DATA(kOmo02Section, 0x802434F8, omo_02_rocking_models, guest::GlobalArray<int32_t, 2>)
GUEST_DATA(kOmo13Section, 0x80241A78, omo_13_rocking_model, guest::GlobalArray<int32_t, 1>)

// The script functions: 0 every frame.
int32_t omo_01_RockModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t omo_02_RockModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t omo_13_RockModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
