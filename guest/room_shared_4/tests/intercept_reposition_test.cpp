// The intercept behaviour's state 10, every room's copy called through the lookup with
// its section resident and its six limits sentinels written into that copy's data. The
// point moves are stand-ins exact for the four axis headings the cases use, the wall and
// floor probes answer from a script of their own and record where they started; the NPC's
// spot is worked out from the placement rules.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_4/intercept.h"

namespace game {
namespace intercept_reposition_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000, kEnemy = 0x80300400, kNpc = 0x80300800, kAnimations = 0x80300E00,
                 kView = 0x80301000, kPlayer = 0x80301800;
constexpr int16_t kNpcId = 4;
constexpr uint32_t kMask = 0x00040001;

struct Floor {
  bool found;
  float y, length;
};
struct World {
  std::deque<float> wall_stops;  // in turn: a wall at that distance toward -x; none or negative: no wall
  std::deque<Floor> floors;
  std::vector<float> wall_starts, floor_starts, floor_lengths;
  float angle = 90.0f;
  bool outside = false;
  std::vector<std::string> faults;
  std::vector<std::string> sounds;
};
World world;

// The unit vector of an axis heading, as the game's sine table gives it.
bool axis_of(float heading, float& sx, float& cz) {
  const std::map<float, std::pair<float, float>> axes = {
      {0.0f, {0.0f, 1.0f}}, {90.0f, {1.0f, 0.0f}}, {180.0f, {0.0f, -1.0f}}, {270.0f, {-1.0f, 0.0f}}};
  const auto it = axes.find(heading);
  if (it == axes.end()) {
    world.faults.push_back("a move along " + std::to_string(heading));
    return false;
  }
  sx = it->second.first;
  cz = it->second.second;
  return true;
}
void move_point(guest::Rdram rdram, addr_t x, addr_t z, float d, float heading) {
  float s = 0.0f, c = 0.0f;
  if (axis_of(heading, s, c)) {
    guest::store<float>(rdram, x, guest::load<float>(rdram, x) + d * s);
    guest::store<float>(rdram, z, guest::load<float>(rdram, z) - d * c);
  }
}
void move_npc(guest::Rdram rdram, NpcRecord npc, float d, float heading) {
  move_point(rdram, npc.pos().x().address(), npc.pos().z().address(), d, heading);
}
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
}
float angle(guest::Rdram, float, float, float, float) { return world.angle; }
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t, float, float, float height,
             float diameter) {
  const NpcRecord npc(rdram, kNpc);
  if (mask != kMask || height != 24.0f || diameter != static_cast<float>(npc.collision_diameter()))
    world.faults.push_back("the wall probe's arguments");
  world.wall_starts.push_back(guest::load<float>(rdram, y));
  if (world.wall_stops.empty())
    return 0;
  const float stop = world.wall_stops.front();
  world.wall_stops.pop_front();
  if (stop < 0.0f)
    return 0;
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) - stop);
  return 1;
}
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  if (mask != kMask)
    world.faults.push_back("the floor probe's channel");
  world.floor_starts.push_back(guest::load<float>(rdram, y));
  world.floor_lengths.push_back(guest::load<float>(rdram, length));
  if (world.floors.empty())
    return 0;
  const Floor f = world.floors.front();
  world.floors.pop_front();
  if (!f.found)
    return 0;
  guest::store<float>(rdram, y, f.y);
  guest::store<float>(rdram, length, f.length);
  return 1;
}
// The wrap into [0, 360) as the game does it, for the angles the cases use.
float wrap(guest::Rdram, float a) {
  while (a < 0.0f)
    a += 360.0f;
  while (a >= 360.0f)
    a -= 360.0f;
  return a;
}
int32_t outside(guest::Rdram, int32_t, float, float, float, float, float, float) { return world.outside ? 1 : 0; }
void sound(guest::Rdram, NpcRecord, int32_t id, uint32_t flags) {
  world.sounds.push_back(std::to_string(id) + " " + std::to_string(flags));
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (id != kNpcId)
    world.faults.push_back("NPC " + std::to_string(id));
  return NpcRecord(rdram, kNpc);
}

