// Camera roll: every copy run by a script through the lookup with its section resident
// turns camera 0's extra matrix 10 degrees a call about (0, 0, -1) and lets the script go
// on once the angle reaches the end angle in its room's double.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "boot_core_testing/game_data.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/camera_rolls.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace camera_rolls_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<CameraRollCopy>;

constexpr addr_t kExpected = 0x80470000;

class CameraRolls : public ScriptTest {};

TEST_F(CameraRolls, EveryCopySpinsCameraZeroUntilItsRoomsEndAngle) {
  EXPECT_CHILD_OK([&] {
    test_data::install_trigonometry_tables(rdram);
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kSpinCameraRollCopies));
    struct Case {
      double end_angle;
      int calls;  // the call that returns 2
    };
    for (const Row& row : kSpinCameraRollCopies) {
      for (const Case c : {Case{35.0, 4}, Case{30.0, 3}, Case{10.0, 1}}) {
        const std::string where = "section " + std::to_string(row.section) + " end " + std::to_string(c.end_angle);
        ASSERT_TRUE(guest::testing::expect_copy_entry<&SpinCameraRoll>(row, sections)) << where;
        guest::store<double>(rdram, row.values.end_angle, c.end_angle);
        const CameraRecord camera = cameras(rdram, 0);
        camera.flags() = 0x0001;
        const ScriptInstance script = start(
            bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
        guest::store<float>(rdram, script.scratch(0).address(), 99.0f);  // the initial call starts from 0
        for (int call = 1; call <= c.calls; ++call) {
          frames(1);
          EXPECT_EQ(script.localWords(8) == 7, call == c.calls) << where << " call " << call;
          const float angle = 10.0f * static_cast<float>(call);
          if (call < c.calls) {  // the script's next command takes the working words over
            EXPECT_EQ(guest::load<float>(rdram, script.scratch(0).address()), angle) << where;
          }
          call::mtx_f_rotate_axis(rdram, FloatMatrix(rdram, kExpected), angle, 0.0f, 0.0f, -1.0f);
          for (addr_t i = 0; i < 16; ++i)
            EXPECT_EQ(guest::load<float>(rdram, camera.extra_matrix().address() + 4 * i),
                      guest::load<float>(rdram, kExpected + 4 * i))
                << where << " element " << i;
          // About the view axis: the top-left element is the cosine of the angle (from the
          // game's sine table).
          EXPECT_NEAR(guest::load<float>(rdram, camera.extra_matrix().address()),
                      std::cos(static_cast<double>(angle) * std::numbers::pi / 180.0), 2e-3)
              << where;
        }
        EXPECT_EQ(camera.flags(), 0x0001 | kCameraExtraMatrix) << where;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace camera_rolls_test
}  // namespace game
