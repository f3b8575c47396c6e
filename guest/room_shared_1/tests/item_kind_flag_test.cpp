// The item kind-flag test: every copy registered at its address in its section and
// reached through the lookup with its section resident, against the game's rule
// (local word 0 = bit 0x40 of the item's kind flags).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_data/abilities.h"
#include "room_shared_1/item_kind_flag.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace item_kind_flag_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80300000, kArgs = 0x80300400;

class ItemKindFlag : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  void set_kind_flags(int32_t item, uint16_t flags) {
    guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags,
                           flags);
  }
  // Calls the copy at `address` through the lookup with one argument word; local word
  // 0 holds a value of its own before.
  int32_t test(addr_t address, int32_t word, bool initial = true, int32_t local0 = 0x5EED) {
    guest::store<int32_t>(rdram, kArgs, word);
    script().argPointer() = kArgs;
    script().localWords(0) = local0;
    script().localWords(1) = 0x1234;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

// Each copy: the family's one body with its own row as its word, and through the lookup
// with its section resident it answers as the rule does, bit 0x40 set and clear.
TEST_F(ItemKindFlag, EveryCopyIsTheBodyAtItsAddressInItsSection) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kTestItemKindFlag40Copies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    size_t checked = 0;
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&TestItemKindFlag40>(row, addresses, kTestItemKindFlag40Size));
      const int32_t item = 0x80 + static_cast<int32_t>(checked);
      for (const uint16_t flags : {uint16_t{0x0048}, uint16_t{0xFFBF}}) {
        set_kind_flags(item, flags);
        EXPECT_EQ(test(row.address, item), kScriptDoneGoOn) << where;
        EXPECT_EQ(script().localWords(0).get(), (flags & 0x40) != 0 ? 1 : 0) << where << " flags " << flags;
        EXPECT_EQ(script().localWords(1).get(), 0x1234) << where;
      }
      ++checked;
    }
    EXPECT_EQ(checked, 32u);
  });
}

// The edge cases of the rule, on the copy of section 315.
TEST_F(ItemKindFlag, OnlyBit40AnswersAndTheArgumentIsResolvedFirst) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kTestItemKindFlag40Copies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    ASSERT_EQ(rows.front().section, 315u);
    guest::testing::make_section_resident(315, addresses.at(315));
    const addr_t copy = rows.front().address;
    const ScriptArgWord local0 = ScriptArgWord::variable(VarSpace::LocalWords, 0);
    struct Case {
      const char* what;
      int32_t item;  // the item whose kind flags are set
      uint16_t flags;
      int32_t word;    // the argument word
      int32_t local0;  // local word 0 before
      bool initial;
      int32_t answer;
    };
    const Case cases[] = {
        {"0x40 alone", 0x10, 0x0040, 0x10, 7, true, 1},
        {"0x48", 0x11, 0x0048, 0x11, 7, true, 1},
        {"0x08 without 0x40", 0x12, 0x0008, 0x12, 7, true, 0},
        {"every bit but 0x40", 0x13, 0xFFBF, 0x13, 1, true, 0},
        {"not the first call", 0x14, 0x0040, 0x14, 0, false, 1},
        {"the id in local word 0", 0x15, 0x0040, local0.word, 0x15, true, 1},
        {"the id in local word 0, bit clear", 0x16, 0x0008, local0.word, 0x16, true, 0},
        {"a negative id names no record", 0x17, 0xFFFF, -1, 7, true, 0},
        {"an id past 0xFFFF names no record", 0x18, 0xFFFF, 0x10000, 7, true, 0},
    };
    for (const Case& c : cases) {
      set_kind_flags(c.item, c.flags);
      EXPECT_EQ(test(copy, c.word, c.initial, c.local0), kScriptDoneGoOn) << c.what;
      EXPECT_EQ(script().localWords(0).get(), c.answer) << c.what;
    }
  });
}

}  // namespace
}  // namespace item_kind_flag_test
}  // namespace game
