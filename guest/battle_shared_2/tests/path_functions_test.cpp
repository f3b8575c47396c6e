// The ellipse loop and the stepped arc: every copy registered at its address in its
// battle area, its section brought in before it is called through the lookup with the
// game's own trigonometry, and the facings, positions and locals checked against values
// worked out by hand from the rules (positions within the sine tables' precision).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "battle_shared_2/path_functions.h"
#include "boot_core_testing/game_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace path_functions_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
constexpr int32_t kUntouched = 0x5A5A5A5A;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class PathFunctions : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);  // the true sine, 4096 steps a turn
  }
  int32_t call(addr_t address, std::initializer_list<int32_t> args, bool initial = true) {
    addr_t at = kArgs;
    for (const int32_t word : args) {
      guest::store<int32_t>(rdram, at, word);
      at += 4;
    }
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  void clear_locals() {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script.localWords(i) = kUntouched;
  }
  std::array<int32_t, 16> locals() const {
    std::array<int32_t, 16> words{};
    for (int i = 0; i < 16; ++i)
      words[i] = script.localWords(i);
    return words;
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(PathFunctions, EachLoopCopyGivesThePointAndTheFacingOfItsAngle) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t tenths;
      int32_t facing;
    };
    // The facing: 180 inside (90, 270); (deg - 45) x 2 within 45 of 90; (deg - 225) x 2 +
    // 180 within 45 of 270; 0 elsewhere, never wrapped.
    const Case cases[] = {{0, 0},      {1800, 180}, {900, 90},   {2700, 270}, {450, 0},    {1350, 180},
                          {2250, 180}, {3150, 0},   {1000, 110}, {600, 30},   {2500, 230}, {3000, 330},
                          {3600, 0},   {4500, 0},   {-900, 0},   {-1800, 0},  {1125, 135}, {2812, 292}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetEllipseLoopPositionCopies);
    for (const auto& row : kGetEllipseLoopPositionCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetEllipseLoopPosition>(row, sections));
      for (const Case& c : cases) {
        const std::string where =
            std::to_string(c.tenths) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        clear_locals();
        EXPECT_EQ(call(row.address, {c.tenths, local(1), local(2), local(3), local(4)}), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(4), c.facing) << where;
        // x = 150 sin, y = 10 sin 8 theta, z = 7.5 cos - 50, within the table's step of
        // 2 pi / 4096.
        const double theta = c.tenths / 10.0 * std::numbers::pi / 180.0;
        const float x = evt_resolve_float(rdram, script, local(1));
        const float y = evt_resolve_float(rdram, script, local(2));
        const float z = evt_resolve_float(rdram, script, local(3));
        EXPECT_NEAR(x, 150.0 * std::sin(theta), 0.25) << where;
        EXPECT_NEAR(y, 10.0 * std::sin(8.0 * theta), 0.03) << where;
        EXPECT_NEAR(z, 7.5 * std::cos(theta) - 50.0, 0.03) << where;
        EXPECT_EQ(script.localWords(0), kUntouched) << where;
        EXPECT_EQ(script.localWords(5), kUntouched) << where;
      }
    }
    // Outputs that name one variable end with the last write: z over y over x.
    const auto& row = kGetEllipseLoopPositionCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    call(row.address, {0, local(1), local(1), local(1), local(4)});
    EXPECT_NEAR(evt_resolve_float(rdram, script, local(1)), -42.5, 0.01);
  });
}

