// The patrol's walk start (state 0), next point (state 4) and route rejoin (state 15),
// every room's copy called through the lookup with its section resident; each room's
// walk-speed divisor is a sentinel at its copy's own address, the other rooms' a value
// that would show. A stand-in finds the NPC, another answers the ground distances from
// the case's own list and records what it was asked.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {
namespace patrol_route_states_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kTerritory = 0x80310D00;

constexpr uint32_t kRoamSpeedBits = 0x7F812345;  // a signalling NaN: copied, never computed with
constexpr float kNpcX = -12.5f, kNpcZ = 8.0f;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

NpcRecord find_patroller(guest::Rdram rdram, int32_t id) {
  // A negative id has to arrive with its sign, so reading the field as unsigned would be noticed.
  EXPECT_EQ(id, -6);
  return NpcRecord(rdram, kNpc);
}

// The distances the case gives, one a call, and the arguments of each call.
std::vector<float> distances;
// Its size also serves as the position in distances, so clearing it starts the answers again from
// the first.
std::vector<std::array<float, 4>> asked;
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  asked.push_back({x1, z1, x2, z2});
  // The call has already been recorded, so its answer is at size - 1. Past the end of the list the
  // answer is far above the 32767 limit on the nearest search, so an extra call can't win and
  // shows up only in the number of calls.
  return asked.size() <= distances.size() ? distances[asked.size() - 1] : 1.0e9f;
}

// Point i of the test's route; its y is the case's.
float point_x(int32_t i) { return static_cast<float>(100 * i - 7); }
// Mirrors what SetUp stores as integers. Point 2 is at x = 193 and z = -97, so both axes differ
// from point to point.
float point_z(int32_t i) { return static_cast<float>(3 - 50 * i); }

class PatrolRouteStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (addr_t a = kScript; a < kTerritory + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = -6;
    enemy.animations() = kAnimations;
    enemy.territory() = kTerritory;
    // Slot numbers are part of the values, so 0x00D10001 on the NPC means that slot 1 was chosen.
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00D10000 + i;
    npc.pos().x() = kNpcX, npc.pos().y() = 50.0f, npc.pos().z() = kNpcZ;
    npc.yaw() = 33.0f;
    // Written as an integer word, because passing a signalling NaN through a float may change its
    // bits, and the tests compare those bits.
    guest::store<uint32_t>(rdram, settings.roam_speed().address(), kRoamSpeedBits);
    for (int32_t i = 0; i < kPatrolPoints; ++i) {
      territory.point_x(i) = 100 * i - 7;
      territory.point_y(i) = 1000 + i;
      territory.point_z(i) = 3 - 50 * i;
    }
  }
  // Called first inside each test's child, since the steps look up the NPC as soon as they run.
  void stand_in() {
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_patroller>);
    recomp::overlays::replace_function(call::planar_distance.address, &guest::entry<&distance>);
  }
  template <auto Body>
  void step(addr_t address) {
    // The view is at address 0, as no view is laid out for these states; they work from the
    // script, the settings and the enemy's territory.
    guest::call_copy<Body>(rdram, address, script, settings, AiTerritoryView(rdram, 0));
  }
  // The sentinel divisor at the row's address, and at every other copy's one that shows.
  template <size_t N>
  void place_divisors(const guest::CopyRow<PatrolWalkSpeedCopy> (&rows)[N], const PatrolWalkSpeedCopy& own,
                      double divisor) {
    // The loop covers the row's own address too, so the real divisor has to be stored after it. A
    // copy that reads another room's divisor turns a word of 9 into 0.009 instead of 4.5.
    for (const auto& other : rows)
      guest::store<double>(rdram, other.values.walk_speed_divisor, 1000.0);
    guest::store<double>(rdram, own.walk_speed_divisor, divisor);
  }
  // The move speed the walk speed word gives: the roam speed's bits, or the word over
  // the divisor in double precision, rounded once.
  void expect_walk_speed(int32_t word, double divisor, const std::string& where) {
    // Only a negative word selects the roam speed; 0 is a real speed of 0. The roam case compares
    // bits because a NaN never equals itself. For a word of 9, divisors of 2.0 and 2.5 give 4.5
    // and 3.6.
    if (word < 0)
      EXPECT_EQ(guest::load<uint32_t>(rdram, npc.move_speed().address()), kRoamSpeedBits) << where;
    else
      EXPECT_EQ(npc.move_speed(), static_cast<float>(static_cast<double>(word) / divisor)) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
  const PatrolTerritory territory{rdram, kTerritory};
};

