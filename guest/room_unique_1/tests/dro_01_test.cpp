// Room dro_01's own functions with the room brought in: the red tree's listener by
// event, laps and the player's bearing, the play-time check at its edge, the point away
// from the player, and the wait at a line.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "room_test.h"
#include "room_unique_1/dro_01.h"

namespace game {
namespace dro_01_test {
namespace {

using namespace game::testing;

constexpr addr_t kRecord = 0x80323000, kNpc = 0x80323400;
std::vector<std::string> launches;
ScriptInstance launch(guest::Rdram rdram, addr_t bytecode, int32_t priority, int32_t state) {
  char t[48];
  std::snprintf(t, sizeof t, "%X %d %d", bytecode, priority, state);
  launches.push_back(t);
  return ScriptInstance(rdram, 0);
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 3);
  return NpcRecord(rdram, kNpc);
}
constexpr double kRadians = std::numbers::pi / 180.0;
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }

class Dro01 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kDro01Section.value);
    test_data::install_trigonometry_tables(rdram);
    launches.clear();
    using recomp::overlays::replace_function;
    replace_function(call::launch_script.address, &guest::entry<&launch>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
  }
  PlayerRecord player() const { return player_record(rdram); }
};

TEST_F(Dro01, TheListenerStartsTheTreeScriptAfterFiveLapsWithThePlayerTowardTheMark) {
  // From the tree (250, -42) the mark (152, -70) lies about 286 degrees round (98 toward
  // -x, 28 toward -z).
  struct Case {
    std::string name;
    int32_t event, laps;
    float x, z;
    bool starts;
  };
  const std::vector<Case> cases = {
      {"toward the mark", 2, 6, 152.0f, -70.0f, true},
      {"due -x: 16 off", 2, 6, 150.0f, -42.0f, true},
      {"due +x", 2, 6, 350.0f, -42.0f, false},
      {"due -z: 74 off", 2, 6, 250.0f, -142.0f, false},
      {"five laps are not enough", 2, 5, 152.0f, -70.0f, false},
      {"a new lap", 1, 9, 152.0f, -70.0f, false},
      {"the orbit begun", 0, 9, 152.0f, -70.0f, false},
      {"past the events", 5, 9, 152.0f, -70.0f, false},
  };
  const OrbitMonitorRecord record(rdram, kRecord);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launches.clear();
    record.lap_count() = c.laps;
    record.state() = kOrbiting;
    player().pos_x() = c.x, player().pos_z() = c.z;
    guest::call_pointer<void(OrbitMonitorRecord, int32_t)>(rdram, call::dro_01_red_tree_orbit_listener.address, record,
                                                           c.event);
    EXPECT_EQ(launches, c.starts ? std::vector<std::string>{"80248504 1 0"} : std::vector<std::string>{});
    EXPECT_EQ(record.state(), c.starts ? kOrbitReset : kOrbiting);
  }
}

TEST_F(Dro01, ThirtyMinutesAfterTheStampThePlayTimeHasElapsed) {
  struct Case {
    uint32_t stamp, now;
    int32_t local;
  };
  // 30 minutes are 108,000 sixtieths; the difference wraps as an unsigned word.
  for (const Case& c :
       {Case{1000, 109000, 0}, Case{1000, 108999, 1}, Case{0, 0, 1}, Case{0xFFFFFF00u, 100, 1}, Case{5000, 4000, 0}}) {
    SCOPED_TRACE(c.now);
    player_stats(rdram).play_time_stamp_b() = static_cast<int32_t>(c.stamp);
    player_stats(rdram).play_time() = static_cast<int32_t>(c.now);
    EXPECT_EQ(run_native(call::dro_01_CheckPlayTimeElapsed.address, true), 2);
    EXPECT_EQ(script.localWords(0), c.local);
  }
}

TEST_F(Dro01, ThePointTurnsFromTheNpcsBearingAwayFromThePlayer) {
  script.ownerNpcId() = 3;
  const NpcRecord npc(rdram, kNpc);
  npc.pos().x() = 183.0f, npc.pos().z() = -125.0f;  // due -z of the centre: bearing 0
  struct Case {
    float player_x, player_z;
    int32_t x, z;
  };
  // Turn 30 + 5, reach 30 + 10: -35 degrees when the player is to the +x side (90) or on
  // the NPC's own bearing, +35 to the -x side (270). x = 183 + 40 sin, z = -75 - 40 cos.
  const Case cases[] = {{233.0f, -75.0f, 160, -107}, {183.0f, -200.0f, 160, -107}, {133.0f, -75.0f, 205, -107}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    randoms = RandomScript{{5, 10}, {}};
    player().pos_x() = c.player_x, player().pos_z() = c.player_z;
    EXPECT_EQ(run_native(call::dro_01_PickPointAwayFromPlayer.address, true), 2);
    EXPECT_EQ(script.localWords(0), c.x);
    EXPECT_EQ(script.localWords(1), c.z);
    EXPECT_EQ(randoms.asked, (std::vector<int32_t>{10, 20}));
  }
}

TEST_F(Dro01, TheLineWaitHoldsWhileThePlayerIsOnOrPastTheLine) {
  struct Case {
    float x, z;
    int32_t status, local;
  };
  // Through (0, 0) and (10, 20): z = 2 x.
  for (const Case& c :
       {Case{5.0f, 10.0f, 0, 1}, Case{5.0f, 11.0f, 0, 1}, Case{5.0f, 9.0f, 2, 0}, Case{-3.0f, -7.0f, 2, 0}}) {
    SCOPED_TRACE(c.z);
    player().pos_x() = c.x, player().pos_z() = c.z;
    script.localWords(0) = 5;
    words({0, 0, 10, 20});
    EXPECT_EQ(run_native(call::dro_01_WaitForPlayerAcrossLine.address, true), c.status);
    EXPECT_EQ(script.localWords(0), c.local);
  }
}

}  // namespace
}  // namespace dro_01_test
}  // namespace game
