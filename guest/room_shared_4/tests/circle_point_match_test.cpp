// The circle point, table match and player spin: each copy, called through the lookup
// with its section resident. The circle point's offsets come from the centre in the
// script's array, the radius and the current camera's yaw truncated to whole degrees;
// the match compares local 0 with its own room's table and keeps the two counts; the
// spin turns the player's heading on 61 calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/circle_point_match.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace circle_point_match_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80381000, kArray = 0x80381100;

int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }
int32_t array_word(int32_t k) { return ScriptArgWord::variable(VarSpace::ArrayWords, k).word; }

class CirclePointMatch : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    script.arrayAddress() = kArray;
  }
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(CirclePointMatch, EachCirclePointCopyGivesTheOffsetToThePointAQuarterTurnFromTheCamerasWholeDegreeYaw) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      float yaw;
      int32_t centre_x, centre_z, reference_x, reference_z, radius;
      int32_t dx, dz;  // worked out with cos and sin of the truncated yaw
    };
    const std::vector<Case> cases = {
        // Radius 0: the centre less the reference.
        {"radius 0", 123.4f, 77, -41, 7, 9, 0, 70, -50},
        // Yaw 0: x 500 - 100 * 1 = 400, z 200 - 100 * 0 = 200.
        {"yaw 0", 0.0f, 500, 200, 100, -50, 100, 300, 250},
        // Yaw -0.5 is angle 0, not -1 (which would give z 200 + 1.7 = 201).
        {"yaw -0.5", -0.5f, 500, 200, 0, 0, 100, 400, 200},
        // Yaw 89.9 is angle 89: x -1 - 100 * 0.017452 = -2.745 -> -2 (toward zero), z 50 - 99.985 = -49.985
        // -> -49; then the reference (10, -20) is subtracted.
        {"yaw 89.9", 89.9f, -1, 50, 10, -20, 100, -12, -29},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetCameraCirclePointDeltaCopies);
    for (const auto& row : kGetCameraCirclePointDeltaCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&GetCameraCirclePointDelta>(row, sections, kGetCameraCirclePointDeltaSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // The current camera is camera 2; the others' yaws would give other points.
        data::current_camera_id(rdram) = 2;
        for (int32_t i = 0; i < 4; ++i)
          cameras(rdram, i).yaw() = i == 2 ? c.yaw : 200.0f;
        guest::store<int32_t>(rdram, kArray + 4, c.centre_x);
        guest::store<int32_t>(rdram, kArray + 12, c.centre_z);
        // The reference comes through locals, the radius as it stands.
        script.localWords(4) = c.reference_x;
        const int32_t words[] = {local_word(4), c.reference_z, c.radius, local_word(8), local_word(9)};
        for (int k = 0; k < 5; ++k)
          guest::store<int32_t>(rdram, kArgs + 4 * k, words[k]);
        script.argPointer() = kArgs;
        EXPECT_EQ(run(row.address, false), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(8), c.dx) << where;
        EXPECT_EQ(script.localWords(9), c.dz) << where;
        EXPECT_EQ(script.argPointer(), kArgs) << where;
      }
    }
  });
}

TEST_F(CirclePointMatch, TheZOffsetComesFromTheCentreAsItWasWhenTheXOffsetOverwritesIt) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kGetCameraCirclePointDeltaCopies[2];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetCameraCirclePointDeltaCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    data::current_camera_id(rdram) = 0;
    cameras(rdram, 0).yaw() = 0.0f;
    guest::store<int32_t>(rdram, kArray + 4, 500);
    guest::store<int32_t>(rdram, kArray + 12, 200);
    // x offset into element 3 itself: 500 - 100 = 400; z stays 200 - 100 * 0 = 200.
    const int32_t words[] = {0, 0, 100, array_word(3), local_word(2)};
    for (int k = 0; k < 5; ++k)
      guest::store<int32_t>(rdram, kArgs + 4 * k, words[k]);
    script.argPointer() = kArgs;
    EXPECT_EQ(run(row.address, true), kScriptDoneGoOn);
    EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 12), 400);
    EXPECT_EQ(script.localWords(2), 200);
  });
}

