// The frame loop's passes over the two game-mode slots, steered by each slot's flags.

#include "game_states/game_mode_passes.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_states/game_mode_slots.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace {

using guest::addr_t;

std::vector<addr_t>& calls() {
  static std::vector<addr_t> log;
  return log;
}
// The address is a template parameter because a plain function pointer carries no data: each
// instance logs its own address.
template <addr_t Address>
void routine(uint8_t*, recomp_context*) {
  calls().push_back(Address);
}

// Slot i's routines are at 0x80400000 + 0x100 i: step +0x08, draw +0x10, late +0x14.
constexpr addr_t routine_address(int slot, addr_t offset) { return 0x80400000 + 0x100 * slot + offset; }

class GameModePassesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    calls().clear();
    recomp::overlays::replace_function(routine_address(0, 0x08), routine<routine_address(0, 0x08)>);
    recomp::overlays::replace_function(routine_address(0, 0x10), routine<routine_address(0, 0x10)>);
    recomp::overlays::replace_function(routine_address(0, 0x14), routine<routine_address(0, 0x14)>);
    recomp::overlays::replace_function(routine_address(1, 0x08), routine<routine_address(1, 0x08)>);
    recomp::overlays::replace_function(routine_address(1, 0x10), routine<routine_address(1, 0x10)>);
    recomp::overlays::replace_function(routine_address(1, 0x14), routine<routine_address(1, 0x14)>);
    for (int i = 0; i < 2; ++i) {
      const GameModeSlot slot = game_mode_slots(rdram, i);
      slot.step() = routine_address(i, 0x08);
      slot.draw() = routine_address(i, 0x10);
      slot.ui_draw() = routine_address(i, 0x14);
    }
  }
  void flags(uint16_t first, uint16_t second) {
    game_mode_slots(rdram, 0).flags() = first;
    game_mode_slots(rdram, 1).flags() = second;
  }
};

TEST_F(GameModePassesTest, EachPassSkipsTheSlotsItsFlagsExclude) {
  // In the rows, 0x1 marks a slot in use, 0x4 keeps it out of step and draw, 0x8 out of step only,
  // 0x10 moves its draw to the late pass and 0x20 adds its late hook. For 0x0009 and 0x0011, slot
  // 0 only draws, while slot 1 steps and then draws late.
  struct Case {
    uint16_t first, second;
    std::vector<addr_t> step, draw, late;
  } cases[] = {
      {0x0003, 0x0000, {routine_address(0, 0x08)}, {routine_address(0, 0x10)}, {}},
      {0x0001, 0x0005, {routine_address(0, 0x08)}, {routine_address(0, 0x10)}, {}},
      {0x0009, 0x0011, {routine_address(1, 0x08)}, {routine_address(0, 0x10)}, {routine_address(1, 0x10)}},
      // Late hooks first, then the late draws; a slot in its first step is passed over.
      {0x0031,
       0x0021,
       {routine_address(0, 0x08), routine_address(1, 0x08)},
       {routine_address(1, 0x10)},
       {routine_address(0, 0x14), routine_address(1, 0x14), routine_address(0, 0x10)}},
      {0x0033, 0x0000, {routine_address(0, 0x08)}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    flags(c.first, c.second);
    calls().clear();
    game_mode_slots_draw_late(rdram);  // before the step clears 0x2
    const std::vector<addr_t> late = calls();
    calls().clear();
    // The step clears 0x2, so a slot that the late pass skipped can be drawn by the pass that
    // follows.
    game_mode_slots_step(rdram);
    EXPECT_EQ(calls(), c.step);
    EXPECT_EQ(game_mode_slots(rdram, 0).flags() & 0x2, c.step.empty() ? (c.first & 0x2) : 0);
    calls().clear();
    game_mode_slots_draw(rdram);
    EXPECT_EQ(calls(), c.draw);
    // The late list is compared only for rows whose first slot did not start with 0x2.
    if ((c.first & 0x2) == 0) {
      EXPECT_EQ(late, c.late);
    }
  }
  // Slot 0 still holds flags from the last row here, so the clear has something to remove.
  game_mode_slots_clear(rdram);
  EXPECT_EQ(game_mode_slots(rdram, 0).flags(), 0);
  EXPECT_EQ(game_mode_slots(rdram, 1).flags(), 0);
}

}  // namespace
}  // namespace game
