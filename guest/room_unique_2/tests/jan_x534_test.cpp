// Room jan_x534 with its section resident: the breathing scale's matrix and command from
// stand-in sines, and the two script functions' arithmetic worked out by hand.

#include <gtest/gtest.h>

#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_2.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/jan_x534.h"

namespace game {
namespace jan_x534_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kList = 0x80321000, kPool = 0x80330000;

// Sine and cosine draw from the same answers list through next, so answers must be queued in the
// order the calls arrive. There is no bounds check, so a test needs at least one answer for each
// call it provokes.
struct Sines {
  std::vector<float> sine_args, cosine_args, answers;
  size_t next = 0;
  float scale[3] = {};
  addr_t scale_out = 0;
};
Sines sines;
float sine(guest::Rdram, float angle) {
  sines.sine_args.push_back(angle);
  return sines.answers[sines.next++];
}
float cosine(guest::Rdram, float angle) {
  sines.cosine_args.push_back(angle);
  return sines.answers[sines.next++];
}
// Writes no matrix to guest memory; it only keeps the factors and the destination for the test to
// compare.
void scale(guest::Rdram, FixedMatrix out, float x, float y, float z) {
  sines.scale_out = out.address();
  sines.scale[0] = x;
  sines.scale[1] = y;
  sines.scale[2] = z;
}

class JanX534 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kJanX534Section.value));
    // Puts next back to 0 and drops the arguments kept from an earlier test.
    sines = Sines{};
    using recomp::overlays::replace_function;
    replace_function(call::sine_radians.address, &guest::entry<&sine>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine>);
    replace_function(call::mtx_scale.address, &guest::entry<&scale>);
  }
  int32_t run_native(addr_t address) { return testing::call_room_native(rdram, address, script, true); }
  const ScriptInstance script{rdram, kScript};
};

// Both answers go to sine calls, 0.5 for the first rate and -0.25 for the second. Adding 1 to each
// gives the factors 1.5 and 0.75 in the sum below.
TEST_F(JanX534, ThePulseScalesByTwoSinesAndMultipliesWithoutPush) {
  data::jan_x534_pulse_rate_a(rdram) = 0.01;
  data::jan_x534_pulse_rate_b(rdram) = 0.02;
  data::jan_x534_pulse_depth(rdram) = 0.1;
  data::jan_x534_pulse_base(rdram) = 0.9;
  // The largest value of a 16-bit counter: the angles must use it as 65535, not as -1, and the
  // step after use must wrap it to 0.
  data::jan_x534_pulse_counter(rdram) = 65535;
  data::display_list_head(rdram) = kList;
  data::display_list_pool(rdram) = kPool;
  data::matrix_slot_count(rdram) = 3;
  sines.answers = {0.5f, -0.25f};
  testing::call_room_callback(rdram, call::jan_x534_build_pulse_scale_matrix.address);
  // Sines of 65535 x 0.01 and 65535 x 0.02 (rounded to float); s = 1.5 x 0.1 + 0.9 +
  // 0.75 x 0.02 = 1.065, h = 0.5 + 1.065 x 0.1 = 0.6065.
  ASSERT_EQ(sines.sine_args.size(), 2u);
  EXPECT_EQ(sines.sine_args[0], static_cast<float>(655.35));
  EXPECT_EQ(sines.sine_args[1], static_cast<float>(1310.7));
  EXPECT_FLOAT_EQ(sines.scale[1], 1.065f);
  EXPECT_FLOAT_EQ(sines.scale[0], 0.6065f);
  EXPECT_EQ(sines.scale[0], sines.scale[2]);
  // Matrices take 64 bytes each, so with three slots in use the new one starts 192 bytes into the
  // matrix area.
  EXPECT_EQ(sines.scale_out, kPool + 0x11630 + 3 * 64);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDA380001u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kPool + 0x11630 + 3 * 64);
  // The command is two 32-bit words, so the list head moves on by 8 bytes.
  EXPECT_EQ(data::display_list_head(rdram), kList + 8);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  EXPECT_EQ(data::jan_x534_pulse_counter(rdram), 0);  // wrapped
}

// At this size neighbouring floats are 16 apart, so small fractions are lost: 337.92 becomes 336,
// the nearest multiple of 16, while 50 gives exactly 512 and survives unchanged.
TEST_F(JanX534, PercentToFloatEncodesHundredthsAsAFixedPointWord) {
  struct Case {
    int32_t hundredths, word;
  };
  // v / 100 x 1024 - 230,000,000 in single precision (a grid of 16 there): 100 -> one
  // unit; 33 -> 337.92 below the bias rounds to -229,999,664.
  const Case cases[] = {{100, -229998976}, {0, -230000000}, {50, -229999488}, {-100, -230001024}, {33, -229999664}};
  for (const Case& c : cases) {
    script.localWords(1) = c.hundredths;
    EXPECT_EQ(run_native(call::jan_x534_PercentToFloat.address), 2);
    // The same word must land in local words 2 and 3.
    EXPECT_EQ(script.localWords(2).get(), c.word) << c.hundredths;
    EXPECT_EQ(script.localWords(3).get(), c.word) << c.hundredths;
  }
}

// Local words 0 and 2 hold the point's x and z and are changed in place; local word 1 chooses the
// kind of step. A selector of -100 adds a fixed 25 to z, while -99 and 0 use the heading.
TEST_F(JanX534, StepPointBehindPlayerTakesTheFixedOrTheTruncatedHeadingStep) {
  player_record(rdram).facing_heading() = 90.0f;
  struct Case {
    int32_t selector;
    float sine, cosine;
    int32_t x, z;
  };
  // 25 x 0.99999 = 24.99975 moves x by 24; -(-0.5) x 25 = 12.5 moves z by 12; 25 x -0.6
  // = -15 moves x back by 15; -0.9 x 25 = -22.5 truncates to -22.
  const Case cases[] = {{-100, 0, 0, 100, 225}, {-99, 0.99999f, -0.5f, 76, 188}, {0, -0.6f, 0.9f, 115, 222}};
  for (const Case& c : cases) {
    // A new record for each case restarts the answers at the first one and empties the argument
    // lists whose sizes are checked below.
    sines = Sines{};
    sines.answers = {c.sine, c.cosine};
    script.localWords(0) = 100;
    script.localWords(1) = c.selector;
    script.localWords(2) = 200;
    EXPECT_EQ(run_native(call::jan_x534_StepPointBehindPlayer.address), 2);
    EXPECT_EQ(script.localWords(0).get(), c.x) << c.selector;
    EXPECT_EQ(script.localWords(2).get(), c.z) << c.selector;
    if (c.selector >= -99) {
      ASSERT_EQ(sines.sine_args.size(), 1u);
      // An exact float comparison, so the expression has to follow the function's own order of
      // operations and its shortened pi.
      EXPECT_EQ(sines.sine_args[0], 90.0f / 180.0f * 3.141592f);
    } else {
      // The fixed step must not consult the heading at all.
      EXPECT_TRUE(sines.sine_args.empty());
    }
  }
}

}  // namespace
}  // namespace jan_x534_test
}  // namespace game
