// The render-hook passes: which hooks each pass updates or draws, by their flags.

#include "entities_models/render_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/entities_models.h"
#include "game_data/game_status.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace render_hooks_test {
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
    data::draw_hook_table(rdram) = kTable;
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
  render_hooks_draw_front_ui(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(1), draw_of(3)}));
  calls().clear();
  render_hooks_draw_back_ui(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(2), draw_of(3)}));

  // The update clears every hook's skip bit, so the skipped hook draws again.
  calls().clear();
  render_hooks_update_all(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{update_of(0), update_of(1), update_of(2), update_of(3), update_of(4)}));
  calls().clear();
  render_hooks_draw_back_ui(rdram);
  EXPECT_EQ(calls(), (std::vector<addr_t>{draw_of(2), draw_of(3), draw_of(4)}));
}

// The mode's table is selected by the context byte; the init also empties it, the selection
// keeps what the table holds.
TEST_F(RenderHooksTest, TheModeSelectsItsTableAndTheInitEmptiesIt) {
  const GameStatusRecord status = test_data::install_game_status(rdram);
  for (const addr_t table : {data::kFieldDrawHooks, data::kBattleDrawHooks})
    for (addr_t i = 0; i < kDrawHookSlots; ++i)
      guest::store<uint32_t>(rdram, table + 4 * i, 0x80500000 + i);
  status.in_battle() = 1;
  render_hook_list_select(rdram);
  EXPECT_EQ(data::draw_hook_table(rdram), data::kBattleDrawHooks);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kBattleDrawHooks + 4 * 15), 0x8050000Fu);
  status.in_battle() = 0;
  render_hook_list_init(rdram);
  EXPECT_EQ(data::draw_hook_table(rdram), data::kFieldDrawHooks);
  for (addr_t i = 0; i < kDrawHookSlots; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldDrawHooks + 4 * i), 0u) << i;
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kBattleDrawHooks), 0x80500000u);
}

// What each routine is handed: the update its hook's record, the draw its flags word.
std::vector<std::pair<addr_t, uint32_t>>& arguments() {
  static std::vector<std::pair<addr_t, uint32_t>> log;
  return log;
}
template <addr_t Address>
void argument_routine(uint8_t*, recomp_context* ctx) {
  arguments().push_back({Address, static_cast<uint32_t>(ctx->r4)});
}

TEST_F(RenderHooksTest, UpdatesTakeTheirRecordDrawsTheFlagsAndNewHooksWaitForAnUpdate) {
  recomp::overlays::replace_function(update_of(0), argument_routine<update_of(0)>);
  recomp::overlays::replace_function(draw_of(0), argument_routine<draw_of(0)>);
  recomp::overlays::replace_function(draw_of(2), argument_routine<draw_of(2)>);
  const DrawHook plain(rdram, guest::load<uint32_t>(rdram, kTable));
  plain.flags() = 0x3;  // new: not drawn before its first update
  const DrawHook back(rdram, guest::load<uint32_t>(rdram, kTable + 4 * 5));
  back.flags() = 0xB;
  arguments().clear();
  render_hooks_draw_world(rdram);
  EXPECT_TRUE(arguments().empty());
  render_hooks_update_all(rdram);
  EXPECT_EQ(arguments(), (std::vector<std::pair<addr_t, uint32_t>>{{update_of(0), plain.address()}}));
  EXPECT_EQ(plain.flags(), 0x1u);
  EXPECT_EQ(back.flags(), 0x9u);
  arguments().clear();
  render_hooks_draw_world(rdram);  // the back hook draws in the world pass too
  EXPECT_EQ(arguments(), (std::vector<std::pair<addr_t, uint32_t>>{{draw_of(0), 0x1}, {draw_of(2), 0x9}}));
  install(std::make_index_sequence<5>{});
}

// The lookup masks the battle bit; ids of both tables reach the current one.
TEST_F(RenderHooksTest, TheLookupTakesTheSlotOfTheCurrentList) {
  EXPECT_EQ(render_hook_lookup(rdram, 5).address(), guest::load<uint32_t>(rdram, kTable + 4 * 5));
  EXPECT_EQ(render_hook_lookup(rdram, 0x805).address(), guest::load<uint32_t>(rdram, kTable + 4 * 5));
  EXPECT_EQ(render_hook_lookup(rdram, 0x80F).address(), guest::load<uint32_t>(rdram, kTable + 4 * 15));
  EXPECT_TRUE(render_hook_lookup(rdram, 1).is_null());
  render_noop(rdram);
}

}  // namespace
}  // namespace render_hooks_test
}  // namespace game