class InterceptReposition : public guest::testing::GuestTest {
 protected:
  std::map<size_t, addr_t> set_up() {
    const auto sections = guest::testing::bind_copy_sections<InterceptRepositionCopy>(kInterceptAiRepositionStepCopies);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_npc>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    player_record_ptr.pointer(rdram) = kPlayer;
    return sections;
  }
  // An NPC whose delay runs out on this call, the player at (50, 7, 20) facing left of
  // the camera (camera yaw 0: the side heading 270, toward -x), a room whose limits
  // change nothing unless a case sets them.
  void lay_out(const guest::CopyRow<InterceptRepositionCopy>& row) {
    world = World{};
    for (addr_t a = kScript; a < kPlayer + 0x300; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const double limits[] = {1000.0, -1000.0, 0.0, 1000.0, 30.0, 5.0};
    for (size_t i = 0; i < std::size(limits); ++i)
      guest::store<double>(rdram, row.values.limits + 8u * static_cast<uint32_t>(i), limits[i]);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = kInterceptReposition;
    enemy.npc_id() = kNpcId;
    enemy.animations() = kAnimations;
    for (int n = 0; n < 16; ++n)
      enemy.animation(n) = static_cast<int32_t>(0x00C10000u + static_cast<uint32_t>(n));
    enemy.vars(kInterceptHideWord) = -100;
    enemy.vars(kInterceptHoldWord) = 0x00020009;
    npc.flags() = kNpcInUse | kNpcNoDropToFloor;
    npc.pos().set(-500.0f, 3.0f, -500.0f);
    npc.collision_mask() = kMask;
    npc.collision_height() = 24;
    npc.collision_diameter() = 16;
    npc.state_timer() = 1;
    player.pos_x() = 50.0f;
    player.pos_y() = 7.0f;
    player.pos_z() = 20.0f;
    player.sprite_rotation() = 90.0f;
    data::current_camera_id(rdram) = 2;
    cameras(rdram, 2).yaw() = 0.0f;
    cameras(rdram, 0).yaw() = 90.0f;
    view.shape() = 0;
    view.centre_x() = 0;
    view.centre_z() = 0;
    view.size_x() = 1000;
    view.size_z() = 1000;
  }
  void set_limit(const guest::CopyRow<InterceptRepositionCopy>& row, int which, double value) {
    guest::store<double>(rdram, row.values.limits + 8u * static_cast<uint32_t>(which), value);
  }
  void call(const guest::CopyRow<InterceptRepositionCopy>& row) {
    guest::call_copy<&intercept_ai_reposition_step>(rdram, row.address, script, NpcAiSettings(rdram, 0), view);
  }
  void expect_no_faults(const std::string& where) {
    EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
  }
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const PlayerRecord player{rdram, kPlayer};
  const AiTerritoryView view{rdram, kView};
};

// The delay: the hidden flags from the threshold on, the reposition when it reaches 0
// (a delay of 0 wraps and runs 65,536 more calls).
TEST_F(InterceptReposition, TheDelayCountsDownToTheReposition) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int16_t timer;
      int32_t hide;
      bool hidden, moved;
    };
    const Case cases[] = {{5, 2, false, false}, {3, 2, true, false},  {1, 0, true, true},
                          {1, -1, false, true}, {0, -1, true, false}, {0, -2, false, false}};
    for (const auto& row : kInterceptAiRepositionStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&intercept_ai_reposition_step>(row, sections,
                                                                                   kInterceptAiRepositionStepSize));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(c.timer) +
                                  " hide " + std::to_string(c.hide);
        lay_out(row);
        npc.state_timer() = c.timer;
        enemy.vars(kInterceptHideWord) = c.hide;
        enemy.flags() = 0x3;
        call(row);
        expect_no_faults(where);
        EXPECT_EQ(enemy.flags(), c.hidden ? 0x3u | kInterceptHiddenFlags : 0x3u) << where;
        EXPECT_EQ(ai_state(script), c.moved ? kInterceptHold : kInterceptReposition) << where;
        if (c.moved) {
          EXPECT_EQ(npc.state_timer(), 9) << where;
          EXPECT_EQ(npc.animation(), 0x00C10009u) << where;
          EXPECT_EQ(npc.yaw(), 90.0f) << where;
          EXPECT_EQ(world.sounds, std::vector<std::string>{"801 0"}) << where;
        } else {
          EXPECT_EQ(npc.state_timer(), static_cast<int16_t>(c.timer - 1)) << where;
          EXPECT_EQ(npc.pos().x(), -500.0f) << where;
          EXPECT_TRUE(world.sounds.empty()) << where;
        }
      }
    }
  });
}