TEST_F(PatrolRouteStates, WalkStartHeadsForTheNearestPoint) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<PatrolWalkSpeedCopy>>(kPatrolAiWalkStartCopies));
    ASSERT_EQ(std::size(kPatrolAiWalkStartCopies), 30u);
    struct Start {
      const char* what;
      int32_t count;
      std::vector<float> distances;
      // Kept apart from count because the two differ: a count of -3 asks for no distance, and 12
      // asks for ten.
      int32_t asked;  // distances computed, points 0 on
      int32_t nearest;
      int32_t walk_speed;
    };
    // The search begins at point 0 with a limit of 32767, and a point must be strictly closer to
    // take over. So the second 12.5 loses to the first, 32767 itself is not near enough, and a NaN
    // is passed over. In the last case 0.25 and 0.125 would win if slots ten and eleven were
    // looked at, but 0.5 at index 9 does.
    const Start starts[] = {
        {"ties go to the lower index", 4, {30.0f, 12.5f, 12.5f, 40.0f}, 4, 1, 9},
        {"standing on point 2", 5, {10.0f, 10.0f, 0.0f, 3.0f, 0.0f}, 5, 2, -1},
        {"no points", 0, {}, 0, 0, 0},
        {"a negative count", -3, {}, 0, 0, 7},
        {"every point out of reach", 2, {32767.0f, 40000.0f}, 2, 0, 3},
        {"a distance that does not compare", 2, {kNan, 7.0f}, 2, 1, 1},
        // More points than the ten slots: the route is the ten, never the words after.
        {"a count past the slots", 12, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0.5f, 0.25f, 0.125f}, 10, 9, 0},
    };
    // Changes with each row, so a divisor left from the row before gives the wrong speed.
    double divisor = 2.0;
    for (const auto& row : kPatrolAiWalkStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&patrol_ai_walk_start>(row, sections));
      place_divisors(kPatrolAiWalkStartCopies, row.values, divisor);
      for (const Start& c : starts) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        territory.point_count() = c.count;
        territory.walk_speed() = c.walk_speed;
        distances = c.distances;
        asked.clear();
        // No case expects 7 for the point or 5 for the counter, so both must really be written,
        // even when there are no points.
        patrol_point(script) = 7;
        ai_counter(script) = 5;
        ai_state(script) = 0;
        npc.animation() = 0;
        step<&patrol_ai_walk_start>(row.address);
        // Has to stop here on a mismatch, because the loop below indexes asked up to the expected
        // number.
        ASSERT_EQ(asked.size(), static_cast<size_t>(c.asked)) << where;
        for (int32_t i = 0; i < c.asked; ++i) {
          const std::array<float, 4> expected{kNpcX, kNpcZ, point_x(i), point_z(i)};
          EXPECT_EQ(asked[static_cast<size_t>(i)], expected) << where << " point " << i;
        }
        EXPECT_EQ(patrol_point(script), c.nearest) << where;
        EXPECT_EQ(ai_counter(script), 0) << where;
        EXPECT_EQ(npc.animation(), 0x00D10001u) << where;
        expect_walk_speed(c.walk_speed, divisor, where);
        EXPECT_EQ(ai_state(script), 1) << where;
      }
      divisor += 0.5;
    }
  });
}

TEST_F(PatrolRouteStates, NextPointGoesRoundTheRoute) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<PatrolWalkSpeedCopy>>(kPatrolAiNextPointCopies));
    ASSERT_EQ(std::size(kPatrolAiNextPointCopies), 30u);
    struct Next {
      int32_t count, index, next, walk_speed;
    };
    // The index goes up by one and returns to 0 on reaching the count, which is held to ten. With
    // a count of 4, index 1 gives 2 and 3 gives 0; index 6 and counts of 0 or -2 also give 0. With
    // a count of 12, 8 gives 9 and 9 gives 0.
    const Next nexts[] = {{4, 1, 2, 9},  {4, 3, 0, -1}, {1, 0, 0, 0},  {0, 5, 0, 4},
                          {-2, 0, 0, 6}, {4, 6, 0, -5}, {12, 8, 9, 2}, {12, 9, 0, 2}};
    double divisor = 3.0;
    for (const auto& row : kPatrolAiNextPointCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&patrol_ai_next_point>(row, sections));
      place_divisors(kPatrolAiNextPointCopies, row.values, divisor);
      for (const Next& c : nexts) {
        const std::string where = "section " + std::to_string(row.section) + " count " + std::to_string(c.count) +
                                  " index " + std::to_string(c.index);
        territory.point_count() = c.count;
        territory.walk_speed() = c.walk_speed;
        asked.clear();
        patrol_point(script) = c.index;
        ai_counter(script) = 3;  // a skipped pause's period count stays
        ai_state(script) = 4;
        npc.animation() = 0;
        step<&patrol_ai_next_point>(row.address);
        EXPECT_EQ(patrol_point(script), c.next) << where;
        EXPECT_EQ(ai_counter(script), 3) << where;
        EXPECT_EQ(npc.animation(), 0x00D10001u) << where;
        expect_walk_speed(c.walk_speed, divisor, where);
        EXPECT_EQ(ai_state(script), 1) << where;
        // The next point follows from the order of the route alone, so no distance may be asked
        // for.
        EXPECT_TRUE(asked.empty()) << where;
      }
      divisor *= 1.25;
    }
  });
}

