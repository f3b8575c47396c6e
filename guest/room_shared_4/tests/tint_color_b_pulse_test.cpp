// The tint colour B pulse: each copy, called through the lookup with its section
// resident, sends tint colour B the greys of its 48 steps and ends on the 48th; a fresh
// first call starts the pulse again whatever the script's words held.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "entities_models/model_colors.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/tint_color_b_pulse.h"
#include "script_interpreter/native.h"

namespace game {
namespace tint_color_b_pulse_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80420000;

// The greys the n-th call (from 1) sends, by the pulse's rule: both rise from 64 by 4 to
// 127 (the 16th call clamps 128), then fall by 4 from 127, the primary to no less than 64
// (from the 32nd call on) and the environment to no less than 0 (the 48th call).
std::array<int32_t, 2> want_levels(int n) {
  if (n < 16)
    return {64 + 4 * n, 64 + 4 * n};
  if (n == 16)
    return {127, 127};
  return {std::max(64, 123 - 4 * (n - 17)), std::max(0, 123 - 4 * (n - 17))};
}

class TintColorBPulse : public guest::testing::GuestTest {
 protected:
  int32_t pulse(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  std::array<int32_t, 6> tint() {
    std::array<int32_t, 6> colour{};
    for (int i = 0; i < 3; ++i) {
      colour[i] = data::model_tint_b_prim(rdram, i);
      colour[3 + i] = data::model_tint_b_env(rdram, i);
    }
    return colour;
  }
};

TEST_F(TintColorBPulse, EachCopySendsTheGreysOfItsFortyEightStepsAndEndsOnTheLast) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kPulseTintColorBCopies);
    for (const auto& row : kPulseTintColorBCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PulseTintColorB>(row, sections, kPulseTintColorBSize));
      load_section(guest::kSection2);  // the tint colour service
      const ScriptInstance script(rdram, kScript);
      // Leftovers of an earlier run: the first call sets the words afresh.
      for (int i = 0; i < 4; ++i)
        script.scratch(i) = 0x7777u;
      for (int n = 1; n <= 48; ++n) {
        const std::string where = "section " + std::to_string(row.section) + " call " + std::to_string(n);
        const int32_t result = pulse(row.address, n == 1);
        EXPECT_EQ(result, n == 48 ? kScriptDoneGoOn : kScriptBlocked) << where;
        const auto [p, e] = want_levels(n);
        EXPECT_EQ(tint(), (std::array<int32_t, 6>{p, p, p, e, e, e})) << where;
        EXPECT_EQ(script.scratch(0), static_cast<uint32_t>(p)) << where;
        EXPECT_EQ(script.scratch(1), n < 16 ? 0u : 1u) << where << ": the phase";
        EXPECT_EQ(script.scratch(2), static_cast<uint32_t>(e)) << where;
      }
      EXPECT_EQ(script.scratch(3), 0x7777u) << "the fourth word is not the pulse's";
    }
  });
}

TEST_F(TintColorBPulse, AFirstCallRestartsAPulseLeftHalfWay) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kPulseTintColorBCopies[1];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kPulseTintColorBCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    load_section(guest::kSection2);
    for (int n = 1; n <= 20; ++n)
      pulse(row.address, n == 1);
    EXPECT_EQ(tint(), (std::array<int32_t, 6>{111, 111, 111, 111, 111, 111}));
    EXPECT_EQ(pulse(row.address, true), kScriptBlocked);
    EXPECT_EQ(tint(), (std::array<int32_t, 6>{68, 68, 68, 68, 68, 68})) << "rising again from 64";
  });
}

}  // namespace
}  // namespace tint_color_b_pulse_test
}  // namespace game
