// Adding and removing render hooks: their flags and stand-in functions, the ids with
// the battle bit, when a new hook is first drawn, removal, and the full table.

#include <gtest/gtest.h>

#include "boot_core/heap.h"
#include "data/entities_models.h"
#include "entities_models/render_hooks.h"
#include "entity_fixture.h"

namespace game::entity_testing {
namespace render_hook_adders_test {
namespace {

class RenderHookAddersTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    render_hook_list_init(rdram);
  }
  DrawHook hook(int32_t id) const {
    return DrawHook(rdram, guest::load<uint32_t>(rdram, data::draw_hook_table(rdram) + 4u * (id & 0xF)));
  }
};

TEST_F(RenderHookAddersTest, EachAdderFixesItsFlagsAndStandsInForMissingFunctions) {
  using Adder = int32_t (*)(guest::Rdram, guest::addr_t, guest::addr_t);
  const struct {
    Adder add;
    uint32_t flags;
  } adders[] = {{render_hook_add_world, 3}, {render_hook_add_front_ui, 7}, {render_hook_add_back_ui, 11}};
  int32_t expected_id = 0;
  for (const auto& a : adders) {
    const int32_t full = a.add(rdram, test_function(0), test_function(1));
    const int32_t bare = a.add(rdram, 0, 0);
    EXPECT_EQ(full, expected_id++);
    EXPECT_EQ(bare, expected_id++);
    EXPECT_EQ(hook(full).flags(), a.flags);
    EXPECT_EQ(hook(full).update(), test_function(0));
    EXPECT_EQ(hook(full).draw(), test_function(1));
    EXPECT_EQ(hook(bare).flags(), a.flags);
    EXPECT_EQ(hook(bare).update(), call::render_noop.address);
    EXPECT_EQ(hook(bare).draw(), call::render_noop.address);
  }
  // The adders reach the heap: the record is a 12-byte block of game memory.
  EXPECT_GE(HeapBlockHeader(rdram, hook(0).address() - HeapBlockHeader::kSize).size(), 12u);

  // In battle the battle table, and ids with 0x800.
  status.in_battle() = 1;
  render_hook_list_init(rdram);
  EXPECT_EQ(data::draw_hook_table(rdram), data::kBattleDrawHooks);
  EXPECT_EQ(render_hook_add_front_ui(rdram, 0, 0), 0x800);
  EXPECT_EQ(render_hook_add_world(rdram, 0, 0), 0x801);
  EXPECT_NE(guest::load<uint32_t>(rdram, data::kFieldDrawHooks + 4 * 5), 0u);
}

// A hook is first drawn after the update pass that follows its adding; a back-UI hook
// is drawn in the world pass and in the back-UI pass.
TEST_F(RenderHookAddersTest, ANewHookWaitsForTheNextUpdateAndBackHooksDrawInTwoPasses) {
  render_hook_add_back_ui(rdram, test_function(0), test_function(1));
  render_hook_add_world(rdram, 0, test_function(2));
  render_hooks_draw_world(rdram);
  render_hooks_draw_back_ui(rdram);
  render_hooks_draw_front_ui(rdram);
  EXPECT_TRUE(calls().empty());
  render_hooks_update_all(rdram);
  EXPECT_EQ(called_addresses(), (std::vector<addr_t>{test_function(0), call::render_noop.address}));
  calls().clear();
  render_hooks_draw_world(rdram);
  render_hooks_draw_world(rdram);  // a second camera's scene
  render_hooks_draw_back_ui(rdram);
  render_hooks_draw_front_ui(rdram);
  EXPECT_EQ(called_addresses(), (std::vector<addr_t>{test_function(1), test_function(2), test_function(1),
                                                     test_function(2), test_function(1)}));
}

TEST_F(RenderHookAddersTest, RemovalFreesTheRecordAndInBattleNeedsTheBattleBit) {
  const int32_t a = render_hook_add_world(rdram, 0, 0), b = render_hook_add_world(rdram, 0, 0);
  const addr_t record = hook(a).address();
  render_hook_remove(rdram, a | 0x800);  // outside battle the bit is ignored
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldDrawHooks), 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, record - HeapBlockHeader::kSize).in_use(), 0);
  render_hook_remove(rdram, a);   // already removed: nothing
  render_hook_remove(rdram, 20);  // no slot: nothing
  EXPECT_NE(guest::load<uint32_t>(rdram, data::kFieldDrawHooks + 4), 0u);
  EXPECT_EQ(render_hook_add_world(rdram, 0, 0), a);  // the slot is free again

  status.in_battle() = 1;
  render_hook_list_init(rdram);
  const int32_t c = render_hook_add_world(rdram, 0, 0);
  render_hook_remove(rdram, c & ~0x800);
  EXPECT_NE(guest::load<uint32_t>(rdram, data::kBattleDrawHooks), 0u);
  render_hook_remove(rdram, c);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kBattleDrawHooks), 0u);
  (void)b;
}

TEST_F(RenderHookAddersTest, WithoutATableNothingIsInstalledOrRemoved) {
  data::draw_hook_table(rdram) = 0;
  EXPECT_EQ(render_hook_add_world(rdram, 0, 0), -1);
  render_hook_remove(rdram, 0);
}

TEST_F(RenderHookAddersTest, TheSeventeenthHookStopsTheThreadNamingTheTable) {
  for (uint32_t i = 0; i < kDrawHookSlots; ++i)
    ASSERT_EQ(render_hook_add_world(rdram, 0, 0), static_cast<int32_t>(i));
  expect_stops_with(
      ctx, [&] { render_hook_add_front_ui(rdram, 0, 0); }, "render hook table");
}

}  // namespace
}  // namespace render_hook_adders_test
}  // namespace game::entity_testing
