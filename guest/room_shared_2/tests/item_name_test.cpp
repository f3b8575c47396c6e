// The item name reader: every copy registered at its address in its section and
// reached through the lookup with its section resident, against the game's rule
// (the variable := the first word of record N AND 0xFFF0FFFF).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_data/abilities.h"
#include "room_shared_2/item_name.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace item_name_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
const int32_t kLocal2 = ScriptArgWord::variable(VarSpace::LocalWords, 2).word;

// The name word of item `index` as the test writes the table: one of its own per record.
int32_t name_of(uint32_t index) { return static_cast<int32_t>(0x00A10000u + index * 3u); }

class ItemName : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (uint32_t index = 0; index < 0x120; ++index)
      guest::store<int32_t>(rdram, data::kItemTable + kItemRecordSize * index, name_of(index));
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t read(addr_t address, int32_t word, int32_t local2, bool initial = true) {
    guest::store<int32_t>(rdram, kArgs, word);
    script().argPointer() = kArgs;
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = 0x700 + i;
    script().localWords(2) = local2;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

// Each copy: the family's one body with its own row; through the lookup with its
// section resident it names the item in the variable.
TEST_F(ItemName, EveryCopyIsTheBodyAtItsAddressInItsSection) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kGetBaseRecordWordCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    uint32_t item = 1;
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetBaseRecordWord>(row, addresses));
      EXPECT_EQ(read(row.address, kLocal2, static_cast<int32_t>(item)), kScriptDoneGoOn) << where;
      EXPECT_EQ(script().localWords(2).get(), name_of(item)) << where;
      EXPECT_EQ(script().argPointer().get(), kArgs) << where;
      ++item;
    }
  });
}

// The edge cases of the rule, and the ids that name no record.
TEST_F(ItemName, BitsSixteenToNineteenAreIgnoredAndALiteralChangesNothing) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kGetBaseRecordWordCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    guest::testing::make_section_resident(437, addresses.at(437));
    const auto copy = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.section == 437; });
    ASSERT_NE(copy, rows.end());
    struct Case {
      const char* what;
      int32_t word, local2;
      bool initial;
      int32_t after;  // local word 2 afterwards
    };
    const Case cases[] = {
        {"item 5", kLocal2, 5, true, name_of(5)},
        {"item 5 with bits 0x30000", kLocal2, 0x00030005, true, name_of(5)},
        {"item 5 with bits 0xF0000", kLocal2, 0x000F0005, false, name_of(5)},
        {"item 0x11F", kLocal2, 0x11F, true, name_of(0x11F)},
        {"a literal", 5, 99, true, 99},
        {"a negative id names no record", kLocal2, -1, true, -1},
        {"an index past 0xFFFF names no record", kLocal2, 0x00100005, true, 0x00100005},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(read(copy->address, c.word, c.local2, c.initial), kScriptDoneGoOn) << c.what;
      EXPECT_EQ(script().localWords(2).get(), c.after) << c.what;
      for (int i : {0, 1, 3, 15})
        EXPECT_EQ(script().localWords(i).get(), 0x700 + i) << c.what;
    }
  });
}

}  // namespace
}  // namespace item_name_test
}  // namespace game
