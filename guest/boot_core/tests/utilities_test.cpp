/*
 * Checks the small boot-core helpers against guest memory: number formatting, sign, clearing,
 * matrix copy, list push and the story stage. Each fixture starts from the guest test base, and
 * the tests place their inputs at fixed guest addresses, call a helper and read the memory back.
 * Number formatting reads its digits from a table that the fixture writes first, and the stage
 * needs a further section loaded before it is called.
 */
#include "boot_core/utilities.h"

#include <gtest/gtest.h>

#include "data/boot_core.h"
#include "game_data/game_save.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace utilities_test {
namespace {

using guest::addr_t;

constexpr addr_t kBuffer = 0x80130000;

class IntToStringTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    guest::write_string(rdram, data::kDigitCharacters, "0123456789ABCDEF");
    guest::store<uint8_t>(rdram, data::kDigitCharacters - 1, '?');  // below the table, for negative bases
  }
  // Converts into kBuffer, checks that the buffer's own address is returned, and reads the text
  // back. Each call overwrites the previous result.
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
  // Changing the table entry for digit 1 must change the output, so 11 in base 10 becomes "ii".
  guest::store<uint8_t>(rdram, data::kDigitCharacters + 1, 'i');
  EXPECT_EQ(text(11, 10), "ii");
}

TEST_F(IntToStringTest, BasesBelowTwoBehaveAsTheGuestDoes) {
  EXPECT_EQ(text(3, 1), std::string(39, '0'));   // the value never shrinks: all 39 positions
  EXPECT_EQ(text(5, -1), std::string(39, '0'));  // the sign flips each step, the value never reaches 0
  // 5 / -3 gives -1 remainder 2, written as '2'; -1 / -3 then gives 0 remainder -1, which reads
  // the '?' one byte below the table.
  EXPECT_EQ(text(5, -3), "?2");                  // a negative remainder indexes below the table
  // A zero base reaches a guest break that ends the process, so it runs in a child whose exit code
  // and output can be checked.
  const auto zero = platform::testing::run_in_child([&] { int_to_string(rdram, 7, kBuffer, 0); });
  EXPECT_EQ(zero.exit_code, 1);
  EXPECT_EQ(zero.out, "Encountered break at original vram 0x8006DEBC\n");
}

}  // namespace
}  // namespace utilities_test
}  // namespace game

namespace game {
namespace utilities_test {
namespace {

class SmallUtilitiesTest : public guest::testing::GuestTest {};

TEST_F(SmallUtilitiesTest, SignClearCopyAndPush) {
  for (const auto& [v, sign] : {std::pair{-2147483647 - 1, -1}, {-1, -1}, {0, 0}, {1, 1}, {2147483647, 1}})
    EXPECT_EQ(int_sign(rdram, v), sign) << v;

  for (addr_t i = 0; i < 8; ++i)
    guest::store<uint8_t>(rdram, kBuffer + i, 0xCC);
  // Counts of zero and below must write nothing, so the 0xCC filler survives.
  fill_zero(rdram, kBuffer + 1, 0);
  fill_zero(rdram, kBuffer + 1, -3);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer + 1), 0xCC);
  // Five bytes from offset 1 clears offsets 1 to 5; offsets 0, 6 and 7 guard both ends.
  fill_zero(rdram, kBuffer + 1, 5);
  const uint8_t expected[8] = {0xCC, 0, 0, 0, 0, 0, 0xCC, 0xCC};
  for (addr_t i = 0; i < 8; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer + i), expected[i]) << i;

  // The matrices are adjacent: 16 floats of 4 bytes fill exactly the 0x40 bytes between them.
  const FloatMatrix source(rdram, 0x80131000), destination(rdram, 0x80131040);
  for (int32_t i = 0; i < 16; ++i)
    source.entry(i) = 0.5f * static_cast<float>(i) - 3.0f;
  copy_matrix_f(rdram, source, destination);
  for (int32_t i = 0; i < 16; ++i)
    EXPECT_EQ(destination.entry(i), source.entry(i)) << i;

  data::pushed_list_head(rdram) = 0x80132000;
  // The old head goes into the new node's first word, and the node becomes the head.
  EXPECT_EQ(push_onto_linked_list(rdram, 0x80132100), 0);
  EXPECT_EQ(data::pushed_list_head(rdram), 0x80132100u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80132100), 0x80132000u);
}

// The stage reads the story progress through the script engine's resolver, as save
// byte 0 of the game save's working copy.
class StoryStageTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the script engine's resolver
  }
};

TEST_F(StoryStageTest, TheStageIsTheFirstThresholdTheProgressIsBelow) {
  const int8_t thresholds[] = {-77, -55, -15, 5, 37, 57, 87};
  // An int counter lets the loop end after 127, where an int8_t could never exceed the limit.
  for (int progress = -128; progress <= 127; ++progress) {
    game_save(rdram).save_bytes(0) = static_cast<int8_t>(progress);
    int32_t stage = 7;
    // Going downwards leaves the lowest matching index: progress 4 gives 3, 5 gives 4 because the
    // comparison is strict, and 87 or more keeps 7.
    for (int32_t i = 6; i >= 0; --i)
      stage = progress < thresholds[i] ? i : stage;
    EXPECT_EQ(story_progress_stage(rdram), stage) << progress;
  }
}

}  // namespace
}  // namespace utilities_test
}  // namespace game
