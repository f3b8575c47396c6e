// The floating patroller's walk step (state 1) and pause step (state 3), every room's copy
// called through the lookup with its section resident. Stand-ins find the NPC, answer the
// heading, move the NPC along the route's axis and answer the floor probe; the heights
// and arrivals expected are worked out from the game's behaviour by hand.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/zid_patrol.h"

namespace game {
namespace zid_patrol_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80320000;
constexpr addr_t kEnemy = 0x80320400;
constexpr addr_t kAnimations = 0x80320500;
constexpr addr_t kTerritory = 0x80320600;
constexpr addr_t kNpc = 0x80320800;
constexpr addr_t kSettings = 0x80320C00;
constexpr addr_t kView = 0x80320D00;

constexpr float kHeading = 33.0f;  // what the heading stand-in answers

NpcRecord find_zid(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 9);
  return NpcRecord(rdram, kNpc);
}

struct World {
  bool floor_hit = false;
  float floor = 0.0f;
  std::vector<std::array<float, 4>> headings;  // from x, z, to x, z
  std::vector<std::array<float, 2>> moves;     // distance, heading
  std::vector<std::array<float, 4>> probes;    // x, y, z, length
};
World world;

float heading_to(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.headings.push_back({x1, z1, x2, z2});
  return kHeading;
}
// The routes of these cases run along -z: the move takes the NPC that far toward -z.
void move(guest::Rdram rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
  NpcRecord(rdram, kNpc).pos().z() = npc.pos().z() - distance;
}
int32_t probe_floor(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  world.probes.push_back({guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
                          guest::load<float>(rdram, length)});
  if (!world.floor_hit)
    return 0;
  guest::store<float>(rdram, y, world.floor);
  return 1;
}

class ZidPatrolStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 9, kView + 0x20);
    enemy.territory() = kTerritory;
    set_animations(enemy, kAnimations, 0x00D70000);
    territory.point_count() = 3;
    for (int k = 0; k < kPatrolPoints; ++k) {
      territory.point_x(k) = 10;
      territory.point_y(k) = 900 + k;  // a height no case walks to
      territory.point_z(k) = -500;
    }
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_zid>);
    recomp::overlays::replace_function(call::angle_to_point.address, &guest::entry<&heading_to>);
    recomp::overlays::replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
  }
  // The NPC at (10, y, 50) heading for point `point` at (10, lift, point_z).
  void lay_out(int32_t point, float y, int32_t lift, int32_t point_z) {
    ai_state(script) = 1;
    patrol_point(script) = point;
    territory.point_y(point < 0 || point >= kPatrolPoints ? 0 : point) = lift;
    territory.point_z(point < 0 || point >= kPatrolPoints ? 0 : point) = point_z;
    npc.pos().x() = 10.0f, npc.pos().y() = y, npc.pos().z() = 50.0f;
    npc.yaw() = 270.0f;
    npc.move_speed() = 3.0f;
    npc.collision_mask() = 0x40000;
    npc.state_timer() = 4;
    npc.animation() = 0x00E00001;
  }
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const PatrolTerritory territory{rdram, kTerritory};
};