TEST_F(PathFunctions, EachArcCopySetsUpStepsAndClampsItsArc) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kStepArcPathCopies);
    using Locals = std::array<int32_t, 16>;
    constexpr int32_t U = kUntouched;
    for (const auto& row : kStepArcPathCopies) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&StepArcPath>(row, sections));
      const addr_t at = row.address;
      // The two set-ups, with scratch word 0 left at 1.
      clear_locals();
      EXPECT_EQ(call(at, {3}), kScriptDoneGoOn) << where;
      EXPECT_EQ(locals(), (Locals{91, 0, -118, 91, 0, -118, 91, -118, 3, 0, U, 0, U, U, U, U})) << where;
      EXPECT_EQ(script.scratch(0), 1u) << where;
      // Arc B keeps x and z exactly on every step while y rises.
      for (int i = 0; i < 15; ++i) {
        call(at, {1}, false);
        ASSERT_EQ(script.localWords(0), 91) << where << " step " << i;
        ASSERT_EQ(script.localWords(2), -118) << where << " step " << i;
      }
      EXPECT_EQ(script.scratch(0), 1u) << where;
      clear_locals();
      EXPECT_EQ(call(at, {0}), kScriptDoneGoOn) << where;
      EXPECT_EQ(locals(), (Locals{142, 0, -118, 142, 0, -118, 44, -118, 3, 0, U, 0, U, U, U, U})) << where;
      // Angle 3: x = 44 sin 3 + 142 (1 - sin 3) = 136.87, y = 90 sin 6 = 9.41.
      EXPECT_EQ(call(at, {1}), kScriptDoneGoOn) << where;
      EXPECT_EQ(script.localWords(0), 136) << where;
      EXPECT_EQ(script.localWords(1), 9) << where;
      EXPECT_EQ(script.localWords(2), -118) << where;
      EXPECT_EQ(script.localWords(9), 3) << where;
      EXPECT_EQ(script.scratch(0), 1u) << where;
      for (int i = 2; i <= 14; ++i)
        call(at, {1});
      EXPECT_EQ(script.localWords(9), 42) << where;
      EXPECT_EQ(script.localWords(11), 0) << where;
      // The 15th reaches the peak: x = 44 x 0.7071 + 142 x 0.2929 = 72.7.
      call(at, {1});
      EXPECT_EQ(script.localWords(9), 45) << where;
      EXPECT_EQ(script.localWords(11), 1) << where;
      EXPECT_EQ(script.localWords(0), 72) << where;
      const Locals peak = locals();
      call(at, {1});
      EXPECT_EQ(locals(), peak) << where;
      // Down to the end: the marker keeps 1 until the angle reaches 90.
      for (int i = 1; i <= 14; ++i) {
        call(at, {2});
        ASSERT_EQ(script.localWords(11), 1) << where << " step " << i;
        ASSERT_EQ(script.localWords(9), 45 + 3 * i) << where;
      }
      EXPECT_EQ(script.scratch(0), 2u) << where;
      // A step toward the peak pulls the angle back to it.
      call(at, {1});
      EXPECT_EQ(locals(), peak) << where;
      for (int i = 0; i < 16; ++i)
        call(at, {2});
      EXPECT_EQ(script.localWords(9), 90) << where;
      EXPECT_EQ(script.localWords(11), 2) << where;
      EXPECT_NEAR(script.localWords(0), 44, 1) << where;
      EXPECT_NEAR(script.localWords(1), 0, 1) << where;
      EXPECT_EQ(script.localWords(2), -118) << where;
      // Another mode computes nothing and records itself.
      const Locals end = locals();
      EXPECT_EQ(call(at, {7}), kScriptDoneGoOn) << where;
      EXPECT_EQ(locals(), end) << where;
      EXPECT_EQ(script.scratch(0), 7u) << where;
      // A negative step drives the angle below 0, beyond the start: at -3 degrees x =
      // -2.30 + 149.43 = 147.12, y = 90 sin -6 = -9.41.
      call(at, {0});
      script.localWords(8) = -3;
      call(at, {1});
      EXPECT_EQ(script.localWords(9), -3) << where;
      EXPECT_EQ(script.localWords(0), 147) << where;
      EXPECT_EQ(script.localWords(1), -9) << where;
      EXPECT_EQ(script.localWords(11), 0) << where;
    }
  });
}

}  // namespace
}  // namespace path_functions_test
}  // namespace game
