#include "boot_core/random.h"

#include <gtest/gtest.h>

#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace {

constexpr uint32_t kMultiplier = 0x5D588B65;

// The seed whose next word is `word`.
uint32_t seed_before(uint32_t word) {
  uint32_t inverse = kMultiplier;
  for (int i = 0; i < 5; ++i)
    inverse *= 2 - kMultiplier * inverse;
  return (word - 1) * inverse;
}

class RandomTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(RandomTest, WordsFollowTheSeedAndAreCopiedToTheStatusRecord) {
  random_seed(rdram) = 0;
  for (const uint32_t expected : {0x00000001u, 0x5D588B66u, 0xE0AF613Fu, 0x2FA692DCu}) {
    EXPECT_EQ(next_random_word(rdram), expected);
    EXPECT_EQ(random_seed(rdram), expected);
    EXPECT_EQ(status.random_word(), expected);
  }
  EXPECT_EQ(seed_before(0x2FA692DC), 0xE0AF613Fu);
}

TEST_F(RandomTest, FractionsHave32768Steps) {
  struct Case {
    uint32_t word;
    float fraction;
  } cases[] = {{0x00000000, 0.0f}, {0xFFFF7FFF, 32767.0f / 32768.0f}, {0x00018000, 0.0f}, {0x12344000, 0.5f}};
  for (const Case& c : cases) {
    random_seed(rdram) = seed_before(c.word);
    EXPECT_EQ(random_fraction(rdram), c.fraction) << std::hex << c.word;
  }
}

TEST_F(RandomTest, DrawsInTheLastPartialBucketAreRedrawn) {
  // n = 1000: bucket width 4290676; words from 0xFFFFFD94 up would give 1001.
  struct Case {
    uint32_t word;
    uint32_t result;
    int draws;
  } cases[] = {{0xFFFFFD93, 1000, 1}, {0xFFFFFD94, 0, 2}, {0xFFFFFFFF, 0, 2}, {4290676 * 7, 7, 1}, {4290675, 0, 1}};
  for (const Case& c : cases) {
    const uint32_t seed = seed_before(c.word);
    random_seed(rdram) = seed;
    const uint32_t result = random_at_most(rdram, 1000);
    uint32_t replay = seed;
    for (int i = 0; i < c.draws; ++i)
      replay = replay * kMultiplier + 1;
    EXPECT_EQ(random_seed(rdram), replay) << std::hex << c.word;
    if (c.draws == 1)
      EXPECT_EQ(result, c.result) << std::hex << c.word;
    else
      EXPECT_EQ(result, replay / 4290676) << std::hex << c.word;
  }
}

TEST_F(RandomTest, TheFullRangeBoundDividesByZeroAsTheGuestDoes) {
  // n + 1 wraps to 0; the guest's division then gives a bucket width of 0xFFFFFFFF.
  for (const uint32_t word : {0u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    random_seed(rdram) = seed_before(word);
    EXPECT_EQ(random_at_most(rdram, 0xFFFFFFFFu), word == 0xFFFFFFFFu ? 1u : 0u);
  }
}

TEST_F(RandomTest, TheGameEntryHandlesSignZeroCoinFlipsAndPercentages) {
  random_seed(rdram) = 1234;
  EXPECT_EQ(random_number(rdram, 0), 0);
  EXPECT_EQ(random_seed(rdram), 1234u);

  for (const uint32_t seed : {1u, 99u, 0xCAFEu, 0xDEADBEEFu}) {
    random_seed(rdram) = seed;
    const int32_t plus = random_number(rdram, 7);
    random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, -7), plus);
    random_seed(rdram) = seed;
    const uint32_t coin = random_at_most(rdram, 1000);
    random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, 1), coin > 500 ? 1 : 0);
    random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, -1), coin > 500 ? 1 : 0);
    random_seed(rdram) = seed;
    const uint32_t percent = random_at_most(rdram, 1009);
    random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, 100), static_cast<int32_t>(percent / 10));
  }
  random_seed(rdram) = 5;
  for (int i = 0; i < 2000; ++i) {
    const int32_t p = random_number(rdram, 100), c = random_number(rdram, 1);
    ASSERT_TRUE(p >= 0 && p <= 100 && (c == 0 || c == 1));
  }
}

}  // namespace
}  // namespace game
