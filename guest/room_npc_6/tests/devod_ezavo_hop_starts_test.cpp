// The Devod Ezavo's two hop starts, every room's copy called through the lookup with its
// section resident. The base starts and the draw are recording stand-ins; each case
// compares the calls, in order, and the NPC left behind with the take-off speeds and the
// gravity of the game's.

#include <gtest/gtest.h>

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_npc_6/devod_ezavo_hopping.h"

namespace game {
namespace devod_ezavo_hop_starts_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

struct World {
  std::deque<int32_t> draws;
  std::vector<std::string> log;
};
World world;

NpcRecord find_gnasher(guest::Rdram rdram, int32_t id) {
  world.log.push_back("find " + std::to_string(id));
  return NpcRecord(rdram, kNpc);
}
int32_t draw(guest::Rdram, int32_t bound) {
  world.log.push_back("random " + std::to_string(bound));
  if (world.draws.empty()) {
    ADD_FAILURE() << "a draw more than the case gives";
    return 0;
  }
  const int32_t d = world.draws.front();
  world.draws.pop_front();
  return d;
}
void expect_arguments(ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  EXPECT_EQ(script.address(), kScript);
  EXPECT_EQ(settings.address(), kSettings);
  EXPECT_EQ(view.address(), kView);
}
// The base starts leave their marks, which the hop starts must keep; each also sets a
// vertical speed of its own, which the hop start must replace.
void roam_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  expect_arguments(script, settings, view);
  world.log.push_back("roam begin");
  const NpcRecord npc(rdram, kNpc);
  npc.yaw() = 135.0f, npc.move_speed() = 1.75f, npc.state_timer() = 21, npc.vertical_speed() = -4.0f;
  ai_state(script) = 1;
}
void pursue_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  expect_arguments(script, settings, view);
  world.log.push_back("pursue begin");
  const NpcRecord npc(rdram, kNpc);
  npc.yaw() = 12.0f, npc.move_speed() = 3.5f, npc.state_timer() = 6, npc.vertical_speed() = -4.0f;
  ai_state(script) = 13;
}

class DevodEzavoHopStarts : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 9, kView + 0x20);
  }
  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_gnasher>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&roam_begin>);
    replace_function(call::enemy_ai_pursue_begin.address, &guest::entry<&pursue_begin>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

struct Start {
  const char* family;
  int32_t draw;
  float take_off;  // worked out by hand: the start's base plus the draw
};

// Both starts on every copy: the base start first, then the one draw of 0 to 5; the hop
// leaves at the base speed plus the draw under a gravity of 1.5, and the base start's
// timer, turn, speed and state stand.
TEST_F(DevodEzavoHopStarts, EachStartLaunchesItsHop) {
  const std::vector<Start> roam = {{"roam", 0, 8.0f}, {"roam", 5, 13.0f}, {"roam", 3, 11.0f}};
  const std::vector<Start> pursue = {{"pursue", 0, 5.0f}, {"pursue", 5, 10.0f}, {"pursue", 2, 7.0f}};
  const auto run = [&]<auto Body>(const auto& rows, const std::vector<Start>& starts, const char* begin, float yaw,
                                  float speed, int16_t timer, int32_t state) {
    EXPECT_CHILD_OK([&] {
      stand_in();
      ASSERT_EQ(std::size(rows), 3u);
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(rows));
      for (const auto& row : rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
        for (const Start& s : starts) {
          const std::string where =
              std::string(s.family) + " section " + std::to_string(row.section) + " draw " + std::to_string(s.draw);
          npc.flags() = 0x00040801, npc.jump_scale() = 0.75f, npc.vertical_speed() = 2.0f;
          npc.yaw() = 90.0f, npc.move_speed() = 0.5f, npc.state_timer() = 40;
          npc.pos().x() = -12.5f, npc.pos().y() = 30.0f, npc.pos().z() = 8.0f;
          ai_state(script) = state - 1;
          world = World{};
          world.draws = {s.draw};
          guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, kSettings),
                                 AiTerritoryView(rdram, kView));
          EXPECT_EQ(world.log, (std::vector<std::string>{"find 9", begin, "random 5"})) << where;
          EXPECT_EQ(npc.vertical_speed(), s.take_off) << where;
          EXPECT_EQ(npc.jump_scale(), 1.5f) << where;
          EXPECT_EQ(npc.yaw(), yaw) << where;
          EXPECT_EQ(npc.move_speed(), speed) << where;
          EXPECT_EQ(npc.state_timer(), timer) << where;
          EXPECT_EQ(ai_state(script), state) << where;
          EXPECT_EQ(npc.flags(), 0x00040801u) << where;
          EXPECT_EQ(npc.pos().x(), -12.5f) << where;
          EXPECT_EQ(npc.pos().y(), 30.0f) << where;
          EXPECT_EQ(npc.pos().z(), 8.0f) << where;
        }
      }
    });
  };
  run.operator()<&stone_gnasher_ai_roam_start>(kStoneGnasherAiRoamStartCopies, roam, "roam begin", 135.0f, 1.75f, 21,
                                               1);
  run.operator()<&stone_gnasher_ai_pursue_start>(kStoneGnasherAiPursueStartCopies, pursue, "pursue begin", 12.0f, 3.5f,
                                                 6, 13);
}

}  // namespace
}  // namespace devod_ezavo_hop_starts_test
}  // namespace game
