// The tests' item table, read back through the game's own code: the inventory puts each
// item in the list its type flags name, the ability query counts the equipped badges by
// their moves, and an item's name message, stored as a text variable, is the name's text
// in the message tables. Malformed descriptions are refused with their reason.

#include "data/game_data.h"
#include "guest/testing/item_table_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "boot_core_testing/game_data.h"
#include "data/player_data.h"
#include "game_data/item_table.h"
#include "game_data/message_printer.h"
#include "guest/resident_sections.h"
#include "guest/section_table.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/message_table_writer.h"
#include "messages_items/message_text.h"
#include "player_data/abilities.h"
#include "player_data/player_data_reset.h"
#include "player_data/player_stats.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace item_table_writer_test {
namespace {

using guest::addr_t;
using guest::testing::Bytes;
using guest::testing::CartridgeWriter;
using guest::testing::ItemDescription;
using guest::testing::ItemTable;

constexpr size_t kImageSize = 0x2000000;

// Items 1 to 4: an ordinary item, a key item and two badges whose moves are those of
// abilities 0 (0x4C) and 2 (0x40); item 5, the last, has every field set.
ItemTable sample_table() {
  ItemTable table;
  table.icons = {{0x80200000, 0x80200100}, {0x80200200, 0x80200300}, {0x80200400, 0x80200500}};
  table.items.resize(6);
  table.items[1] = {.name_message = 0x10000, .icon = 1, .type_flags = 0x04};
  table.items[2] = {.name_message = 0x10001, .icon = 2, .type_flags = 0x08};
  table.items[3] = {.name_message = 0x10002, .icon = 0, .type_flags = 0x40, .move_id = 0x4C};
  table.items[4] = {.name_message = 0x10003, .icon = 0, .type_flags = 0x40, .move_id = 0x40};
  table.items[5] = {.name_message = 0x10004,
                    .icon = 2,
                    .sort_key = -7,
                    .targeting_flags = 0x80123456,
                    .price = 250,
                    .menu_description = 0x10005,
                    .description = 0x10006,
                    .type_flags = 0x1106,
                    .move_id = 0x9A,
                    .hp = -3,
                    .fp = 12};
  return table;
}

class ItemTableTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    install_test_cartridge(rdram);
    general_heap_init(rdram);
    test_data::install_game_status(rdram);
  }

  // The image's nonzero bytes on the test cartridge, and the main section's data that
  // holds the tables brought in from it, as the boot brings the whole section.
  void serve(const CartridgeWriter& writer) {
    const Bytes& image = writer.image();
    for (uint32_t i = 0; i < image.size(); ++i) {
      if (image[i] != 0)
        test_cartridge()[i] = image[i];
    }
    const guest::CodeSectionRow& main = guest::code_section_rows()[0];
    const uint32_t from = main.rom + (data::kItemTable - main.address), to = main.rom + (0x8008E3D8 - main.address);
    load_rom_range(rdram, from, to, data::kItemTable);
  }
};

