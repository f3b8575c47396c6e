#pragma once

// A stand-in for the game's random numbers that answers from a queue the test fills (0 once
// it is empty) and records what it was asked.

#include <deque>

#include "battle_actor_fixture.h"
#include "calls/boot_core.h"

namespace game::battle_testing {

inline std::deque<int32_t>& random_answers() {
  static std::deque<int32_t> answers;
  return answers;
}

inline void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  int32_t answer = 0;
  if (!random_answers().empty()) {
    answer = random_answers().front();
    random_answers().pop_front();
  }
  ctx->r2 = answer;
}

}  // namespace game::battle_testing
