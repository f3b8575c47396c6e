#pragma once

// The battle's global record. Only the fields other subsystems use so far are named;
// the size covers the fields the battle code is known to use.

#include "guest/global.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

struct BattleRecord : guest::Record<BattleRecord, 0x47C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, camera_look_at, 0xCC);  // of every camera updated in the zoom-orbit mode
};

inline constexpr guest::GlobalRecord<BattleRecord> battle_record{0x800DC070};

}  // namespace game
