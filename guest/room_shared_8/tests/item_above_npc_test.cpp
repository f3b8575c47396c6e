// The item entity kept above an NPC: every copy registered at its address in its section
// with the size of its code, called through the lookup with its section resident, against
// an active NPC list and an item-entity table of the test's own; the item's place worked
// out by hand (the NPC's x and z, its y + 30).

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/item_above_npc.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace item_above_npc_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpcList = 0x80381000, kNpcs = 0x80382000,
                 kLoneNpc = 0x80383800, kItemTable = 0x80384000, kItems = 0x80384400;
constexpr addr_t kNpcStride = 0x400, kItemStride = 0x100;
constexpr int32_t kOwnerId = 12, kOtherId = 7;
constexpr float kUnmoved = -1.0f;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class KeepItemAboveNpcTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the item entities' code
  }
  // Slot 0 an NPC of id 7, slot 1 the owner (id 12); items 3 and 4 in the table.
  void lay_out() {
    data::active_npc_list(rdram) = kNpcList;
    const std::array<int32_t, 2> ids = {kOtherId, kOwnerId};
    for (size_t i = 0; i < ids.size(); ++i) {
      const NpcRecord npc = npc_in_slot(static_cast<int>(i));
      guest::store<uint32_t>(rdram, kNpcList + 4 * static_cast<addr_t>(i), npc.address());
      npc.flags() = kNpcInUse;
      npc.npc_id() = static_cast<int8_t>(ids[i]);
      npc.pos().set(10.5f + static_cast<float>(i), -3.25f, 40.0f - static_cast<float>(i));
    }
    data::current_item_entity_table(rdram) = kItemTable;
    for (int i = 3; i <= 4; ++i) {
      guest::store<uint32_t>(rdram, kItemTable + 4 * static_cast<addr_t>(i), item(i).address());
      item(i).flags() = 1;
      place(item(i), kUnmoved, kUnmoved, kUnmoved);
    }
    script.ownerNpcId() = kOwnerId;
  }
  static void place(ItemEntity e, float x, float y, float z) {
    e.position_x() = x;
    e.position_y() = y;
    e.position_z() = z;
  }
  NpcRecord npc_in_slot(int slot) const { return NpcRecord(rdram, kNpcs + kNpcStride * static_cast<addr_t>(slot)); }
  ItemEntity item(int i) const { return ItemEntity(rdram, kItems + kItemStride * static_cast<addr_t>(i)); }
  std::array<float, 3> at(int i) const { return {item(i).position_x(), item(i).position_y(), item(i).position_z()}; }
  int32_t call(const Row& row, const std::array<int32_t, 3>& args, bool initial) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(KeepItemAboveNpcTest, EachCopyKeepsTheItemAboveTheNpcItTookAtTheFirstCall) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t npc;      // argument 1
      addr_t followed;  // the record the item rides on
    };
    const Case cases[] = {
        {"the owner", -1, kNpcs + kNpcStride},
        {"an id", kOtherId, kNpcs},
        // Below -270,000,000 a record's address, used without a lookup.
        {"a record", static_cast<int32_t>(kLoneNpc), kLoneNpc},
    };
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kKeepItemAboveNpcCopies));
    for (const Row& row : kKeepItemAboveNpcCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&KeepItemAboveNpc>(row, sections, kKeepItemAboveNpcSize));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        lay_out();
        const NpcRecord followed(rdram, c.followed);
        followed.pos().set(-20.0f, 5.5f, 64.0f);
        script.localWords(0) = 1;  // keeps it running
        script.localWords(1) = 3;  // the item
        EXPECT_EQ(call(row, {c.npc, local(1), local(0)}, true), kScriptBlocked) << where;
        EXPECT_EQ(at(3), (std::array<float, 3>{-20.0f, 35.5f, 64.0f})) << where;
        EXPECT_EQ(script.scratch(0), c.followed) << where;
        EXPECT_EQ(script.scratch(1), 3u) << where;
        EXPECT_EQ(static_cast<int32_t>(script.scratch(2).get()), local(0)) << where;
        // The NPC and the item stay those of the first call; the NPC's new place is followed.
        script.localWords(1) = 4;
        script.ownerNpcId() = kOtherId;
        followed.pos().set(-21.0f, -100.25f, 63.0f);
        EXPECT_EQ(call(row, {kOtherId, local(1), local(0)}, false), kScriptBlocked) << where;
        EXPECT_EQ(at(3), (std::array<float, 3>{-21.0f, -70.25f, 63.0f})) << where;
        EXPECT_EQ(at(4), (std::array<float, 3>{kUnmoved, kUnmoved, kUnmoved})) << where;
        // The variable reads 0: done, the item left where it was.
        script.localWords(0) = 0;
        followed.pos().set(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(call(row, {c.npc, local(1), local(0)}, false), kScriptDoneGoOn) << where;
        EXPECT_EQ(at(3), (std::array<float, 3>{-21.0f, -70.25f, 63.0f})) << where;
      }
    }
  });
}

TEST_F(KeepItemAboveNpcTest, AVariableAlreadyZeroTakesTheNpcAndMovesNothing) {
  EXPECT_CHILD_OK([&] {
    const Row& row = kKeepItemAboveNpcCopies[0];
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kKeepItemAboveNpcCopies));
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    lay_out();
    script.localWords(0) = 0;
    EXPECT_EQ(call(row, {kOtherId, 4, local(0)}, true), kScriptDoneGoOn);
    EXPECT_EQ(script.scratch(0), kNpcs);
    EXPECT_EQ(script.scratch(1), 4u);
    EXPECT_EQ(at(4), (std::array<float, 3>{kUnmoved, kUnmoved, kUnmoved}));
  });
}

}  // namespace
}  // namespace item_above_npc_test
}  // namespace game
