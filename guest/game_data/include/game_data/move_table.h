#pragma once

// The game's move table: one record per move (abilities, badge moves, partner moves),
// read by the menus for names, help texts and costs.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct MoveRecord : guest::Record<MoveRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, name_msg, 0x00);
  GUEST_FIELD(int32_t, targeting_flags, 0x04);   // the battle's targeting flags for the move
  GUEST_FIELD(uint32_t, battle_desc_msg, 0x08);  // the battle menus' description
  GUEST_FIELD(uint32_t, help_msg, 0x0C);
  GUEST_FIELD(int8_t, category, 0x10);  // which battle command lists the move
  GUEST_FIELD(int8_t, fp_cost, 0x11);
  GUEST_FIELD(int8_t, bp_cost, 0x12);     // a badge's cost
  GUEST_FIELD(int8_t, hint_popup, 0x13);  // the action-hint popup after the turn bonus; negative: none
};

inline constexpr int32_t kMoveCount = 185;
GUEST_DATA(guest::kMainSection, 0x8008F060, kMoveTable, guest::addr_t)
inline constexpr guest::GlobalRecordArray<MoveRecord, kMoveCount> move_table{data::kMoveTable};

}  // namespace game
