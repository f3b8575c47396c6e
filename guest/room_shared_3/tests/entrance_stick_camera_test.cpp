// The rooms' entrance, player-point, stick and camera-yaw unit: every copy registered at
// its unit's base plus the function's offset, run by a script through the call command
// with its section resident, against values worked out by hand from the unit's rules.

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_3/entrance_stick_camera.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace entrance_stick_camera_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kEntrances = 0x80500000;
constexpr int32_t kUntouched = 0x5A5A5A5A;
constexpr int32_t kGoneOn = 77;  // local 5 after the command behind the call ran

class EntranceStickCamera : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
  }
  template <auto Body, size_t N>
  std::vector<guest::CopyRow<guest::NoCopyValues>> placed(const guest::CopyRow<guest::NoCopyValues> (&rows)[N]) {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(rows));
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    for (const auto& [section, address] : sections)
      addresses[section] = address;
    return {std::begin(rows), std::end(rows)};
  }
  // A script that calls the copy, then sets local 5 and pauses; `frames` steps run.
  template <class... Words>
  ScriptInstance run(const guest::CopyRow<guest::NoCopyValues>& row, const std::map<int, int32_t>& locals,
                     Words... args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    const ScriptInstance script = start(bytecode()
                                            .op(op::CALL_NATIVE, ADDR(row.address), args...)
                                            .op(op::ASSIGN, LW(5), kGoneOn)
                                            .op(op::PAUSE_FRAMES, 100)
                                            .end());
    for (int i = 0; i < 16; ++i)
      script.localWords(i) = kUntouched;
    for (const auto& [i, v] : locals)
      script.localWords(i) = v;
    frames(1);
    return script;
  }
  // A local holding a stored float, read back as the script reads it.
  static double as_float(int32_t word) { return (word - ScriptArgWord::kFixedPointZero) / 1024.0; }

  std::map<size_t, addr_t> addresses;
};

TEST_F(EntranceStickCamera, LockSetsOneBitAndKeepsTheOthers) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&DisablePlayerMenusAndAbilities>(kDisablePlayerMenusAndAbilitiesCopies)) {
      guest::store<uint32_t>(rdram, player_record_ptr.address, player_record.address);
      player_record(rdram).flags2() = 0x80000005;
      run(row, {});
      EXPECT_EQ(player_record(rdram).flags2(), 0x80100005u) << row.section;
      run(row, {});  // a second call changes nothing
      EXPECT_EQ(player_record(rdram).flags2(), 0x80100005u) << row.section;
      reset_game_state();
    }
  });
}

TEST_F(EntranceStickCamera, EntranceCoordinatesTruncatedTowardZero) {
  EXPECT_CHILD_OK([&] {
    loaded_room_setup(rdram).entries() = kEntrances;
    const float entrance2[4] = {12.7f, -3.9f, -100.2f, 359.9f};
    for (int i = 0; i < 4; ++i)
      guest::store<float>(rdram, kEntrances + 32 + 4 * static_cast<addr_t>(i), entrance2[i]);
    for (const auto& row : placed<&GetEntranceCoords>(kGetEntranceCoordsCopies)) {
      // Local 0 holds 2.5 as a fixed-point word: entrance 2.
      const ScriptInstance s = run(row, {{0, FX(2.5)}});
      EXPECT_EQ(s.localWords(0), FX(2.5));
      EXPECT_EQ(s.localWords(1), 12) << row.section;
      EXPECT_EQ(s.localWords(2), -3);
      EXPECT_EQ(s.localWords(3), -100);
      EXPECT_EQ(s.localWords(4), 359);
      EXPECT_EQ(s.localWords(5), kGoneOn);
      reset_game_state();
    }
  });
}

TEST_F(EntranceStickCamera, OppositeCameraYawWrappedAndTruncated) {
  EXPECT_CHILD_OK([&] {
    // Yaw + 180 wrapped into [0, 360), truncated: 0 -> 180, 270 -> 90, 180.5 -> 360.5 ->
    // 0.5 -> 0, 179.9 -> 359.9 -> 359.
    const std::vector<std::pair<float, int32_t>> cases = {{0.0f, 180}, {270.0f, 90}, {180.5f, 0}, {179.9f, 359}};
    for (const auto& row : placed<&GetOppositeCameraYaw>(kGetOppositeCameraYawCopies)) {
      for (const auto& [yaw, expected] : cases) {
        data::current_camera_id(rdram) = 2;
        cameras(rdram, 0).yaw() = 45.0f;  // not the current camera
        cameras(rdram, 2).yaw() = yaw;
        const ScriptInstance s = run(row, {});
        EXPECT_EQ(s.localWords(0), expected) << yaw << " section " << row.section;
        reset_game_state();
      }
    }
  });
}

