// The player's nested input lock.

#include <gtest/gtest.h>

#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_movement/player_frame.h"

namespace game {
namespace input_lock_test {
namespace {

// Checks that the input lock is a count: begin and end return the new depth, and the locked flag
// stays set until the end that brings the count to 0.
class InputLockTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
  }
};

TEST_F(InputLockTest, TheLockLiftsWithTheLastEnd) {
  const PlayerRecord player = player_record(rdram);
  clear_player_record(rdram);
  // An unrelated bit, kept through the exact comparisons below to show that locking changes no
  // other flag.
  player.flags() = 0x10;
  EXPECT_EQ(player_begin_input_lock(rdram), 1);
  EXPECT_EQ(player_begin_input_lock(rdram), 2);
  EXPECT_EQ(player.flags(), 0x10 | PlayerRecord::kInputLocked);
  EXPECT_EQ(player_end_input_lock(rdram), 1);
  EXPECT_EQ(player.flags(), 0x10 | PlayerRecord::kInputLocked);
  EXPECT_EQ(player_end_input_lock(rdram), 0);
  EXPECT_EQ(player.flags(), 0x10u);
  // Through the lookup, as the game states call them.
  EXPECT_EQ(static_cast<int32_t>(run(0x800E0178)), 1);
  EXPECT_EQ(static_cast<int32_t>(run(0x800E01A4)), 0);
  EXPECT_EQ(player.input_lock_count(), 0);
}

}  // namespace
}  // namespace input_lock_test
}  // namespace game