// The side the player faces picks the side heading; the placement mode and the player's
// action state the approach distance.
TEST_F(InterceptReposition, TheSpotLiesBesideThePlayerAtTheApproachDistance) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      float facing;
      int32_t mode;
      int8_t action;
      float x;
    };
    const Case cases[] = {
        {90.0f, 0, 0, 50.0f - 32.0f},   {90.0f, 0, 1, 50.0f - 90.0f},  {90.0f, 0, 7, 50.0f - 100.0f},
        {90.0f, 0, -1, 50.0f - 100.0f}, {90.0f, 3, 0, 50.0f - 38.0f},  {90.0f, 3, 1, 50.0f - 75.0f},
        {90.0f, 3, 2, 50.0f - 90.0f},   {180.0f, 0, 0, 50.0f + 32.0f}, {540.0f, 0, 0, 50.0f + 32.0f},
        {-90.0f, 0, 0, 50.0f + 32.0f},  {179.0f, 0, 0, 50.0f - 32.0f},
    };
    for (const auto& row : kInterceptAiRepositionStepCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " facing " + std::to_string(c.facing) +
                                  " mode " + std::to_string(c.mode) + " action " + std::to_string(c.action);
        lay_out(row);
        player.sprite_rotation() = c.facing;
        player.action_state() = c.action;
        enemy.vars(kInterceptPlacementWord) = c.mode;
        call(row);
        expect_no_faults(where);
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        EXPECT_EQ(npc.pos().z(), 20.0f) << where;
        EXPECT_EQ(npc.pos().y(), 3.0f) << where;  // no floor drop with the NPC's flag 0x8
      }
    }
  });
}

// Open floor: the room's square, then its ring, compared in double precision.
TEST_F(InterceptReposition, OpenFloorKeepsTheSpotInTheSquareAndTheRing) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      const char* name;
      float player_x, player_z;
      std::vector<double> limits;  // upper, lower, inner, outer
      float x, z;
    };
    const Case cases[] = {
        {"above the square", 150.0f, 20.0f, {100.0, -1000.0, 0.0, 1000.0}, 380.0f, 20.0f},
        {"at the square's edge", 132.0f, 20.0f, {100.0, -1000.0, 0.0, 1000.0}, 100.0f, 20.0f},
        {"below the square", -100.0f, -150.0f, {1000.0, -100.0, 0.0, 1000.0}, -380.0f, -380.0f},
        // r = hypot(18, 20) = 26.9...: out to 305 along the angle (90) from the origin.
        {"inside the inner ring", 50.0f, 20.0f, {1000.0, -1000.0, 100.0, 1000.0}, 305.0f, 0.0f},
        {"outside the outer ring", 50.0f, 20.0f, {1000.0, -1000.0, 0.0, 20.0}, 375.0f, 0.0f},
        {"on the inner ring", 50.0f, 0.0f, {1000.0, -1000.0, 18.0, 18.0}, 18.0f, 0.0f},
    };
    for (const auto& row : kInterceptAiRepositionStepCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        lay_out(row);
        player.pos_x() = c.player_x;
        player.pos_z() = c.player_z;
        for (int i = 0; i < 4; ++i)
          set_limit(row, i, c.limits[static_cast<size_t>(i)]);
        call(row);
        expect_no_faults(where);
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        EXPECT_EQ(npc.pos().z(), c.z) << where;
        EXPECT_TRUE(world.wall_starts.empty()) << where;
      }
    }
  });
}