TEST_F(ItemTableTest, TheInventoryTheAbilitiesAndTheNamesReadEachRecord) {
  const ItemTable table = sample_table();
  CartridgeWriter writer(kImageSize);
  guest::testing::put_item_table(writer, table);
  const char* const names[] = {"Nut", "Gate Key", "Power Jump", "Quake", "Everything"};
  std::vector<guest::testing::MessageText> texts;
  for (uint16_t i = 0; i < 5; ++i) {
    Bytes codes = guest::testing::message_glyphs(names[i]);
    codes.push_back(0xFD);
    texts.push_back({guest::testing::message_id(1, i), codes});
  }
  guest::testing::put_message_tables(writer, texts);
  serve(writer);

  // Each item goes to the list its type flags name.
  player_data_reset(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  EXPECT_EQ(player_add_item_or_badge(rdram, 3), 0);
  EXPECT_EQ(player_add_item_or_badge(rdram, 4), 1);
  EXPECT_EQ(stats.badges(0), 3);
  EXPECT_EQ(stats.badges(1), 4);
  EXPECT_EQ(player_add_item_or_badge(rdram, 1), 0);
  EXPECT_EQ(stats.items(0), 1);
  stats.key_items(5) = 2;
  stats.items(4) = 2;  // a key item is never looked for among the items
  EXPECT_EQ(player_locate_item(rdram, 2), 5);
  EXPECT_EQ(player_locate_item(rdram, 1), 0);

  // The ability query counts the equipped badges whose moves are the ability's.
  stats.equipped_badges(7) = 3;
  stats.equipped_badges(9) = 4;
  stats.equipped_badges(12) = 4;
  EXPECT_EQ(is_ability_active(rdram, 0), 1);
  EXPECT_EQ(is_ability_active(rdram, 2), 2);
  EXPECT_EQ(is_ability_active(rdram, 3), 0);

  // An item's name message is its name's text.
  for (int32_t item = 1; item <= 5; ++item) {
    msg_var_store_text(rdram, item_record(rdram, item).name_msg(), 0);
    Bytes stored;
    for (addr_t at = text_variable(0); stored.empty() || stored.back() != 0xFD; ++at)
      stored.push_back(guest::load<uint8_t>(rdram, at));
    EXPECT_EQ(stored, texts[static_cast<size_t>(item - 1)].codes) << names[item - 1];
  }

  // The record of every field and its icon, by the game's own names for them.
  const ItemRecord every = item_record(rdram, 5);
  EXPECT_EQ(every.icon(), 2);
  EXPECT_EQ(every.sort_key(), -7);
  EXPECT_EQ(every.targeting_flags(), static_cast<int32_t>(0x80123456));
  EXPECT_EQ(every.coin_value(), 250);
  EXPECT_EQ(every.description_msg(), 0x10005);
  EXPECT_EQ(every.battle_desc_msg(), 0x10006);
  EXPECT_EQ(every.type_flags(), 0x1106);
  EXPECT_EQ(every.move_id(), 0x9A);
  EXPECT_EQ(every.hp_value(), -3);
  EXPECT_EQ(guest::load<int8_t>(rdram, every.address() + kItemFpValue), 12);
  for (int32_t item = 1; item <= 5; ++item) {
    const guest::testing::ItemIcon& icon =
        table.icons[static_cast<size_t>(table.items[static_cast<size_t>(item)].icon)];
    EXPECT_EQ(item_icon(rdram, item_record(rdram, item).icon()).script(), icon.script) << item;
    EXPECT_EQ(item_icon(rdram, item_record(rdram, item).icon()).greyed_script(), icon.greyed_script) << item;
  }
}

TEST(ItemTableWriter, MalformedDescriptionsAreRefusedWithTheirReason) {
  const struct {
    const char* name;
    void (*change)(ItemTable&);
    const char* reason;
  } cases[] = {
      {"an icon the table lacks", [](ItemTable& t) { t.items[2].icon = 3; }, "item 2's icon 3"},
      {"a negative icon", [](ItemTable& t) { t.items[1].icon = -1; }, "item 1's icon -1"},
      {"more items than the table holds", [](ItemTable& t) { t.items.resize(366); }, "366 items"},
      {"more icons than fit", [](ItemTable& t) { t.icons.resize(1964); }, "1964 icons"},
  };
  for (const auto& c : cases) {
    ItemTable table = sample_table();
    c.change(table);
    CartridgeWriter writer(kImageSize);
    const Bytes before = writer.image();
    try {
      guest::testing::put_item_table(writer, table);
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(writer.image(), before) << c.name << ": nothing is written";
  }
  // The most the table holds is written.
  ItemTable full = sample_table();
  full.items.resize(365);
  full.icons.resize(1963);
  CartridgeWriter writer(kImageSize);
  EXPECT_NO_THROW(guest::testing::put_item_table(writer, full));
}

}  // namespace
}  // namespace item_table_writer_test
}  // namespace game::testing
