#pragma once

// The fields of the game's item table that the item and shop natives read: one 32-byte
// entry per item id at the table's address, and the icon table the entries index.

#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/player_stats.h"
#include "player_movement/menu_input.h"
#include "recomp/guest_record.h"

namespace game {

struct ItemTableEntry : guest::Record<ItemTableEntry, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, nameMsg, 0x00);
  GUEST_FIELD(int16_t, iconIndex, 0x04);
  GUEST_FIELD(int16_t, price, 0x0C);
  GUEST_FIELD(uint32_t, descriptionMsg, 0x14);
  GUEST_FIELD(uint16_t, typeFlags, 0x18);
  GUEST_FIELD(uint8_t, badgeIndex, 0x1A);  // a badge's entry among the badge records
  GUEST_FIELD(int8_t, byteA, 0x1B);
  GUEST_FIELD(int8_t, byteB, 0x1C);
};

inline ItemTableEntry item_table_entry(guest::Rdram rdram, int32_t item) {
  return ItemTableEntry(rdram, data::kItemTable + static_cast<guest::addr_t>(item) * kItemRecordSize);
}
// The HUD script of an item's icon: word 0 of its icon entry.
inline uint32_t item_icon_script(guest::Rdram rdram, int32_t item) {
  return guest::load<uint32_t>(
      rdram, data::kItemIconScripts + 8 * static_cast<guest::addr_t>(item_table_entry(rdram, item).iconIndex().get()));
}

}  // namespace game
