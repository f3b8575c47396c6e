// The script maths functions: every copy registered at its address in its battle area,
// its section brought in before it is called through the lookup with the game's own
// trigonometry, and the values written checked against values worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_shared_2/script_maths.h"
#include "boot_core_testing/game_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace script_maths_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
constexpr int32_t kUntouched = 0x5A5A5A5A;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
int32_t fixed(float v) { return ScriptArgWord::encode(v); }

class ScriptMaths : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);  // the true sine, 4096 steps a turn
  }
  // Calls each copy of the rows with the argument words, and hands the script to `check`.
  template <class Check>
  void for_each_copy(Rows rows, recomp_func_t* entry, const std::vector<int32_t>& args, Check check) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        script.localWords(i) = kUntouched;
      script.localWords(9) = 4;  // a variable argument
      for (size_t i = 0; i < args.size(); ++i)
        guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
      script.argPointer() = kArgs;
      EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, false), kScriptDoneGoOn)
          << where;
      check(where);
      EXPECT_EQ(script.localWords(0), kUntouched) << where;
    }
  }
  float float_local(int n) { return evt_resolve_float(rdram, script, local(n)); }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(ScriptMaths, EachDampedCosineCopySwingsAndDiesAway) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t t, period, decay;
      float amplitude;
      int32_t want;
    };
    const Case cases[] = {
        {0, 30, 60, 100.5f, 100},  // cos 0 x 100.5
        {10, 60, 40, 50.0f, 18},   // cos 60 = 0.5, x (1 - 0.25) x 50 = 18.75
        {15, 30, 60, 3.6f, -2},    // cos 180 x 0.75 x 3.6 = -2.7, truncated toward zero
        {5, 20, 60, 80.0f, 0},     // a quarter swing: cos 90 = 0
        {60, 30, 60, 90.0f, 0},    // at the decay length nothing is left
        {90, 30, 60, 10.6f, -5},   // past it the sign turns: cos 1080 x -0.5 x 10.6 = -5.3
    };
    for (const Case& c : cases)
      for_each_copy(kDampedCosineValueCopies, &guest::copy_entry<&DampedCosineValue>,
                    {c.t, local(2), c.period, c.decay, fixed(c.amplitude)}, [&](const std::string& where) {
                      EXPECT_EQ(script.localWords(2), c.want) << where << " t " << c.t;
                    });
    // Arguments from variables: t is local 9's 4, out of a period of 16 (cos 90).
    for_each_copy(kDampedCosineValueCopies, &guest::copy_entry<&DampedCosineValue>,
                  {local(9), local(3), 16, 8, fixed(50.0f)},
                  [&](const std::string& where) { EXPECT_EQ(script.localWords(3), 0) << where; });
  });
}

TEST_F(ScriptMaths, EachCircleCopyGivesThePointAtItsAngle) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t cx, cy, radius, degrees;
      float x, y;
    };
    const Case cases[] = {
        {10, 20, 0, 37, 10.0f, 20.0f},       // radius 0: the centre itself
        {5, 5, 10, 0, 15.0f, 5.0f},          // x + r
        {0, 0, 100, 90, 0.0f, -100.0f},      // a positive sine lowers y
        {0, 0, 100, 30, 86.603f, -50.0f},    // r cos 30, -r sin 30
        {-7, 3, 40, 225, -35.284f, 31.284f}  // cos 225 = sin 225 = -0.7071
    };
    for (const Case& c : cases)
      for_each_copy(kGetPointOnCircleCopies, &guest::copy_entry<&GetPointOnCircle>,
                    {c.cx, c.cy, c.radius, c.degrees, local(1), local(2)}, [&](const std::string& where) {
                      // Within the table's step of 2 pi / 4096.
                      const double near = 0.0016 * c.radius + 0.002;
                      EXPECT_NEAR(float_local(1), c.x, near) << where << " angle " << c.degrees;
                      EXPECT_NEAR(float_local(2), c.y, near) << where << " angle " << c.degrees;
                    });
  });
}

TEST_F(ScriptMaths, EachDistanceCopyMeasuresBetweenTwoPoints) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      std::vector<int32_t> points;
      int32_t want;
    };
    const Case cases[] = {
        {{0, 0, 0, 3, 4, 12}, 13},      {{3, 4, 12, 0, 0, 0}, 13},     {{0, 0, 0, 1, 1, 0}, 1},
        {{7, -8, 9, 7, -8, 9}, 0},      {{-10, 5, 7, 20, -35, 7}, 50}, {{100000, 0, 0, 0, 0, 0}, 100000},
        {{local(9), 0, 0, 0, 0, 0}, 4},  // a coordinate from a variable
    };
    for (const Case& c : cases) {
      std::vector<int32_t> args = c.points;
      args.push_back(local(5));
      for_each_copy(kGetDistance3DCopies, &guest::copy_entry<&GetDistance3D>, args,
                    [&](const std::string& where) { EXPECT_EQ(script.localWords(5), c.want) << where; });
    }
  });
}

}  // namespace
}  // namespace script_maths_test
}  // namespace game
