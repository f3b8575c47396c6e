#pragma once

// Battle area s193's own function: effect 0x46 started on a record of the area whose
// position the function sets first.

#include "data/battle_unique.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kS193AreaSection, 193);

// The record the area hands effect 0x46, just past the overlay's image; it keeps the
// last position written.
struct S193EffectAnchor : guest::Record<S193EffectAnchor, 0x34> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x28);
};
GUEST_DATA(guest::kNoSection, 0x802310D0, kS193EffectAnchor, guest::addr_t)

// (x, y, z integers, scale float, duration integer): the anchor at (x, y, z), then
// effect 0x46 variant 6 on it with the scale and duration. Returns 2.
int32_t SpawnEffect46AtPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
