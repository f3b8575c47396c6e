// The UI windows' table-wide services: the reset clears every window's flags; a group
// selection shows the windows in use within the group's index range and hides the others.

#include <gtest/gtest.h>

#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_sprites.h"

namespace game {
namespace {

class WindowsTest : public guest::testing::GuestTest {};

TEST_F(WindowsTest, AGroupShowsItsRangeAndHidesTheOtherWindowsInUse) {
  window_groups(rdram, 2 * 3) = 10;
  window_groups(rdram, 2 * 3 + 1) = 12;
  for (int32_t i = 0; i < kUiWindows; ++i)
    ui_windows(rdram, i).flags() = i % 2 == 0 ? 0x21 : 0x00;  // even windows in use and hidden
  ui_windows(rdram, 11).flags() = 0x09;
  ui_windows(rdram, 13).flags() = 0x01;
  windows_select_group(rdram, 3);
  EXPECT_EQ(ui_windows(rdram, 10).flags(), 0x01);
  EXPECT_EQ(ui_windows(rdram, 11).flags(), 0x09);
  EXPECT_EQ(ui_windows(rdram, 12).flags(), 0x01);
  EXPECT_EQ(ui_windows(rdram, 13).flags(), 0x21);  // outside: hidden
  EXPECT_EQ(ui_windows(rdram, 9).flags(), 0x00);   // not in use: left alone
  EXPECT_EQ(ui_windows(rdram, 8).flags(), 0x21);
  EXPECT_EQ(ui_windows(rdram, 63).flags(), 0x00);

  windows_reset(rdram);
  for (int32_t i = 0; i < kUiWindows; ++i)
    EXPECT_EQ(ui_windows(rdram, i).flags(), 0) << i;
}

}  // namespace
}  // namespace game
