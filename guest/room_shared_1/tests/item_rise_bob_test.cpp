// The rise and bob of an item entity: every copy registered at its address in its
// section and reached through the lookup with its section resident, against the game's
// path by call number.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>

#include "boot_core/trigonometry.h"
#include "boot_core_testing/game_data.h"
#include "game_data/item_entities.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_1/item_rise_bob.h"
#include "script_interpreter/native.h"

namespace game {
namespace item_rise_bob_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80300000, kTable = 0x80330000, kItem = 0x80331000;
constexpr int32_t kSlot = 12;

// The height written on call n of a command that runs undisturbed (the initial call is
// call 1): 31 calls of rise, base + (1 - cos((n - 1) × 1.570796 / 30)) × 20, then the bob,
// base + 17 + 3 × cos(9 × j degrees modulo 360) on call 32 + j.
float path(guest::Rdram rdram, float base, int n) {
  if (n <= 31) {
    const float angle = static_cast<float>(n - 1) * std::bit_cast<float>(0x3FC90FD8u) / 30.0f;
    return (1.0f - cosine_radians(rdram, angle)) * 20.0f + base;
  }
  const int degrees = (9 * (n - 32)) % 360;
  return (base + 17.0f) + cosine_degrees(rdram, static_cast<float>(degrees)) * 3.0f;
}

class ItemRiseBob : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    data::current_item_entity_table(rdram) = kTable;
    for (int32_t i = 0; i < kItemEntitySlots; ++i)
      guest::store<uint32_t>(rdram, kTable + 4 * i, 0);
    guest::store<uint32_t>(rdram, kTable + 4 * kSlot, kItem);
    item().position_x() = 3.0f;
    item().position_y() = 50.0f;
    item().position_z() = -4.0f;
    for (addr_t a = 0; a < ScriptInstance::kSize; a += 4)
      guest::store<uint32_t>(rdram, kScript + a, 0xDEADBEEF);
    script().localWords(0) = kSlot;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  ItemEntity item() { return ItemEntity(rdram, kItem); }
  int32_t call(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, int32_t)>(rdram, address, script(), initial ? 1 : 0);
  }
  void expect_only_height_moved(const std::string& where) {
    EXPECT_EQ(item().position_x().get(), 3.0f) << where;
    EXPECT_EQ(item().position_z().get(), -4.0f) << where;
    EXPECT_EQ(script().localWords(1).get(), static_cast<int32_t>(0xDEADBEEF)) << where;
    EXPECT_EQ(script().scratch(0).get(), 0xDEADBEEFu) << where;
  }
};

// Each copy: the family's one body with its own row as its word; through the lookup
// with its section resident it starts the rise at the item's height.
TEST_F(ItemRiseBob, EveryCopyIsTheBodyAtItsAddressInItsSection) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kRaiseAndBobItemEntityCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    size_t checked = 0;
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&RaiseAndBobItemEntity>(row, addresses, kRaiseAndBobItemEntitySize));
      const float base = 10.0f * static_cast<float>(checked);
      item().position_y() = base;
      for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(call(row.address, n == 1), kScriptBlocked) << where;
        EXPECT_EQ(item().position_y().get(), path(rdram, base, n)) << where << " call " << n;
      }
      expect_only_height_moved(where);
      ++checked;
    }
    EXPECT_EQ(checked, 32u);
  });
}

// A command run undisturbed for three bob periods follows the path call by call: the
// rise ends on its 31st call, the bob angle never holds 360, and the state words are
// the phase, the base and the counter the game keeps there.
TEST_F(ItemRiseBob, TheCommandRisesThirtyOneCallsAndThenBobsEveryFortyCalls) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kRaiseAndBobItemEntityCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    guest::testing::make_section_resident(rows.front().section, addresses.at(rows.front().section));
    const addr_t copy = rows.front().address;
    for (int n = 1; n <= 31 + 120; ++n) {
      ASSERT_EQ(call(copy, n == 1), kScriptBlocked);
      ASSERT_EQ(item().position_y().get(), path(rdram, 50.0f, n)) << "call " << n;
      EXPECT_EQ(std::bit_cast<float>(script().scratch(2).get()), 50.0f);
      EXPECT_EQ(script().scratch(1).get(), n < 31 ? 0u : 1u) << "call " << n;
      EXPECT_EQ(script().scratch(3).get(), n < 31 ? static_cast<uint32_t>(n) : 9u * ((n - 31) % 40)) << "call " << n;
    }
    expect_only_height_moved("after the run");
    EXPECT_NEAR(path(rdram, 50.0f, 31), 70.0f, 1e-3);
    EXPECT_NEAR(path(rdram, 50.0f, 52), 64.0f, 1e-3);

    // A new command after the rise takes the raised height as its base, and any
    // nonzero isInitialCall starts it.
    const float raised = item().position_y();
    ASSERT_EQ(guest::call_pointer<int32_t(ScriptInstance, int32_t)>(rdram, copy, script(), 5), kScriptBlocked);
    EXPECT_EQ(std::bit_cast<float>(script().scratch(2).get()), raised);
    EXPECT_EQ(item().position_y().get(), path(rdram, raised, 1));
    call(copy, false);
    EXPECT_EQ(item().position_y().get(), path(rdram, raised, 2));
  });
}

// A phase other than 0 or 1 moves nothing; an empty slot or an index past the table
// writes nothing, and the command still blocks.
TEST_F(ItemRiseBob, NothingMovesWithoutAPhaseOrAnItem) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kRaiseAndBobItemEntityCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    guest::testing::make_section_resident(rows.back().section, addresses.at(rows.back().section));
    const addr_t copy = rows.back().address;
    call(copy, true);
    script().scratch(1) = 7;
    item().position_y() = 1.5f;
    EXPECT_EQ(call(copy, false), kScriptBlocked);
    EXPECT_EQ(item().position_y().get(), 1.5f);
    EXPECT_EQ(script().scratch(3).get(), 1u);
    for (const int32_t slot : {kSlot + 1, kItemEntitySlots, -1}) {
      script().localWords(0) = slot;
      script().scratch(1) = 0xDEADBEEF;
      EXPECT_EQ(call(copy, true), kScriptBlocked) << slot;
      EXPECT_EQ(item().position_y().get(), 1.5f) << slot;
      EXPECT_EQ(script().scratch(1).get(), 0xDEADBEEFu) << slot;
    }
  });
}

}  // namespace
}  // namespace item_rise_bob_test
}  // namespace game
