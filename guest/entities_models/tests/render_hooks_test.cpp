// The render-hook passes: which hooks each pass updates or draws, by their flags.

#include "entities_models/render_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/game_status.h"
#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace {

using guest::addr_t;

constexpr addr_t kTable = 0x80300000, kHooks = 0x80310000;

std::vector<addr_t>& calls() {
  static std::vector<addr_t> log;
  return log;
}
template <addr_t Address>
void routine(uint8_t*, recomp_context*) {
  calls().push_back(Address);
}
// Hook i updates at 0x80400000 + 0x10 i and draws at 0x80400008 + 0x10 i.
template <size_t... I>
void install(std::index_sequence<I...>) {
  ((recomp::overlays::replace_function(0x80400000 + 0x10 * I, routine<0x80400000 + 0x10 * I>),
    recomp::overlays::replace_function(0x80400008 + 0x10 * I, routine<0x80400008 + 0x10 * I>)),
   ...);
}
constexpr addr_t update_of(int i) { return 0x80400000 + 0x10 * static_cast<addr_t>(i); }
constexpr addr_t draw_of(int i) { return 0x80400008 + 0x10 * static_cast<addr_t>(i); }

class RenderHooksTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    install(std::make_index_sequence<5>{});
    calls().clear();
    draw_hook_table(rdram) = kTable;
    for (addr_t i = 0; i < kDrawHookSlots; ++i)
      guest::store<uint32_t>(rdram, kTable + 4 * i, 0);
    // Slots 0, 2, 5, 9 and 15 hold hooks: plain, front, back, front and back, skipped.
    const uint32_t flags[] = {0x1, kDrawHookFront, kDrawHookBack, kDrawHookFront | kDrawHookBack,
                              kDrawHookSkip | kDrawHookBack};
    const int slots[] = {0, 2, 5, 9, 15};
    for (int h = 0; h < 5; ++h) {
      const DrawHook hook(rdram, kHooks + 0x10 * static_cast<addr_t>(h));
      hook.flags() = flags[h];
      hook.update() = update_of(h);
      hook.draw() = draw_of(h);
      guest::store<uint32_t>(rdram, kTable + 4 * static_cast<addr_t>(slots[h]), hook.address());
    }
  }
};

TEST_F(RenderHooksTest, EachPassDrawsTheHooksOfItsLayerInSlotOrder) {
  render_hooks_draw_world(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(0), draw_of(2)}));
  calls().clear();
  render_hooks_draw_front(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(1), draw_of(3)}));
  calls().clear();
  render_hooks_draw_back_ui(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(2), draw_of(3)}));

  // The update clears every hook's skip bit, so the skipped hook draws again.
  calls().clear();
  render_hooks_update(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{update_of(0), update_of(1), update_of(2), update_of(3), update_of(4)}));
  calls().clear();
  render_hooks_draw_back_ui(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(2), draw_of(3), draw_of(4)}));
}

// The mode's table is selected by the context byte; the init also empties it, the selection
// keeps what the table holds.
TEST_F(RenderHooksTest, TheModeSelectsItsTableAndTheInitEmptiesIt) {
  const GameStatusRecord status = test_data::install_game_status(rdram);
  for (const addr_t table : {kFieldDrawHooks, kBattleDrawHooks})
    for (addr_t i = 0; i < kDrawHookSlots; ++i)
      guest::store<uint32_t>(rdram, table + 4 * i, 0x80500000 + i);
  status.in_battle() = 1;
  render_hook_list_select(rdram);
  EXPECT_EQ(draw_hook_table(rdram), kBattleDrawHooks);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleDrawHooks + 4 * 15), 0x8050000Fu);
  status.in_battle() = 0;
  render_hook_list_init(rdram);
  EXPECT_EQ(draw_hook_table(rdram), kFieldDrawHooks);
  for (addr_t i = 0; i < kDrawHookSlots; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, kFieldDrawHooks + 4 * i), 0u) << i;
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleDrawHooks), 0x80500000u);
}

}  // namespace
}  // namespace game
