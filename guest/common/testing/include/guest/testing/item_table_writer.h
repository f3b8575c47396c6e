#pragma once

// The item table of a test cartridge, built from typed descriptions: one 32-byte record
// per item id in the main section's data (the name and description message ids, the
// icon index, the sort key, the targeting flags, the price, the type flags, a badge's
// move and the HP and FP an item restores), and the icon table its records index, one
// 8-byte record per icon (the HUD scripts of the normal and the greyed look). The layout
// is written here as the game lays it out, apart from the code that reads it, so
// that a test can read each record back through the game's own item, inventory and
// ability code.
//
// A description that does not fit (more items than the table holds before the icon
// table, an item whose icon index names no icon of the description, more icons than fit
// before the data that follows the icon table) throws std::invalid_argument naming it;
// nothing is written then.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "recomp/guest_memory.h"

namespace guest::testing {

inline constexpr uint32_t kItemRecordBytes = 0x20, kItemIconRecordBytes = 8;

// Type flags the game's code tests.
inline constexpr uint16_t kItemKindBattleUsable = 0x02, kItemKindInventory = 0x04, kItemKindKey = 0x08,
                          kItemKindBadge = 0x40;

struct ItemDescription {
  int32_t name_message = 0;  // +0x00
  int16_t icon = 0;          // +0x04: an index into the icon table
  int16_t sort_key = 0;      // +0x06
  uint32_t targeting_flags = 0;
  int16_t price = 0;             // +0x0C
  int32_t menu_description = 0;  // +0x10: the menus' help text
  int32_t description = 0;       // +0x14: the pickup's and the battle's description
  uint16_t type_flags = 0;       // +0x18
  uint8_t move_id = 0;           // +0x1A: the move a badge grants
  int8_t hp = 0, fp = 0;         // +0x1B, +0x1C: what the item restores
};

struct ItemIcon {
  addr_t script = 0, greyed_script = 0;
};

// Item id n is items[n]; id 0 is the empty entry of the inventory lists.
struct ItemTable {
  std::vector<ItemDescription> items;
  std::vector<ItemIcon> icons;
};

// Both tables in the main section's data.
void put_item_table(CartridgeWriter& writer, const ItemTable& table);

}  // namespace guest::testing
