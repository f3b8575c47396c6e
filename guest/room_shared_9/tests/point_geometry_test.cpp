// Player, camera and point geometry: every placement run by a script through the call
// command with its section resident, against positions worked out with the host's own
// trigonometry (to the table's precision) and the edge cases of the game's geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "effects_maps_testing/collision_fixture.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/point_geometry.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace point_geometry_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using collision_testing::CollisionFixture;

// Each geometry native is run by a one-call script, with its inputs placed in the player record, a
// camera, the script's local words or the call's arguments, and its answer read back from a field
// or a local word. Results that depend on the guest's sine table are compared within 1 of a value
// computed by the host, since truncation can turn a tiny difference into a whole unit.
// Comparisons, limits and exact distances are checked for equality. SetUp installs the tables, and
// placed must record a family's sections before run can use them.
constexpr addr_t kPlayer = 0x8010EFC8;
// kCameraSize is the step from one camera record to the next: camera 2 starts 0xAB0 bytes after
// camera 0.
constexpr addr_t kCamera0 = 0x800B1D80, kCameraSize = 0x558;
constexpr addr_t kWorld = 0x80500000;

// Takes degrees and works in double, independently of the table the guest code reads.
double host_sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double host_cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

class PointGeometry : public ScriptTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, as the tables are then written into its guest memory.
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
  }
  template <auto Body, class Values, size_t N>
  std::vector<guest::CopyRow<Values>> placed(const guest::CopyRow<Values> (&rows)[N]) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    for (const auto& [section, address] : sections)
      addresses[section] = address;
    return {std::begin(rows), std::end(rows)};
  }
  // One call with the locals given beforehand; the script is left waiting.
  template <class Values, class... Words>
  ScriptInstance run(const guest::CopyRow<Values>& row, const std::map<int, int32_t>& locals, Words... args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    const ScriptInstance script =
        start(bytecode().op(op::CALL_NATIVE, ADDR(row.address), args...).op(op::PAUSE_FRAMES, 100).end());
    // Local words can only be set once start has returned the instance, and must be in place
    // before the frame that makes the call.
    for (const auto& [i, v] : locals)
      script.localWords(i) = v;
    frames(1);
    return script;
  }
  // Writes all five fields each time, so a call that omits heading and speed sets them to 0 rather
  // than keeping earlier values.
  void player_at(float x, float y, float z, float heading = 0.0f, float speed = 0.0f) {
    guest::store<float>(rdram, kPlayer + 0x28, x);
    guest::store<float>(rdram, kPlayer + 0x2C, y);
    guest::store<float>(rdram, kPlayer + 0x30, z);
    guest::store<float>(rdram, kPlayer + 0x80, heading);
    guest::store<float>(rdram, kPlayer + 0x54, speed);
  }

  std::map<size_t, addr_t> addresses;
};

TEST_F(PointGeometry, CameraFieldOfViewAndSpriteRoll) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&SetCameraFieldOfView>(kSetCameraFieldOfViewCopies)) {
      for (int32_t camera = 0; camera < 4; ++camera) {
        // Each camera gets a different value, 27.5 for camera 0 up to 30.5 for camera 3, so a
        // mix-up between the camera and value arguments would show.
        run(row, {}, camera, FX(27.5 + camera));
        EXPECT_EQ(guest::load<float>(rdram, kCamera0 + kCameraSize * static_cast<addr_t>(camera) + 0x18),
                  27.5f + static_cast<float>(camera))
            << "section " << row.section;
        reset_game_state();
      }
    }
    for (const auto& row : placed<&SetPlayerSpriteRoll>(kSetPlayerSpriteRollCopies)) {
      run(row, {}, -30);
      EXPECT_EQ(guest::load<float>(rdram, kPlayer + 0x8C), -30.0f);
      reset_game_state();
    }
  });
}

