// The hovering spell caster's relocation flight, every room's copy called through the
// lookup with its section resident; each room's constants are planted at the copy's own
// addresses. Stand-ins find the NPC, draw the random numbers, answer the territory and wall
// tests and give bearings, sines, eases and moved points by rules of the test's own, so
// that every expected value is exact.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/flying_zizozorad_relocation.h"

namespace game {
namespace flying_zizozorad_relocation_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kTerritory = 0x80310700;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310F00;

// Always hands back the record at kNpc; the id is only checked against the 30 that SetUp gives the
// enemy.
NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 30);
  return NpcRecord(rdram, kNpc);
}

// The point where a probe along some heading meets a wall. The plan step works out the wall's
// distance from this point, so the coordinates decide whether the wall counts as near or far.
struct Wall {
  bool hit;
  float x, z;
};
// The script of answers for one step together with a record of what the step asked. lay_out
// replaces the whole struct, so draws, walls and the outside flag must be filled in after it.
struct World {
  std::deque<int32_t> draws;
  std::vector<int32_t> bounds;
  bool outside = false;
  std::map<float, Wall> walls;               // by heading
  std::vector<std::array<float, 5>> probes;  // heading, length, height, width, y
  std::vector<std::array<float, 2>> points;  // distance, heading of the moved point
  std::vector<std::array<float, 5>> eases;   // start, end, elapsed, duration, type
};
World world;

// Hands out the queued numbers in order and notes each bound. A draw too many fails the test and
// yields 0 so the step can finish, while a draw too few shows up when the list of bounds is
// compared.
int32_t draw(guest::Rdram, int32_t n) {
  world.bounds.push_back(n);
  if (world.draws.empty()) {
    ADD_FAILURE() << "an unexpected draw of " << n;
    return 0;
  }
  const int32_t value = world.draws.front();
  world.draws.pop_front();
  return value;
}
// The shape, centre and sizes must match the territory record laid out in SetUp. The unnamed
// arguments are not checked.
int32_t outside(guest::Rdram, int32_t shape, float cx, float cz, float, float, float sx, float sz) {
  EXPECT_EQ(shape, 1);
  EXPECT_EQ(cx, 40.0f);
  EXPECT_EQ(cz, -10.0f);
  EXPECT_EQ(sx, 60.0f);
  EXPECT_EQ(sz, 50.0f);
  return world.outside ? 1 : 0;
}
// Not a real angle but a sum that stays whole for whole coordinates. Weighting z by 2 makes
// swapped axes visible: from the caster at (10, -20) to the centre at (40, -10) it gives 30 + 20 =
// 50.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// A sine of the test's own: 0 at 180 degrees, falling by 1/8 a degree above it.
float sine(guest::Rdram, float degrees) { return (180.0f - degrees) / 8.0f; }
// Eases in a straight line whatever the type, and records the type so that the test can check it.
// The duration must not be 0, as it is the divisor.
float ease(guest::Rdram, int32_t type, float start, float end, int32_t elapsed, int32_t duration) {
  world.eases.push_back(
      {start, end, static_cast<float>(elapsed), static_cast<float>(duration), static_cast<float>(type)});
  return start + (end - start) * static_cast<float>(elapsed) / static_cast<float>(duration);
}
// Adds the full distance to x and 1 to z without using the heading, which is only recorded. Each
// call leaves its own mark on z, so a second call would show in the target.
void move_point(guest::Rdram rdram, addr_t x, addr_t z, float distance, float heading) {
  world.points.push_back({distance, heading});
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + distance);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + 1.0f);
}
// On a hit the wall's position is written back through the x and z addresses, and on a miss they
// are left untouched. Walls are found by exact float heading, which works because the planned
// headings are whole numbers.
int32_t wall_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float heading,
                   float height, float width) {
  EXPECT_EQ(mask, 0u);
  world.probes.push_back({heading, length, height, width, guest::load<float>(rdram, y)});
  const auto wall = world.walls.find(heading);
  if (wall == world.walls.end() || !wall->second.hit)
    return 0;
  guest::store<float>(rdram, x, wall->second.x);
  guest::store<float>(rdram, z, wall->second.z);
  return 1;
}

