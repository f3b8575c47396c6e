#include "boot_core/utilities.h"

#include <gtest/gtest.h>

#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace {

using guest::addr_t;

constexpr addr_t kBuffer = 0x80130000;

class IntToStringTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    guest::write_string(rdram, kDigitCharacters, "0123456789ABCDEF");
    guest::store<uint8_t>(rdram, kDigitCharacters - 1, '?');  // below the table, for negative bases
  }
  std::string text(int32_t value, int32_t base) {
    EXPECT_EQ(int_to_string(rdram, value, kBuffer, base), kBuffer);
    return guest::read_string(rdram, kBuffer);
  }
};

TEST_F(IntToStringTest, DigitsComeFromTheTable) {
  EXPECT_EQ(text(0, 10), "0");
  EXPECT_EQ(text(-255, 16), "-FF");
  EXPECT_EQ(text(-2147483647 - 1, 10), "-2147483648");
  EXPECT_EQ(text(2147483647, 2), std::string(31, '1'));
  EXPECT_EQ(text(1234, 7), "3412");
  guest::store<uint8_t>(rdram, kDigitCharacters + 1, 'i');
  EXPECT_EQ(text(11, 10), "ii");
}

TEST_F(IntToStringTest, BasesBelowTwoBehaveAsTheGuestDoes) {
  EXPECT_EQ(text(3, 1), std::string(39, '0'));   // the value never shrinks: all 39 positions
  EXPECT_EQ(text(5, -1), std::string(39, '0'));  // the sign flips each step, the value never reaches 0
  EXPECT_EQ(text(5, -3), "?2");                  // a negative remainder indexes below the table
  const auto zero = platform::testing::run_in_child([&] { int_to_string(rdram, 7, kBuffer, 0); });
  EXPECT_EQ(zero.exit_code, 1);
  EXPECT_EQ(zero.out, "Encountered break at original vram 0x8006DEBC\n");
}

}  // namespace
}  // namespace game