TEST_F(PointGeometry, PointsFromThePlayerAndTheCamera) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&GetPointAheadOfPlayer>(kGetPointAheadOfPlayerCopies)) {
      // The point lies five times the speed ahead, with heading 0 toward -z. At heading 90 and
      // speed 4, x is 12.7 + 20 = 32.7, truncated to 32, and z stays at -40.
      for (const auto& [heading, speed] : std::vector<std::pair<float, float>>{{0, 0}, {90, 4}, {200.5f, 3.5f}}) {
        player_at(12.7f, 0, -40.2f, heading, speed);
        const ScriptInstance s = run(row, {});
        EXPECT_NEAR(s.localWords(0), std::trunc(12.7 + host_sin(heading) * speed * 5), 1) << heading;
        EXPECT_NEAR(s.localWords(1), std::trunc(-40.2 - host_cos(heading) * speed * 5), 1) << heading;
        // Without movement no sine error can enter, so the truncation is checked exactly: -40.2
        // gives -40, not -41.
        if (speed == 0) {
          EXPECT_EQ(s.localWords(0), 12);
          EXPECT_EQ(s.localWords(1), -40);
        }
        reset_game_state();
      }
    }
    for (const auto& row : placed<&GetPointsAcrossCamera>(kGetPointsAcrossCameraCopies)) {
      for (const float yaw : {0.0f, 33.0f, 300.0f}) {
        guest::store<float>(rdram, kCamera0 + 0x6C, yaw);
        const ScriptInstance s = run(row, {}, 50, -20, 10);
        // The two points lie 100 units from (50, -20) in opposite directions, turned by the extra
        // 10 degrees. With yaw 0 the first angle is 280, giving about (-48.5, -37.4) and so -48
        // and -37. Yaw 300 takes both angles past 360.
        const double a1 = yaw + 270.0 + 10, a2 = yaw + 90.0 + 10;
        EXPECT_NEAR(s.localWords(0), std::trunc(100 * host_sin(a1) + 50), 1) << yaw;
        EXPECT_NEAR(s.localWords(1), std::trunc(-20 - 100 * host_cos(a1)), 1) << yaw;
        EXPECT_NEAR(s.localWords(2), std::trunc(100 * host_sin(a2) + 50), 1) << yaw;
        EXPECT_NEAR(s.localWords(3), std::trunc(-20 - 100 * host_cos(a2)), 1) << yaw;
        reset_game_state();
        test_data::install_trigonometry_tables(rdram);
      }
    }
    for (const auto& row : placed<&GetRoomEllipseOffsets>(kGetRoomEllipseOffsetsCopies)) {
      // The section is brought in before its two doubles are written at the addresses the row
      // gives. run makes the same section resident again, and the expected values rely on the
      // doubles still being there.
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      guest::store<double>(rdram, row.values.d1, 30.0);
      guest::store<double>(rdram, row.values.d2, 0.5);
      const ScriptInstance s = run(row, {{3, 60}});
      // Local word 3 is negated and the first double subtracted, giving -90. The cosine is then
      // about 0, so local word 5 is -0.5 truncated to 0.
      const double a = -60.0 - 30.0;
      EXPECT_NEAR(s.localWords(5), std::trunc(3.0 * host_cos(a) - 0.5), 1);
      EXPECT_EQ(s.localWords(6), -5) << "5 sin(-90), truncated";
      reset_game_state();
      test_data::install_trigonometry_tables(rdram);
    }
  });
}

