#pragma once

// The game's move table: one record per move (abilities, badge moves, partner moves),
// read by the menus for names, help texts and costs.

#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct MoveRecord : guest::Record<MoveRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, name_msg, 0x00);
  GUEST_FIELD(uint32_t, targeting, 0x04);  // the move's targeting flags
  GUEST_FIELD(uint32_t, help_msg, 0x0C);
  GUEST_FIELD(int8_t, fp_cost, 0x11);
  GUEST_FIELD(int8_t, bp_cost, 0x12);  // a badge's cost
};

inline constexpr int32_t kMoveCount = 185;
inline constexpr guest::GlobalRecordArray<MoveRecord, kMoveCount> move_table{0x8008F060};

}  // namespace game
