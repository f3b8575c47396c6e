// Battle area omo3's functions with its section resident: the dimming's two overlay
// calls seen by stand-ins, the stepping's table worked from the text's rule (at most 4 a
// call, the target once within reach), and both gone from the lookup once another area
// is loaded in their place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_unique/omo3_area.h"
#include "calls/battle_unique.h"
#include "calls/messages_items.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "script_interpreter/native.h"

namespace game {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kRecord = 0x80381000;
constexpr size_t kOtherArea = 199;

std::vector<std::string> calls;
void back(guest::Rdram, int32_t type, float amount) {
  calls.push_back("back " + std::to_string(type) + " " + std::to_string(amount));
}
void opacity(guest::Rdram, int32_t which, float value) {
  calls.push_back("opacity " + std::to_string(which) + " " + std::to_string(value));
}

class Omo3Area : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kOmo3AreaSection.value));
  }
};

TEST_F(Omo3Area, DimScreenSetsTheBackOverlayThenItsOpacity) {
  using recomp::overlays::replace_function;
  replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
  replace_function(call::screen_overlay_set_opacity.address, &guest::entry<&opacity>);
  calls.clear();
  for (const bool initial : {true, false}) {
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::b_area_omo3_DimScreen.address,
                                                                 ScriptInstance(rdram, kScript), initial),
              kScriptDoneGoOn);
  }
  const std::vector<std::string> want = {"back 13 220.000000", "opacity 1 200.000000", "back 13 220.000000",
                                         "opacity 1 200.000000"};
  EXPECT_EQ(calls, want);
}

TEST_F(Omo3Area, StepTowardMovesAtMostFourAndThenHoldsTheTarget) {
  struct Case {
    int32_t current, target, want;
  };
  const Case cases[] = {
      {10, 14, 14},  {10, 15, 14}, {10, 5, 6},  {10, 6, 6},   {10, 10, 10},
      {10, 13, 13},  {0, 100, 4},  {0, -100, -4}, {-7, -11, -11}, {-7, -12, -11},
  };
  const SteppedRecord record(rdram, kRecord);
  for (const Case& c : cases) {
    record.value() = c.current;
    EXPECT_EQ(guest::call_pointer<int32_t(SteppedRecord, int32_t)>(rdram, call::b_area_omo3_step_toward.address,
                                                                   record, c.target),
              c.want)
        << c.current << " toward " << c.target;
    EXPECT_EQ(record.value(), c.want) << c.current << " toward " << c.target;
  }
}

TEST_F(Omo3Area, ItsFunctionsLeaveTheLookupWhenAnotherAreaTakesItsPlace) {
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_step_toward.address), nullptr);
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kOtherArea));
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_step_toward.address),
            &guest::entry<&b_area_omo3_step_toward>);
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_DimScreen.address),
            &guest::entry<&b_area_omo3_DimScreen>);
}

}  // namespace
}  // namespace game
