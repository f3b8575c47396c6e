// The three mim rooms' own functions with their rooms resident: the once-only words and
// the truncated sine (from a stand-in sine that answers the test's values).

#include <gtest/gtest.h>

#include "calls/boot_core.h"
#include "calls/room_unique_2.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/mim_04_x547.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace mim_04_x547_test {
namespace {

using guest::addr_t;

// Each test makes a room's section resident, then calls its functions by guest address and reads
// the outcome from section data or the script's local words. Arguments are laid out as words from
// kArgs, where SetUp points the script. The sine function trades values with the test through two
// globals: sine_answer has to be set before a call, and sine_asked is read after it.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200;

float sine_answer = 0.0f, sine_asked = 0.0f;
float sine(guest::Rdram, float degrees) {
  sine_asked = degrees;
  return sine_answer;
}

class MimRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    script.argPointer() = kArgs;
  }
  void bring_in(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run_native(addr_t address) { return testing::call_room_native(rdram, address, script, true); }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(MimRooms, OnceFlagsTurnOnlyAZero) {
  bring_in(kMim04Section);
  // Only 0 becomes 1; 5 and -1 stay as they are, so the function compares with zero and does not
  // force the flag to 1.
  for (const int32_t start : {0, 1, 5, -1}) {
    data::mim_04_once_flag(rdram) = start;
    EXPECT_EQ(run_native(call::mim_04_SetOnceFlag.address), 2);
    EXPECT_EQ(data::mim_04_once_flag(rdram).get(), start == 0 ? 1 : start);
  }
  bring_in(kMim07Section);
  data::mim_07_once_flag(rdram) = 0;
  // 9 is neither outcome of the flag, so reading 1 afterwards proves that the first call wrote the
  // word.
  script.localWords(0) = 9;
  EXPECT_EQ(run_native(call::mim_07_SetOnceFlag.address), 2);
  EXPECT_EQ(data::mim_07_once_flag(rdram).get(), 1);
  EXPECT_EQ(script.localWords(0).get(), 1);
  script.localWords(0) = 9;  // a later call leaves the script's value
  EXPECT_EQ(run_native(call::mim_07_SetOnceFlag.address), 2);
  EXPECT_EQ(script.localWords(0).get(), 9);
}

TEST_F(MimRooms, SineTimesTenTruncatesTowardZero) {
  bring_in(kMim06Section);
  recomp::overlays::replace_function(call::sine_degrees.address, &guest::entry<&sine>);
  struct Case {
    int32_t degrees;
    float sine;
    int32_t result;
  };
  // -0.99 x 10 is -9.9 and gives -9, where rounding down would give -10; 0.05 x 10 is 0.5 and
  // gives 0.
  const Case cases[] = {{-80, -0.99f, -9}, {80, 0.99f, 9}, {90, 1.0f, 10}, {400, 0.05f, 0}};
  for (const Case& c : cases) {
    sine_answer = c.sine;
    guest::store<int32_t>(rdram, kArgs, c.degrees);
    // The second argument names local word 3 as the place for the result, which is read back
    // below.
    guest::store<int32_t>(rdram, kArgs + 4, ScriptArgWord::variable(VarSpace::LocalWords, 3).word);
    EXPECT_EQ(run_native(call::mim_06_SineTimesTen.address), 2);
    EXPECT_EQ(sine_asked, static_cast<float>(c.degrees));
    EXPECT_EQ(script.localWords(3).get(), c.result) << c.degrees;
  }
}

}  // namespace
}  // namespace mim_04_x547_test
}  // namespace game