TEST_F(PatrolRouteStates, RejoinTakesTheFirstPointNotAboveFromTheCurrentOne) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kPatrolAiRejoinRouteCopies));
    ASSERT_EQ(std::size(kPatrolAiRejoinRouteCopies), 30u);
    struct Rejoin {
      const char* what;
      std::vector<int32_t> heights;  // of points 0 on; the count is their number
      int32_t count;
      float npc_y;
      int32_t index, rejoined;
    };
    // The scan starts at the current index, stops at the count and takes the first height at or
    // below the NPC's; if none qualifies the index stays. From index 2 with heights 90 and 20 and
    // the NPC at 50 it reaches 3. In the third case point 0 is low enough but lies behind, so
    // index 1 is kept.
    const Rejoin rejoins[] = {
        {"the first lower point onward", {80, 40, 90, 20}, 4, 50.0f, 0, 1},
        {"the current point is low enough", {80, 40, 90, 20}, 4, 50.0f, 1, 1},
        {"never back past the current point", {10, 90, 95, 99}, 4, 50.0f, 1, 1},
        {"on from the current point", {80, 40, 90, 20}, 4, 50.0f, 2, 3},
        {"a point at the NPC's height", {60, 50}, 2, 50.0f, 0, 1},
        {"an index at the count", {10, 10}, 2, 50.0f, 2, 2},
        {"a height that does not compare", {10, 10}, 2, kNan, 0, 0},
        {"no points", {}, 0, 50.0f, 0, 0},
        {"an index below the route", {10, 10}, 2, 50.0f, -1, -1},
        // Ten slots above the NPC, and 0 in the word where an eleventh height would lie: only
        // the slots count.
        {"a count past the slots", {90, 90, 90, 90, 90, 90, 90, 90, 90, 90}, 12, 50.0f, 3, 3},
    };
    for (const auto& row : kPatrolAiRejoinRouteCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&patrol_ai_rejoin_route>(row, sections));
      for (const Rejoin& c : rejoins) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        // Slots past the list keep earlier heights. For the index at the count, slot 3 still holds
        // 20 from the case before, so a scan that ignored the count of 2 would end on 3 and not
        // stay on 2.
        for (size_t i = 0; i < c.heights.size(); ++i)
          territory.point_y(static_cast<int32_t>(i)) = c.heights[i];
        territory.point_count() = c.count;
        territory.walk_speed() = 0;  // never the speed here
        npc.pos().y() = c.npc_y;
        patrol_point(script) = c.index;
        ai_counter(script) = 4;
        ai_state(script) = 15;
        npc.animation() = 0;
        npc.move_speed() = 6.0f;
        step<&patrol_ai_rejoin_route>(row.address);
        EXPECT_EQ(patrol_point(script), c.rejoined) << where;
        // Bits again, because the value is a NaN. The territory's speed of 0 and the old 6.0 must
        // both have been passed over.
        EXPECT_EQ(guest::load<uint32_t>(rdram, npc.move_speed().address()), kRoamSpeedBits) << where;
        EXPECT_EQ(npc.animation(), 0x00D10001u) << where;
        EXPECT_EQ(ai_counter(script), 0) << where;
        EXPECT_EQ(ai_state(script), 1) << where;
        // Rejoining only picks the target; turning and moving toward it are left to state 1.
        EXPECT_EQ(npc.yaw(), 33.0f) << where;
        EXPECT_EQ(npc.pos().x(), kNpcX) << where;
      }
    }
  });
}

}  // namespace
}  // namespace patrol_route_states_test
}  // namespace game
