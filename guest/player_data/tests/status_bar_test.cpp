// The status bar's pin: unpinning clears the pinned byte and nothing beside it.

#include "player_data/status_bar.h"

#include <gtest/gtest.h>

#include "guest/testing/guest_test.h"

namespace game {
namespace {

class StatusBarTest : public guest::testing::GuestTest {};

TEST_F(StatusBarTest, UnpinningClearsOnlyThePinnedByte) {
  const StatusBarRecord bar = status_bar(rdram);
  guest::store<uint32_t>(rdram, bar.address() + 0x44, 0x01FF0102);
  status_bar_unpin(rdram);
  EXPECT_EQ(guest::load<uint32_t>(rdram, bar.address() + 0x44), 0x00FF0102u);
}

}  // namespace
}  // namespace game
