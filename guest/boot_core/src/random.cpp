/*
 * Draws pseudo-random numbers from one seed in guest memory. Each draw goes through
 * next_random_word, which advances the seed, so the order of calls decides what every caller gets.
 */
#include "boot_core/random.h"

#include "calls/boot_core.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "recomp/main_section.h"

namespace game {

uint32_t next_random_word(guest::Rdram rdram) {
  // Wraps modulo 2^32; a seed of 0 gives 1, then 0x5D588B66.
  const uint32_t seed = data::random_seed(rdram) * 0x5D588B65u + 1;
  data::random_seed(rdram) = seed;
  game_status(rdram).random_word() = seed;
  return seed;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029900, next_random_word)

float random_fraction(guest::Rdram rdram) {
  const uint32_t k = call::next_random_word(rdram) & 0x7FFF;
  // From 0 up to 32767/32768, never 1.
  return static_cast<float>(static_cast<double>(k) * 0x1p-15);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029934, random_fraction)

// n = 0xFFFFFFFF makes the bucket count 0; the guest's division then yields
// 0xFFFFFFFF as the bucket width, and so does this one.
uint32_t random_at_most(guest::Rdram rdram, uint32_t n) {
  // For n = 9 the width is 429496729; the six highest words would give 10 and are drawn again.
  uint32_t width = guest::divide(0xFFFFFFFFu, n + 1).quotient;
  if (width == 0)
    width = 1;
  uint32_t r;
  do {
    r = call::next_random_word(rdram) / width;
  } while (r > n);
  return r;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029994, random_at_most)

int32_t random_number(guest::Rdram rdram, int32_t n) {
  // Unsigned negation also handles the lowest int32_t.
  const uint32_t bound = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  switch (bound) {
    case 0:
      return 0;
    case 1:
      return call::random_at_most(rdram, 1000) > 500 ? 1 : 0;
    case 100:
      // 0 to 1009 divided by 10 gives each result from 0 to 100 ten source values.
      return static_cast<int32_t>(call::random_at_most(rdram, 1009) / 10);
    default:
      return static_cast<int32_t>(call::random_at_most(rdram, bound));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800299FC, random_number)

}  // namespace game
