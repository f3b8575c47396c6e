#pragma once

// The game's item table (one 32-byte record per item id: items, key items and badges)
// and the icon table its records index, read by the menus for names, icons, help texts,
// sort order and a badge's move.

#include "data/game_data.h"
#include "game_data/player_stats.h"
#include "guest/data.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct ItemRecord : guest::Record<ItemRecord, kItemRecordSize> {
  using Record::Record;
  GUEST_FIELD(int32_t, name_msg, 0x00);
  GUEST_FIELD(int16_t, icon, 0x04);             // index into the icon table
  GUEST_FIELD(int16_t, sort_key, 0x06);         // the badge lists' order
  GUEST_FIELD(int32_t, targeting_flags, 0x08);  // the battle's targeting flags for the item
  GUEST_FIELD(int16_t, coin_value, 0x0C);       // what a coin bonus on the item is worked out from
  GUEST_FIELD(int32_t, description_msg, 0x10);
  GUEST_FIELD(int32_t, battle_desc_msg, 0x14);  // the battle menus' description
  GUEST_FIELD(uint16_t, type_flags, kItemTypeFlags);
  GUEST_FIELD(uint8_t, move_id, kItemMoveId);   // a badge's move
  GUEST_FIELD(int8_t, hp_value, kItemHpValue);  // HP the item restores
  GUEST_FIELD(int8_t, fp_value, 0x1C);          // FP the item restores
};

inline ItemRecord item_record(guest::Rdram rdram, int32_t item) {
  return ItemRecord(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(static_cast<uint16_t>(item)));
}

// The icon table: 8-byte records by icon number, the HUD scripts of the normal and the
// greyed look.
GUEST_DATA(guest::kMainSection, 0x8008A680, kItemIconScripts, guest::addr_t)
struct ItemIconRecord : guest::Record<ItemIconRecord, 0x08> {
  using Record::Record;
  GUEST_FIELD(uint32_t, script, 0x00);
  GUEST_FIELD(uint32_t, greyed_script, 0x04);
};
inline ItemIconRecord item_icon(guest::Rdram rdram, int32_t icon) {
  return ItemIconRecord(rdram, data::kItemIconScripts + ItemIconRecord::kSize * static_cast<uint32_t>(icon));
}

}  // namespace game