TEST_F(EntranceStickCamera, PointAheadAlongTheHeadingAtThePlayersHeight) {
  EXPECT_CHILD_OK([&] {
    // The player at (10, 5.3, -20): heading 0 points to -z, 90 to +x, 180 to +z.
    struct Case {
      float heading;
      int32_t distance_word;
      double x, z;
    };
    const std::vector<Case> cases = {{0.0f, 50, 10.0, -70.0},
                                     {90.0f, 50, 60.0, -20.0},
                                     {0.0f, FX(-30.0), 10.0, 10.0},  // behind the player
                                     {180.0f, FX(12.5), 10.0, -7.5},
                                     {123.0f, 0, 10.0, -20.0}};  // no distance: the player's own place
    for (const auto& row : placed<&GetPointAtDistanceAheadOfPlayer>(kGetPointAtDistanceAheadOfPlayerCopies)) {
      for (const Case& c : cases) {
        const PlayerRecord player = player_record(rdram);
        player.pos_x() = 10.0f;
        player.pos_y() = 5.3f;
        player.pos_z() = -20.0f;
        player.facing_heading() = c.heading;
        const ScriptInstance s = run(row, {}, c.distance_word);
        EXPECT_NEAR(as_float(s.localWords(0)), c.x, 0.05) << c.heading << " section " << row.section;
        EXPECT_NEAR(as_float(s.localWords(2)), c.z, 0.05) << c.heading;
        // 5.3 stored as trunc(5.3 * 1024) = 5427 1024ths.
        EXPECT_EQ(s.localWords(1), ScriptArgWord::kFixedPointZero + 5427);
        EXPECT_EQ(s.localWords(3), kUntouched);
        EXPECT_EQ(player.pos_x(), 10.0f);  // the player does not move
        EXPECT_EQ(player.pos_z(), -20.0f);
        reset_game_state();
      }
    }
  });
}

TEST_F(EntranceStickCamera, StickDownWaitOnTheCollider) {
  EXPECT_CHILD_OK([&] {
    constexpr int32_t kCollider = 7;
    // (stick x, stick y, decided, local 0): down counts within 60 degrees of straight
    // down, left and right alike; at rest, sideways and up keep waiting.
    const std::vector<std::tuple<int8_t, int8_t, bool, int32_t>> on_collider = {
        {0, 0, false, kUntouched},   {0, -50, true, 1},
        {20, -40, true, 1},          {-20, -40, true, 1},
        {70, 0, false, kUntouched},  {-70, 0, false, kUntouched},
        {10, 40, false, kUntouched}, {0, 60, false, kUntouched},
        {60, -20, false, kUntouched}};  // 60 across, 20 down: about 72 degrees
    for (const auto& row : placed<&WaitForStickDownOnCollider>(kWaitForStickDownOnColliderCopies)) {
      // Off the collider: decided at once, whatever the stick does.
      player_contact(rdram).floor_collider() = 3;
      game_status(rdram).stick_y(0) = -80;
      ScriptInstance s = run(row, {{11, kCollider}});
      EXPECT_EQ(s.localWords(0), 0) << row.section;
      EXPECT_EQ(s.localWords(5), kGoneOn);
      reset_game_state();
      for (const auto& [x, y, decided, local0] : on_collider) {
        player_contact(rdram).floor_collider() = kCollider;
        game_status(rdram).stick_x(0) = x;
        game_status(rdram).stick_y(0) = y;
        s = run(row, {{11, kCollider}});
        EXPECT_EQ(s.localWords(0), local0) << int{x} << "," << int{y} << " section " << row.section;
        EXPECT_EQ(s.localWords(5) == kGoneOn, decided) << int{x} << "," << int{y};
        if (!decided) {
          // Walking off while it waits ends the wait at the next call.
          player_contact(rdram).floor_collider() = -1;
          frames(1);
          EXPECT_EQ(s.localWords(0), 0);
          EXPECT_EQ(s.localWords(5), kGoneOn);
        }
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace entrance_stick_camera_test
}  // namespace game
