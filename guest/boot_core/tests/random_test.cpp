/*
 * Checks a linear congruential generator and the bounded draws built on it, first on worked words
 * and then against a separate model. Several tests step the generator backwards to find the seed
 * that yields a wanted word, then compare the result and the seed left behind, which shows how
 * many words were drawn. The long run starts the guest code and the model from one seed and keeps
 * them in lockstep, so one extra or missing draw shows at once.
 */
#include "boot_core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace random_test {
namespace {

constexpr uint32_t kMultiplier = 0x5D588B65;

// The seed whose next word is `word`.
uint32_t seed_before(uint32_t word) {
  // Newton's iteration for the inverse modulo 2^32. An odd number is its own inverse in the low 3
  // bits, and each step doubles the correct bits: 3, 6, 12, 24, 48. Four steps would cover 32
  // bits, and the fifth changes nothing.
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
  data::random_seed(rdram) = 0;
  // From seed 0 the first word is the increment alone, 1, and the second is the multiplier plus 1.
  for (const uint32_t expected : {0x00000001u, 0x5D588B66u, 0xE0AF613Fu, 0x2FA692DCu}) {
    EXPECT_EQ(next_random_word(rdram), expected);
    EXPECT_EQ(data::random_seed(rdram), expected);
    EXPECT_EQ(status.random_word(), expected);
  }
}

TEST_F(RandomTest, FractionsHave32768Steps) {
  struct Case {
    // Only the low 15 bits count: 0x12344000 leaves 0x4000, and 16384 / 32768 is 0.5, while
    // 0x00018000 leaves 0.
    uint32_t word;
    float fraction;
  } cases[] = {{0x00000000, 0.0f}, {0xFFFF7FFF, 32767.0f / 32768.0f}, {0x00018000, 0.0f}, {0x12344000, 0.5f}};
  for (const Case& c : cases) {
    data::random_seed(rdram) = seed_before(c.word);
    EXPECT_EQ(random_fraction(rdram), c.fraction) << std::hex << c.word;
  }
}

TEST_F(RandomTest, DrawsInTheLastPartialBucketAreRedrawn) {
  // n = 1000: bucket width 4290676; words from 0xFFFFFD94 up would give 1001.
  struct Case {
    uint32_t word;
    uint32_t result;
    // Words consumed. With 2, the result comes from the second word, so the table's result is not
    // compared.
    int draws;
  } cases[] = {{0xFFFFFD93, 1000, 1}, {0xFFFFFD94, 0, 2}, {0xFFFFFFFF, 0, 2}, {4290676 * 7, 7, 1}, {4290675, 0, 1}};
  for (const Case& c : cases) {
    const uint32_t seed = seed_before(c.word);
    data::random_seed(rdram) = seed;
    const uint32_t result = random_at_most(rdram, 1000);
    uint32_t replay = seed;
    // Replays the expected number of steps; a matching seed proves that no further word was drawn.
    for (int i = 0; i < c.draws; ++i)
      replay = replay * kMultiplier + 1;
    EXPECT_EQ(data::random_seed(rdram), replay) << std::hex << c.word;
    if (c.draws == 1)
      EXPECT_EQ(result, c.result) << std::hex << c.word;
    else
      EXPECT_EQ(result, replay / 4290676) << std::hex << c.word;
  }
}

TEST_F(RandomTest, TheFullRangeBoundDividesByZeroAsTheGuestDoes) {
  // n + 1 wraps to 0; the guest's division then gives a bucket width of 0xFFFFFFFF.
  for (const uint32_t word : {0u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    data::random_seed(rdram) = seed_before(word);
    // Dividing by 0xFFFFFFFF gives 1 for the word 0xFFFFFFFF itself and 0 for every smaller one.
    EXPECT_EQ(random_at_most(rdram, 0xFFFFFFFFu), word == 0xFFFFFFFFu ? 1u : 0u);
  }
}

TEST_F(RandomTest, TheGameEntryHandlesSignZeroCoinFlipsAndPercentages) {
  data::random_seed(rdram) = 1234;
  // A bound of 0 returns without drawing, so the seed must stay as it was.
  EXPECT_EQ(random_number(rdram, 0), 0);
  EXPECT_EQ(data::random_seed(rdram), 1234u);

  for (const uint32_t seed : {1u, 99u, 0xCAFEu, 0xDEADBEEFu}) {
    // The seed is put back before each call, so that the calls compared start from the same word.
    data::random_seed(rdram) = seed;
    const int32_t plus = random_number(rdram, 7);
    data::random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, -7), plus);
    data::random_seed(rdram) = seed;
    const uint32_t coin = random_at_most(rdram, 1000);
    data::random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, 1), coin > 500 ? 1 : 0);
    data::random_seed(rdram) = seed;
    EXPECT_EQ(random_number(rdram, -1), coin > 500 ? 1 : 0);
    data::random_seed(rdram) = seed;
    const uint32_t percent = random_at_most(rdram, 1009);
    data::random_seed(rdram) = seed;
    // The 1010 values from 0 to 1009 fall in tens onto 0 to 100: 0 to 9 give 0, and 1000 to 1009
    // give 100.
    EXPECT_EQ(random_number(rdram, 100), static_cast<int32_t>(percent / 10));
  }
  data::random_seed(rdram) = 5;
  for (int i = 0; i < 2000; ++i) {
    const int32_t p = random_number(rdram, 100), c = random_number(rdram, 1);
    ASSERT_TRUE(p >= 0 && p <= 100 && (c == 0 || c == 1));
  }
}

