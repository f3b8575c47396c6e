// The scripted random integer of the effect tests, in a test section of its own.

#include "effect_fixture.h"

#include "guest/section.h"

namespace game::testing {

namespace {

GUEST_TEST_SECTION(kRandSection, kScriptedRandSection, 0x03F90000, kScriptedRand, 0x100);

int32_t scripted_rand(guest::Rdram, int32_t n) {
  const int32_t v = scripted_answer(n, rand_asked().size());
  rand_asked().push_back(n);
  return v;
}
GUEST_FUNCTION(kRandSection, kScriptedRand, scripted_rand)

}  // namespace

std::vector<int32_t>& rand_asked() {
  static std::vector<int32_t> asked;
  return asked;
}

}  // namespace game::testing