template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> caster_rows(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class CasterRelocation : public guest::testing::GuestTest {
 protected:
  // The territory is centred on (40, -10), away from the caster at (10, -20), so that a flight
  // toward the centre has a definite bearing and length. The player record pointer has to be set
  // too, before a step looks for the player.
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 30, kSettings + 0x40);
    enemy.territory() = kTerritory;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.centre(0) = 40;
    territory.centre(2) = -10;
    territory.size_x() = 60;
    territory.size_z() = 50;
    territory.shape() = 1;
    player_record_ptr.pointer(rdram) = player_record.address;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::update_lerp.address, &guest::entry<&ease>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::npc_test_move_wall_twice.address, &guest::entry<&wall_probe>);
  }
  // Sets the caster's place, size and hover fields and clears world. Heights and start coordinates
  // in the enemy's words are hundredths, so 1000 stands for 10.0.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.turn_angle() = 0;
    npc.pos().x() = 10.0f, npc.pos().y() = 5.0f, npc.pos().z() = -20.0f;
    npc.yaw() = 0.0f;
    npc.collision_height() = 30;
    npc.collision_diameter() = 26;
    enemy.vars(kCasterHoverPhase) = 0;
    enemy.vars(kCasterBaseHeight) = 1000;  // 10.0
    world = World{};
  }
  // Calls check once per copy after confirming that the copy's entry leads to Body. A failed
  // ASSERT returns from this helper alone, leaving later copies untried.
  template <auto Body, class Values, class Check>
  void for_every_copy(std::span<const guest::CopyRow<Values>> rows, Check check) {
    ASSERT_EQ(rows.size(), 2u);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }
  template <auto Body>
  void step(addr_t address) {
    // The relocation steps are called with a view at address 0, unlike the casting steps, whose
    // view is handed on to the cast test.
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(CasterRelocation, PlanChoosesTheFlightsHeadingAndLength) {
  struct Plan {
    std::string name;
    bool outside;
    double least;                 // the room's least distance (also the bearing threshold)
    float player_dx;              // the player beside the caster along x: the bearing
    std::map<float, Wall> walls;  // by heading
    std::deque<int32_t> draws;
    size_t probes;
    float yaw, distance;
  };
  // Inside, the first heading is the drawn 6 plus the room's heading (100 below the
  // threshold, 200 above it) less 5; the headings tried go 5 to either side in turn.
  const Wall near{true, 10.0f, -10.0f}, far{true, 180.0f, -20.0f};  // 10 and 170 from the caster
  // The planned length is the least distance plus the first draw: 20 + 12 = 32, cut to the
  // centre's distance of about 31.6 in the first case, while 2 + 12 = 14 is short enough to stay.
  // Inside, a bearing of 5 is below the threshold of 20 and gives 100 + 6 - 5 = 101, and a bearing
  // of 30 gives 201. With near walls at 101, 96 and 106 the fourth try, 91, is free. A planned 212
  // is cut to the far wall's 170.
  const std::vector<Plan> plans = {
      {"outside: toward the centre, no farther", true, 20.0, 5.0f, {}, {12, 4}, 0, 50.0f, std::sqrt(1000.0f)},
      {"outside, a short flight", true, 2.0, 5.0f, {}, {12, 4}, 0, 50.0f, 14.0f},
      {"inside, player on the low side", false, 20.0, 5.0f, {}, {12, 6, 4}, 1, 101.0f, 32.0f},
      {"inside, player on the high side", false, 20.0, 30.0f, {}, {12, 6, 4}, 1, 201.0f, 32.0f},
      {"near walls, then a free way",
       false,
       20.0,
       5.0f,
       {{101.0f, near}, {96.0f, near}, {106.0f, near}},
       {12, 6, 4},
       4,
       91.0f,
       32.0f},
      {"a far wall ends the search", false, 20.0, 5.0f, {{101.0f, far}}, {12, 6, 4}, 1, 101.0f, 32.0f},
      {"a far wall shortens a long flight", false, 200.0, 300.0f, {{201.0f, far}}, {12, 6, 4}, 1, 201.0f, 170.0f},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<
        &flying_zizozorad_ai_relocate_plan>(caster_rows(kFlyingZizozoradAiRelocatePlanCopies), [&](const auto& row,
                                                                                                   const std::string&
                                                                                                       where) {
      // Both rooms' constants are first spoilt with 5000, and then the tested copy's own are
      // written. A copy that read the other room's addresses would get headings or lengths far
      // from those expected.
      for (const auto& other : kFlyingZizozoradAiRelocatePlanCopies) {
        guest::store<double>(rdram, other.values.least_distance, 5000.0);
        guest::store<double>(rdram, other.values.low_heading, 5000.0);
        guest::store<double>(rdram, other.values.high_heading, 5000.0);
      }
      guest::store<double>(rdram, row.values.low_heading, 100.0);
      guest::store<double>(rdram, row.values.high_heading, 200.0);
      // Nothing before the wait is over.
      lay_out(15, 3);
      step<&flying_zizozorad_ai_relocate_plan>(row.address);
      EXPECT_EQ(npc.state_timer(), 2) << where;
      EXPECT_TRUE(world.bounds.empty()) << where;
      for (const Plan& p : plans) {
        const std::string at = where + ": " + p.name;
        lay_out(15, 1);
        guest::store<double>(rdram, row.values.least_distance, p.least);
        world.outside = p.outside;
        world.walls = p.walls;
        world.draws = p.draws;
        player_record(rdram).pos_x() = 10.0f + p.player_dx;
        player_record(rdram).pos_z() = -20.0f;
        step<&flying_zizozorad_ai_relocate_plan>(row.address);
        // The draws come in a fixed order: the length out of 30, then, only inside the territory,
        // the heading offset out of 10, and last another out of 10. Flights outside skip the
        // heading draw because they head for the centre.
        const std::vector<int32_t> bounds = p.outside ? std::vector<int32_t>{30, 10} : std::vector<int32_t>{30, 10, 10};
        EXPECT_EQ(world.bounds, bounds) << at;
        ASSERT_EQ(world.probes.size(), p.probes) << at;
        for (const auto& probe : world.probes) {
          // Each probe uses the full planned length, 200 + 12 = 212 or 20 + 12 = 32, even where a
          // wall later shortens the flight.
          EXPECT_EQ(probe[1], p.outside ? 0.0f : (p.least == 200.0 ? 212.0f : 32.0f)) << at;  // the planned length
          EXPECT_EQ((std::array<float, 3>{probe[2], probe[3], probe[4]}), (std::array<float, 3>{30.0f, 26.0f, 5.0f}))
              << at;
        }
        EXPECT_EQ(npc.yaw(), p.yaw) << at;
        EXPECT_EQ(world.points, (std::vector<std::array<float, 2>>{{p.distance, p.yaw}})) << at;
        // The moved point starts from the caster's place, so x is 10 plus the distance and z is
        // -20 + 1 = -19, while y is kept.
        EXPECT_EQ(npc.target().x(), 10.0f + p.distance) << at;
        EXPECT_EQ(npc.target().y(), 5.0f) << at;
        EXPECT_EQ(npc.target().z(), -19.0f) << at;
        EXPECT_EQ(enemy.vars(kCasterStartX), 1000) << at;
        EXPECT_EQ(enemy.vars(kCasterStartZ), -2000) << at;
        // The frame count is the same for lengths from 14 to 170, so it does not depend on the
        // distance.
        EXPECT_EQ(enemy.vars(kCasterFlightFrames), 39) << at;
        EXPECT_EQ(npc.state_timer(), 0) << at;
        EXPECT_EQ(npc.move_speed(), 3.0f) << at;
        EXPECT_EQ(npc.vertical_speed(), 1.4f) << at;
        EXPECT_EQ(npc.jump_scale(), 0.2f) << at;
        EXPECT_EQ(ai_state(script), 16) << at;
      }
      // Every heading meets a wall nearby: the last one, with the planned distance.
      lay_out(15, 0);
      guest::store<double>(rdram, row.values.least_distance, 20.0);
      world.draws = {12, 6, 4};
      player_record(rdram).pos_x() = 15.0f;
      // Walls stand at the 14 headings from 66 to 131. The search goes 101, 96, 106 and so on
      // outward, and its fourteenth try is 101 - 35 = 66. One more try would reach 136, which has
      // no wall, so the probe count and the yaw together pin where the search stops.
      for (int turn = -35; turn <= 30; turn += 5)
        world.walls[101.0f + static_cast<float>(turn)] = near;
      step<&flying_zizozorad_ai_relocate_plan>(row.address);
      EXPECT_EQ(world.probes.size(), 14u) << where;
      EXPECT_EQ(npc.yaw(), 66.0f) << where;
      EXPECT_EQ(world.points, (std::vector<std::array<float, 2>>{{32.0f, 66.0f}})) << where;
    });
  });
}