TEST_F(PointGeometry, HeadingSelectorsAndTests) {
  EXPECT_CHILD_OK([&] {
    struct Selector {
      std::vector<guest::CopyRow<guest::NoCopyValues>> rows;
      int32_t first, second;
    };
    const Selector selectors[] = {{placed<&SelectByHeading425Or325>(kSelectByHeading425Or325Copies), 425, 325},
                                  {placed<&SelectByHeading165Or70>(kSelectByHeading165Or70Copies), 165, 70},
                                  {placed<&SelectByHeading150Or95>(kSelectByHeading150Or95Copies), 150, 95}};
    for (const Selector& sel : selectors) {
      for (const auto& row : sel.rows) {
        // The first value covers headings from 0 up to but not including 180, the second from 180
        // up to but not including 360. Outside that range, and for NaN, local word 0 keeps the -7
        // it started with.
        for (const auto& [heading, want] : std::vector<std::pair<float, int32_t>>{
                 {0.0f, sel.first}, {179.9f, sel.first}, {180.0f, sel.second}, {359.9f, sel.second},
                 {360.0f, -7}, {-0.5f, -7}, {NAN, -7}}) {
          player_at(0, 0, 0, heading);
          EXPECT_EQ(run(row, {{0, -7}}).localWords(0), want) << "section " << row.section << " heading " << heading;
          reset_game_state();
        }
      }
    }
    for (const auto& row : placed<&TestPlayerPastLine>(kTestPlayerPastLineCopies)) {
      // The line runs from (0, 0) to (10, 10), so at x 5 it passes through z 5. A player on the
      // line already counts as past it; z 4 does not.
      for (const auto& [z, want] : std::vector<std::pair<float, int32_t>>{{5, 1}, {4, 0}, {6, 1}}) {
        player_at(5, 0, z);
        EXPECT_EQ(run(row, {}, 0, 0, 10, 10).localWords(0), want) << "section " << row.section << " z " << z;
        reset_game_state();
      }
      player_at(5, 0, -100);
      // Both ends have x 3, so the line has no finite slope and needs a case of its own; the
      // player at x 5 counts as past it.
      EXPECT_EQ(run(row, {}, 3, 0, 3, 10).localWords(0), 1) << "a vertical line";
      reset_game_state();
    }
    for (const auto& row : placed<&TestPointInSphere>(kTestPointInSphereCopies)) {
      // The centre is lifted by 15: (0, 15, 0) with radius 10.
      for (const auto& [point, want] : std::vector<std::pair<std::vector<int32_t>, int32_t>>{
               {{0, 15, 0}, 1}, {{10, 15, 0}, 0}, {{0, 25, 0}, 0}, {{6, 23, 0}, 0}, {{6, 22, 0}, 1}, {{0, 0, 0}, 0}}) {
        EXPECT_EQ(run(row, {{0, point[0]}, {1, point[1]}, {2, point[2]}}, FX(0), FX(0), FX(0), FX(10)).localWords(0),
                  want)
            << point[0] << ", " << point[1] << ", " << point[2];
        reset_game_state();
      }
    }
    for (const auto& row : placed<&GetPlayerDistanceToLocalPoint>(kGetPlayerDistanceToLocalPointCopies)) {
      // The point is (local 0, local 2, 0): from the player at (1, 2, 0) to (4, 6, 0), 5.
      player_at(1, 2, 0);
      EXPECT_EQ(run(row, {{0, 4}, {2, 6}}).localWords(4), 5);
      reset_game_state();
      // With x and y equal to the point's, the whole distance comes from z, which shows that the
      // player's z is counted.
      player_at(0, 0, 9.99f);
      EXPECT_EQ(run(row, {{0, 0}, {2, 0}}).localWords(4), 9) << "9.99 truncated";
      reset_game_state();
    }
  });
}

TEST_F(PointGeometry, SnapLocalPointToFloorMovesOnlyOverAFloor) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&SnapLocalPointToFloor>(kSnapLocalPointToFloorCopies)) {
      {
        // The inner scope ends this empty world before the reset, so the second fixture can be
        // built at the same guest address.
        CollisionFixture world(rdram, kWorld);
        world.install();
        const ScriptInstance s = run(row, {{0, 20}, {2, 500}});
        EXPECT_EQ(s.localWords(0), 20) << "no floor: unchanged";
        EXPECT_EQ(s.localWords(2), 500);
      }
      reset_game_state();
      CollisionFixture world(rdram, kWorld);
      // The floor at height 40 lies under the point's x of 20, so local word 2 drops from 500 to
      // 40 + 55 = 95.
      world.add_floor(-100, -100, 100, 100, 40.0f);
      world.install();
      const ScriptInstance s = run(row, {{0, 20}, {2, 500}});
      EXPECT_EQ(s.localWords(0), 20) << "section " << row.section;
      EXPECT_EQ(s.localWords(2), 95) << "the floor's height lifted by 55";
      reset_game_state();
    }
  });
}

}  // namespace
}  // namespace point_geometry_test
}  // namespace game