// One step: the heading to the point, the move at the move speed, the probe from the
// point's height above the NPC (after the move) 1000 down, the height moved at most 2
// toward that height above the floor (twice it above the NPC with no floor), and the
// pause once the NPC is within one move speed of the point.
TEST_F(ZidPatrolStates, WalkStepGlidesAtThePointsHeightAboveTheFloor) {
  EXPECT_CHILD_OK([&] {
    struct Walk {
      int32_t point;
      float y;
      int32_t lift, point_z;
      bool floor_hit;
      float floor;
      std::vector<float> heights;  // after each step
      int32_t state;               // after the last
    };
    const std::vector<Walk> cases = {
        {1, 120.0f, 20, -50, true, 100.0f, {120.0f}, 1},                          // settled at F + 20
        {1, 113.0f, 20, -50, true, 100.0f, {115.0f, 117.0f, 119.0f, 120.0f}, 1},  // 7 below: 2, 2, 2, 1
        {2, 130.0f, 20, -50, true, 100.0f, {128.0f, 126.0f}, 1},                  // sinking by 2
        {0, 118.0f, 20, -50, true, 100.0f, {120.0f}, 1},                          // exactly 2: straight there
        {0, 122.0f, 20, -50, true, 100.0f, {120.0f}, 1},                          // exactly -2
        {1, 50.0f, 20, -50, false, 0.0f, {52.0f, 54.0f}, 1},                      // no floor: rising on
        {1, 50.0f, 0, -50, false, 0.0f, {50.0f}, 1},                              // no height, no floor
        {1, 50.0f, 1, -50, false, 0.0f, {50.0f + 2.0f * 1.0f}, 1},                // twice 1 above: 2
        {1, 120.0f, 20, 44, true, 100.0f, {120.0f}, 2},                           // 3 left after the step
        {1, 120.0f, 20, 48, true, 100.0f, {120.0f}, 2},                           // overshot by 1
        {1, 120.0f, 20, 43, true, 100.0f, {120.0f}, 1},                           // 4 left: walking on
        {12, 120.0f, 20, 44, true, 100.0f, {120.0f}, 2},                          // past the slots: point 0
        {-1, 120.0f, 20, 44, true, 100.0f, {120.0f}, 2},
    };
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kZidAiWalkStepCopies));
    ASSERT_EQ(std::size(kZidAiWalkStepCopies), 2u);
    for (const auto& row : kZidAiWalkStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zid_ai_walk_step>(row, sections));
      for (const Walk& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " point " + std::to_string(c.point) +
                                  " y " + std::to_string(c.y) + " z " + std::to_string(c.point_z);
        lay_out(c.point, c.y, c.lift, c.point_z);
        world = World{};
        world.floor_hit = c.floor_hit;
        world.floor = c.floor;
        std::vector<float> heights;
        std::vector<std::array<float, 4>> probes;
        for (size_t i = 0; i < c.heights.size(); ++i) {
          const float z = npc.pos().z() - 3.0f;  // where this step's move leaves the NPC
          probes.push_back({10.0f, npc.pos().y() + static_cast<float>(c.lift), z, 1000.0f});
          step<&zid_ai_walk_step>(row.address);
          heights.push_back(npc.pos().y());
        }
        EXPECT_EQ(heights, c.heights) << where;
        EXPECT_EQ(world.probes, probes) << where;
        ASSERT_FALSE(world.headings.empty()) << where;
        EXPECT_EQ(world.headings[0], (std::array<float, 4>{10.0f, 50.0f, 10.0f, static_cast<float>(c.point_z)}))
            << where;
        EXPECT_EQ(world.moves.front(), (std::array<float, 2>{3.0f, kHeading})) << where;
        EXPECT_EQ(npc.yaw(), kHeading) << where;
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(npc.animation(), 0x00E00001u) << where;
        EXPECT_EQ(npc.state_timer(), 4) << where;
      }
    }
  });
}

// The pause counts its 16-bit timer down and ends on the call that takes it below zero:
// the idle animation and the next point.
TEST_F(ZidPatrolStates, PauseStepEndsBelowZero) {
  EXPECT_CHILD_OK([&] {
    struct Pause {
      int16_t timer, after;
      int32_t state;
      uint32_t animation;
    };
    const std::vector<Pause> cases = {
        {5, 4, 3, 0x00E00001},   {1, 0, 3, 0x00E00001},          {0, -1, 4, 0x00D70000},
        {-7, -8, 4, 0x00D70000}, {-32768, 32767, 3, 0x00E00001},  // wraps to a long pause
    };
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kZidAiPauseStepCopies));
    ASSERT_EQ(std::size(kZidAiPauseStepCopies), 2u);
    for (const auto& row : kZidAiPauseStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zid_ai_pause_step>(row, sections));
      for (const Pause& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(c.timer);
        lay_out(0, 5.0f, 0, 0);
        ai_state(script) = 3;
        npc.state_timer() = c.timer;
        world = World{};
        step<&zid_ai_pause_step>(row.address);
        EXPECT_EQ(npc.state_timer(), c.after) << where;
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(npc.animation(), c.animation) << where;
        EXPECT_EQ(npc.pos().y(), 5.0f) << where;
        EXPECT_TRUE(world.moves.empty() && world.probes.empty()) << where;
      }
    }
  });
}

}  // namespace
}  // namespace zid_patrol_states_test
}  // namespace game
