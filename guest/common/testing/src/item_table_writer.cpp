/*
 * Turns item and icon descriptions into big-endian records and places the two tables in a
 * cartridge image. Counts and icon indices are checked while the records are built in local
 * buffers, before any cartridge data is touched. Both tables then go into a copy of the writer
 * that replaces the caller's at the end, so a refusal leaves the caller's cartridge as it was.
 */
#include "data/game_data.h"
#include "guest/testing/item_table_writer.h"
#include "data/messages_items.h"
#include "data/player_data.h"

#include <stdexcept>
#include <string>

namespace guest::testing {

namespace {

// The icon table follows the item table; the message icons' offset table follows the
// icon table.
constexpr size_t kItemLimit = (data::kItemIconScripts - data::kItemTable) / kItemRecordBytes;
constexpr addr_t kIconTableEnd = data::icon_raster_offsets.address;
// The division rounds down, so a few bytes too short for a whole record before the end do not
// count as room.
constexpr size_t kIconLimit = (kIconTableEnd - data::kItemIconScripts) / kItemIconRecordBytes;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("item table: " + what); }

// Stores the low bytes of value, highest first: 0x1234 in 2 bytes shifts by 8, then by 0, giving
// 12 34. Higher bits are dropped silently, and out must already reach at + bytes.
void put_be(Bytes& out, size_t at, uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
}

}  // namespace

void put_item_table(CartridgeWriter& writer, const ItemTable& table) {
  if (table.items.size() > kItemLimit)
    refuse(std::to_string(table.items.size()) + " items pass the table's " + std::to_string(kItemLimit) +
           " records before the icon table");
  if (table.icons.size() > kIconLimit)
    refuse(std::to_string(table.icons.size()) + " icons pass the icon table's " + std::to_string(kIconLimit) +
           " records");
  Bytes items(kItemRecordBytes * table.items.size(), 0);
  for (size_t id = 0; id < table.items.size(); ++id) {
    const ItemDescription& item = table.items[id];
    // The icon is an index into table.icons, so with no icons described any item at all is
    // refused.
    if (item.icon < 0 || static_cast<size_t>(item.icon) >= table.icons.size())
      refuse("item " + std::to_string(id) + "'s icon " + std::to_string(item.icon) + " is not one of the " +
             std::to_string(table.icons.size()) + " icons described");
    const size_t at = kItemRecordBytes * id;
    // Bytes 0x0E and 0x0F of the record are written by no line here and keep the buffer's zero
    // fill.
    put_be(items, at + 0x00, static_cast<uint32_t>(item.name_message), 4);
    put_be(items, at + 0x04, static_cast<uint16_t>(item.icon), 2);
    put_be(items, at + 0x06, static_cast<uint16_t>(item.sort_key), 2);
    put_be(items, at + 0x08, item.targeting_flags, 4);
    put_be(items, at + 0x0C, static_cast<uint16_t>(item.price), 2);
    put_be(items, at + 0x10, static_cast<uint32_t>(item.menu_description), 4);
    put_be(items, at + 0x14, static_cast<uint32_t>(item.description), 4);
    put_be(items, at + 0x18, item.type_flags, 2);
    put_be(items, at + 0x1A, item.move_id, 1);
    put_be(items, at + 0x1B, static_cast<uint8_t>(item.hp), 1);
    put_be(items, at + 0x1C, static_cast<uint8_t>(item.fp), 1);
  }
  Bytes icons(kItemIconRecordBytes * table.icons.size(), 0);
  for (size_t i = 0; i < table.icons.size(); ++i) {
    put_be(icons, kItemIconRecordBytes * i, table.icons[i].script, 4);
    put_be(icons, kItemIconRecordBytes * i + 4, table.icons[i].greyed_script, 4);
  }
  CartridgeWriter staged = writer;
  staged.put_section_data(0, data::kItemTable, items);
  staged.put_section_data(0, data::kItemIconScripts, icons);
  writer = std::move(staged);
}

}  // namespace guest::testing