TEST_F(CasterRelocation, StartBobsOnceAndRecordsTheHeightOnceTheSpriteHasTurned) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_relocate_start>(
        caster_rows(kFlyingZizozoradAiRelocateStartCopies), [&](const auto& row, const std::string& where) {
          // The bob happens in both cases, but while the sprite is still turning the step stays in
          // state 16 and keeps the old start height of 77. Once turned, it stores 145.0 as 14500
          // and goes on to state 17.
          for (const int16_t turn : {0, 40}) {
            lay_out(16, 7);
            npc.turn_angle() = turn;
            enemy.vars(kCasterHoverPhase) = 350;
            enemy.vars(kCasterStartHeight) = 77;
            step<&flying_zizozorad_ai_relocate_start>(row.address);
            // The phase goes on to 0 first: 10 + 6 x (180 - 0) / 8 = 145.
            EXPECT_EQ(enemy.vars(kCasterHoverPhase), 0) << where;
            EXPECT_EQ(npc.pos().y(), 145.0f) << where;
            EXPECT_EQ(enemy.vars(kCasterStartHeight), turn == 0 ? 14500 : 77) << where;
            EXPECT_EQ(ai_state(script), turn == 0 ? 17 : 16) << where;
          }
        });
  });
}

TEST_F(CasterRelocation, StepFliesTheEasedPathWithItsDipAndLands) {
  struct Fly {
    std::string name;
    int16_t elapsed;
    int32_t start_height, phase;
    float y_after;
    int32_t phase_after, state_after;
    bool faces_player;
  };
  // 40 frames, a dip of 80 degrees over them: 2 a frame; the sine rule gives (180 - dip) / 8.
  const std::vector<Fly> flies = {
      {"the first frame", 0, 500, 120, 5.0f, 120, 17, false},
      {"dipping", 20, 500, 120, -120.0f, 120, 17, false},            // dip 220: 5 + 25 x -5
      {"facing the player", 31, 500, 120, -188.75f, 120, 17, true},  // dip 242: 5 + 25 x -7.75
      {"started at the base height", 0, 1000, 120, 10.0f, 0, 10, false},
      {"the last frame, mirrored", 39, 500, 100, -238.75f, 80, 10, false},  // dip 258: 5 + 25 x -9.75
      {"the last frame, at the lower bound", 39, 500, 80, -238.75f, 100, 10, false},
      {"the last frame, past the upper bound", 39, 500, 280, -238.75f, 280, 10, false},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_relocate_step>(
        caster_rows(kFlyingZizozoradAiRelocateStepCopies), [&](const auto& row, const std::string& where) {
          // As in the plan test, the other room's constants are left at 5000, so a copy reading
          // them would get the wrong dip or mirror the wrong phases.
          for (const auto& other : kFlyingZizozoradAiRelocateStepCopies) {
            guest::store<double>(rdram, other.values.dip_sweep, 5000.0);
            guest::store<double>(rdram, other.values.mirror_below, 5000.0);
          }
          guest::store<double>(rdram, row.values.dip_sweep, 80.0);
          guest::store<double>(rdram, row.values.mirror_below, 280.0);
          for (const Fly& f : flies) {
            const std::string at = where + ": " + f.name;
            lay_out(17, f.elapsed);
            enemy.vars(kCasterFlightFrames) = 40;
            enemy.vars(kCasterStartX) = 1000;
            enemy.vars(kCasterStartZ) = -2000;
            enemy.vars(kCasterStartHeight) = f.start_height;
            enemy.vars(kCasterHoverPhase) = f.phase;
            // Both axes cover 40 units in 40 frames, so the linear ease moves the caster exactly 1
            // unit a frame and the expected place is the start plus the elapsed count.
            npc.target().x() = 50.0f, npc.target().z() = 20.0f;
            npc.yaw() = 3.0f;
            player_record(rdram).pos_x() = 100.0f, player_record(rdram).pos_z() = 0.0f;
            step<&flying_zizozorad_ai_relocate_step>(row.address);
            const float e = static_cast<float>(f.elapsed);
            // Exactly two eases are expected, x before z. Both take the elapsed count from before
            // the timer is advanced, while the height gets no ease of its own.
            EXPECT_EQ(world.eases, (std::vector<std::array<float, 5>>{{10.0f, 50.0f, e, 40.0f, 11.0f},
                                                                      {-20.0f, 20.0f, e, 40.0f, 11.0f}}))
                << at;
            EXPECT_EQ(npc.pos().x(), 10.0f + e) << at;
            EXPECT_EQ(npc.pos().z(), -20.0f + e) << at;
            EXPECT_EQ(npc.pos().y(), f.y_after) << at;
            EXPECT_EQ(npc.state_timer(), f.elapsed + 1) << at;
            EXPECT_EQ(enemy.vars(kCasterHoverPhase), f.phase_after) << at;
            EXPECT_EQ(ai_state(script), f.state_after) << at;
            // (100 - x) + 2 (0 - z) from the eased place: x 41, z 11.
            EXPECT_EQ(npc.yaw(), f.faces_player ? 37.0f : 3.0f) << at;
          }
        });
  });
}

}  // namespace
}  // namespace flying_zizozorad_relocation_test
}  // namespace game