TEST_F(CirclePointMatch, EachMatchCopyComparesLocalZeroWithItsOwnRoomsTableAndKeepsTheCounts) {
  EXPECT_CHILD_OK([&] {
    const int32_t index_byte = ScriptArgWord::variable(VarSpace::SaveBytes, 352).word;
    struct Case {
      const char* name;
      int32_t index;  // save byte 352
      int32_t local;  // local 0 on entry
      uint16_t attempts, successes;
      int32_t answer;
      uint16_t attempts_after, successes_after;
    };
    // Entry 5 of the table holds 200, entry -2 holds 7.
    const std::vector<Case> cases = {
        {"match", 5, 200, 10, 3, 1, 11, 4},
        {"no match", 5, 201, 10, 3, 0, 11, 3},
        {"256 above the entry", 5, 456, 0, 0, 0, 1, 0},
        {"the entry as a signed byte", 5, -56, 0, 0, 0, 1, 0},
        {"a negative index", -2, 7, 998, 0, 1, 999, 1},
        {"attempts held at 999", 5, 200, 999, 0xFFFF, 1, 999, 0},
        {"attempts above 999 stay", -2, 8, 0xFFFF, 2, 0, 0xFFFF, 2},
    };
    const auto sections = guest::testing::bind_copy_sections<TableMatchCopy>(kCheckTableMatchCopies);
    const PlayerStatsRecord stats = player_stats(rdram);
    for (const auto& row : kCheckTableMatchCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CheckTableMatch>(row, sections, kCheckTableMatchSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // Every other room's table would match at both entries.
        for (const auto& other : kCheckTableMatchCopies)
          for (const int32_t i : {5, -2})
            guest::store<uint8_t>(rdram, other.values.match_table + static_cast<addr_t>(i),
                                  static_cast<uint8_t>(c.local));
        guest::store<uint8_t>(rdram, row.values.match_table + 5, 200);
        guest::store<uint8_t>(rdram, row.values.match_table - 2, 7);
        evt_store_int(rdram, ScriptInstance(rdram, 0), index_byte, c.index);
        stats.match_attempts() = c.attempts;
        stats.match_successes() = c.successes;
        script.localWords(0) = c.local;
        EXPECT_EQ(run(row.address, true), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(0), c.answer) << where;
        EXPECT_EQ(stats.match_attempts(), c.attempts_after) << where;
        EXPECT_EQ(stats.match_successes(), c.successes_after) << where;
      }
    }
  });
}

TEST_F(CirclePointMatch, EachSpinCopyTurnsThePlayersHeadingOnSixtyOneCalls) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpinPlayerHeadingCopies);
    const PlayerRecord player = player_record(rdram);
    for (const auto& row : kSpinPlayerHeadingCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpinPlayerHeading>(row, sections, kSpinPlayerHeadingSize));
      player.facing_heading() = 0.0f;
      script.scratch(0) = 5;  // a leftover: the first call sets 60
      for (int n = 1; n <= 61; ++n) {
        EXPECT_EQ(run(row.address, n == 1), n == 61 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
        EXPECT_EQ(player.facing_heading(), static_cast<float>((30 * n) % 360)) << where << " call " << n;
      }
      // One turn taken off at most, and none added.
      struct Case {
        float start, after;
      };
      for (const Case& c : std::vector<Case>{{350.0f, 20.0f}, {-40.0f, -10.0f}, {750.0f, 420.0f}}) {
        player.facing_heading() = c.start;
        EXPECT_EQ(run(row.address, true), kScriptBlocked) << where;
        EXPECT_EQ(player.facing_heading(), c.after) << where << " from " << c.start;
      }
    }
  });
}

}  // namespace
}  // namespace circle_point_match_test
}  // namespace game
