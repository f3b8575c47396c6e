// The direction pair: every copy of both functions registered at its address in its
// battle area's section with the size of its code, its section brought in and its own
// table of sines written where its row says, each called through the lookup; the script
// function reaches the direction routine of its own pair.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "battle_shared_1/direction_angle.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace direction_angle_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class DirectionAngle : public guest::testing::GuestTest {
 protected:
  // The section in, with the sines of 0 to 90 degrees at `table`.
  void bring_in(size_t section, const std::map<size_t, addr_t>& sections, addr_t table) {
    guest::testing::make_section_resident(section, sections.at(section));
    for (addr_t i = 0; i <= 90; ++i)
      guest::store<float>(rdram, table + 4 * i, static_cast<float>(std::sin(i * std::numbers::pi / 180.0)));
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(DirectionAngle, EachRoutineCopySearchesItsOwnTable) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      float x, y;
      uint16_t want;
    };
    const Case cases[] = {
        {3.0f, 3.0f, 45},   {-3.0f, 3.0f, 135}, {-3.0f, -3.0f, 225}, {3.0f, -3.0f, 315},
        {0.0f, 0.5f, 0},    // |y| truncates to 0 before the division
        {0.0f, 0.0f, 0},    // 0 / 0: no comparison holds
        {200.0f, -1.0f, 360},  // 0 degrees below +x is not wrapped
        {-0.0f, 5.0f, 90},  // -0.0 is not below zero
        {10.0f, 0.0f, 0},   {0.0f, -10.0f, 270}, {-10.0f, 0.0f, 180},
    };
    const auto sections = guest::testing::bind_copy_sections<VectorAngleCopy>(kVectorAngleDegreesCopies);
    for (const auto& row : kVectorAngleDegreesCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&vector_angle_degrees>(row, sections, kVectorAngleDegreesSize));
      for (const Case& c : cases) {
        bring_in(row.section, sections, row.values.degree_sine_table);
        const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y) + " section " +
                                  std::to_string(row.section) + " at " + std::to_string(row.address);
        EXPECT_EQ(guest::call_pointer<uint16_t(float, float)>(rdram, row.address, c.x, c.y), c.want) << where;
      }
      // A table of another copy is not read: with its own table cleared to the sine of
      // 90 degrees everywhere, every search ends at 0.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (addr_t i = 0; i <= 90; ++i)
        guest::store<float>(rdram, row.values.degree_sine_table + 4 * i, 1.0f);
      EXPECT_EQ(guest::call_pointer<uint16_t(float, float)>(rdram, row.address, 3.0f, 3.0f), 0) << row.section;
    }
  });
}

// Stored: the direction from point 1 to point 2 less 90 degrees.
TEST_F(DirectionAngle, EachScriptCopyStoresTheDirectionFromTheYAxis) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t dx, dy, want;
    };
    const Case cases[] = {
        {10, 0, -90}, {0, 10, 0},    {-10, 0, 90},  {0, -10, 180}, {-10, -10, 135}, {3, -3, 225},
        {200, -1, 270}, {200, 1, -90},
        {1, 100, 0},  // about 89.4 degrees, nearer the sine of 90 than of 89
        {100, 1, -89},
        {0, 0, 77},  // equal points: the variable keeps its value
    };
    const auto sections = guest::testing::bind_copy_sections<AngleFromYAxisCopy>(kGetAngleToPointFromYAxisCopies);
    ASSERT_EQ(std::size(kGetAngleToPointFromYAxisCopies), std::size(kVectorAngleDegreesCopies));
    for (size_t i = 0; i < std::size(kGetAngleToPointFromYAxisCopies); ++i) {
      const auto& row = kGetAngleToPointFromYAxisCopies[i];
      const auto& routine = kVectorAngleDegreesCopies[i];
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&GetAngleToPointFromYAxis>(row, sections, kGetAngleToPointFromYAxisSize));
      // Its own pair: the routine 0x18C bytes before it in its section.
      ASSERT_EQ(routine.section, row.section);
      ASSERT_EQ(row.values.vector_angle, routine.address);
      ASSERT_EQ(row.address - routine.address, 0x18Cu);
      for (const Case& c : cases) {
        bring_in(row.section, sections, routine.values.degree_sine_table);
        const std::string where = std::to_string(c.dx) + ", " + std::to_string(c.dy) + " section " +
                                  std::to_string(row.section) + " at " + std::to_string(row.address);
        // Point 1 (5, -7) from local words 1 and 2, point 2 as literals; the result in
        // local word 4, which holds 77.
        script.localWords(1) = 5;
        script.localWords(2) = -7;
        script.localWords(4) = 77;
        const int32_t words[] = {local(1), local(2), 5 + c.dx, -7 + c.dy, local(4)};
        for (addr_t w = 0; w < 5; ++w)
          guest::store<int32_t>(rdram, kArgs + 4 * w, words[w]);
        script.argPointer() = kArgs;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, false),
                  kScriptDoneGoOn)
            << where;
        EXPECT_EQ(script.localWords(4), c.want) << where;
        EXPECT_EQ(script.argPointer(), kArgs) << where;
      }
    }
  });
}

}  // namespace
}  // namespace direction_angle_test
}  // namespace game