// Wall-probed placement: one probe with the NPC's flag 0x40, else up to three, the step
// probe deciding between the ideal spot with a forced floor drop and the spot at the wall.
TEST_F(InterceptReposition, WallProbesPlaceTheNpcAtTheWallOrOnAStep) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      const char* name;
      uint32_t flags;
      std::deque<float> stops;
      std::deque<Floor> floors;
      float x, y;
      std::vector<float> wall_starts, floor_starts, floor_lengths;
    };
    constexpr uint32_t kOne = kNpcInUse | kNpcNoWallCollision;
    constexpr uint32_t kThree = kNpcInUse;
    const Case cases[] = {
        {"one probe, open", kOne | kNpcNoDropToFloor, {}, {}, 12.0f, 3.0f, {25.0f}, {}, {}},
        {"one probe, a wall", kOne | kNpcNoDropToFloor, {20.0f}, {}, 30.0f, 3.0f, {25.0f}, {}, {}},
        // Flag 0x8 clear: the drop from 5 above the NPC still follows a one-probe wall.
        {"one probe, a wall, then the drop",
         kOne,
         {20.0f},
         {{true, -2.0f, 7.0f}},
         30.0f,
         -2.0f,
         {25.0f},
         {8.0f},
         {400.0f}},
        {"three probes, open", kThree | kNpcNoDropToFloor, {}, {}, 12.0f, 3.0f, {25.0f}, {}, {}},
        // A wall low, none high, a step 100 down: the ideal spot and a forced drop.
        {"a step",
         kThree | kNpcNoDropToFloor,
         {20.0f, -1.0f},
         {{true, 5.0f, 100.0f}, {true, -4.0f, 9.0f}},
         12.0f,
         -4.0f,
         {25.0f, 37.0f},
         {103.0f, 8.0f},
         {200.0f, 400.0f}},
        // Otherwise the third probe's wall, 15 away, and no drop even with flag 0x8 clear.
        {"a step at 80 is a wall",
         kThree,
         {20.0f, -1.0f, 15.0f},
         {{true, 5.0f, 80.0f}},
         35.0f,
         3.0f,
         {25.0f, 37.0f, 17.0f},
         {103.0f},
         {200.0f}},
        {"a step at 120 is a wall",
         kThree,
         {20.0f, -1.0f, 15.0f},
         {{true, 5.0f, 120.0f}},
         35.0f,
         3.0f,
         {25.0f, 37.0f, 17.0f},
         {103.0f},
         {200.0f}},
        {"a step level with the NPC is a wall",
         kThree,
         {20.0f, -1.0f, 15.0f},
         {{true, 3.0f, 100.0f}},
         35.0f,
         3.0f,
         {25.0f, 37.0f, 17.0f},
         {103.0f},
         {200.0f}},
        {"no floor is a wall",
         kThree,
         {20.0f, -1.0f, 15.0f},
         {{false, 0.0f, 0.0f}},
         35.0f,
         3.0f,
         {25.0f, 37.0f, 17.0f},
         {103.0f},
         {200.0f}},
        {"a wall high too",
         kThree,
         {20.0f, 10.0f, 15.0f},
         {{true, 5.0f, 100.0f}},
         35.0f,
         3.0f,
         {25.0f, 37.0f, 17.0f},
         {103.0f},
         {200.0f}},
    };
    for (const auto& row : kInterceptAiRepositionStepCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        lay_out(row);
        enemy.vars(kInterceptPlacementWord) = 1;
        npc.flags() = c.flags;
        world.wall_stops = c.stops;
        world.floors = c.floors;
        call(row);
        expect_no_faults(where);
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        EXPECT_EQ(npc.pos().z(), 20.0f) << where;
        EXPECT_EQ(npc.pos().y(), c.y) << where;
        EXPECT_EQ(world.wall_starts, c.wall_starts) << where;
        EXPECT_EQ(world.floor_starts, c.floor_starts) << where;
        EXPECT_EQ(world.floor_lengths, c.floor_lengths) << where;
        EXPECT_EQ(ai_state(script), kInterceptHold) << where;
      }
    }
  });
}

// Back inside the territory: onto a circle's rim along the angle from its centre, or
// clamped into a box whose bounds are whole-number sums.
TEST_F(InterceptReposition, TheSpotIsKeptInsideTheTerritory) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t shape, cx, cz, sx, sz;
      float x, z;
    };
    const Case cases[] = {
        // The spot (18, 20): 18.0... from (0, 20): on a rim of 10 at angle 90 from the centre.
        {0, 0, 20, 10, 0, 10.0f, 20.0f},
        {0, 0, 20, 18, 0, 18.0f, 20.0f},  // exactly on the rim: stays
        {1, 0, 0, 10, 5, 10.0f, 5.0f},
        {1, 30, 30, 5, 5, 25.0f, 25.0f},
        // The lower bound wraps past the most negative whole number to a large one.
        {1, -2147483600, 0, 100, 100, 2147483648.0f, 20.0f},
    };
    for (const auto& row : kInterceptAiRepositionStepCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " shape " + std::to_string(c.shape) +
                                  " size " + std::to_string(c.sx);
        lay_out(row);
        world.outside = true;
        view.shape() = c.shape;
        view.centre_x() = c.cx;
        view.centre_z() = c.cz;
        view.size_x() = c.sx;
        view.size_z() = c.sz;
        call(row);
        expect_no_faults(where);
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        EXPECT_EQ(npc.pos().z(), c.z) << where;
      }
    }
  });
}

}  // namespace
}  // namespace intercept_reposition_test
}  // namespace game