// The game's entry, built apart from the guest code, on a seed of the test's own.
struct RandomModel {
  uint32_t seed;
  uint32_t word() { return seed = seed * kMultiplier + 1; }
  uint32_t at_most(uint32_t n) {
    uint32_t width = 0xFFFFFFFFu / (n + 1);  // n stays below 0xFFFFFFFF here
    if (width == 0)
      width = 1;
    for (;;) {
      const uint32_t r = word() / width;
      if (r <= n)
        return r;
    }
  }
  int32_t number(int32_t n) {
    // Negating as unsigned keeps the lowest int32_t defined: its magnitude 0x80000000 does not fit
    // in an int32_t.
    const uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (m == 0)
      return 0;
    // A flip wins on 501 to 1000, which is 500 of the 1001 values, so it is not quite even.
    if (m == 1)
      return at_most(1000) > 500 ? 1 : 0;
    if (m == 100)
      return static_cast<int32_t>(at_most(1009) / 10);
    return static_cast<int32_t>(at_most(m));
  }
};

// Long runs of draws with random bounds, small and large, against the model: results,
// seeds and the status record's copy agree draw by draw.
TEST_F(RandomTest, RandomDrawsMatchTheModel) {
  // The fixed seed makes each run repeat the same draws.
  std::mt19937 random(122);
  RandomModel model{static_cast<uint32_t>(random())};
  data::random_seed(rdram) = model.seed;
  for (int i = 0; i < 20000; ++i) {
    int32_t n;
    switch (random() % 6) {
      case 0:
      case 1:
        n = random() % 2 ? 1 : -1;  // coin flips, often enough to land on the 500 boundary
        break;
      case 2:
        n = std::array{0, 2, 100, -100}[random() % 4];
        break;
      case 3:
        n = -static_cast<int32_t>(random() % 50);
        break;
      case 4:
        n = static_cast<int32_t>(random() % 2000);
        break;
      default:
        n = static_cast<int32_t>(random() & 0x7FFFFFFF);
        break;
    }
    const int32_t expected = model.number(n);
    ASSERT_EQ(random_number(rdram, n), expected) << "draw " << i << " of " << n;
    ASSERT_EQ(data::random_seed(rdram), model.seed) << "draw " << i;
    // A zero bound draws nothing, so before the first real draw the record need not hold the seed
    // yet.
    if (n != 0) {
      ASSERT_EQ(status.random_word(), model.seed) << "draw " << i;
    }
  }
  for (int i = 0; i < 1000; ++i) {
    // The model carries on from the seed both sides share after the loop. Fifteen bits fit a float
    // exactly, so exact equality holds.
    const auto expected = static_cast<float>(static_cast<double>(model.word() & 0x7FFF) * (1.0 / 32768.0));
    ASSERT_EQ(random_fraction(rdram), expected) << i;
  }
}

}  // namespace
}  // namespace random_test
}  // namespace game
