// The projectile's sideways fling, every room's copy called through the lookup with its
// section resident. The lookups, the maths, the probes, the shadow and the effect are
// recording stand-ins; the cases follow the game's rule, worked out by hand: the
// heading from the camera's yaw and the room's split angle S and side turn T, the speed
// scaled by F, the rise of 10.0 losing 0.9 a frame, and the end of the flight by a wall,
// a landing or the 30-frame timer. The room constants are written at each copy's own
// addresses over decoys at every other room's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_5/projectile_fling.h"
#include "room_shared_5/ranged_attack.h"
#include "script_interpreter/native.h"

namespace game {
namespace projectile_fling_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<ProjectileFlingCopy>;

constexpr addr_t kScript = 0x80310000, kEnemy = 0x80310400, kNpc = 0x80310800;
constexpr int32_t kNpcId = 6;
constexpr double kSplit = 90.0, kTurn = 45.0, kFactor = 1.5;

struct World {
  bool listed = true, wall = false;
  std::optional<float> floor;  // the floor height under every point, if any
  int floor_tests = 0, shadows_off = 0;
  std::vector<std::array<float, 3>> puffs;
};
World world;

EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kNpcId);
  return EnemyRecord(rdram, world.listed ? kEnemy : 0);
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kNpcId);
  return NpcRecord(rdram, kNpc);
}
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
float difference(guest::Rdram, float a, float b) {
  float d = b - a;
  if (d >= 180.0f)
    d -= 360.0f;
  if (d <= -180.0f)
    d += 360.0f;
  return d;
}
void move_along(guest::Rdram, NpcRecord npc, float distance, float heading) {
  const double r = heading * 3.14159265358979 / 180.0;
  npc.pos().x() = static_cast<float>(npc.pos().x() + distance * std::sin(r));
  npc.pos().z() = static_cast<float>(npc.pos().z() - distance * std::cos(r));
}
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t, addr_t, addr_t, float length, float yaw, float unused,
             float width) {
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(length, NpcRecord(rdram, kNpc).move_speed());  // already scaled
  EXPECT_EQ(yaw, NpcRecord(rdram, kNpc).yaw());
  EXPECT_EQ(unused, 30.0f);  // the diameter
  EXPECT_EQ(width, 20.0f);   // the height: the probe's radius is 10
  return world.wall ? 1 : 0;
}
int32_t floor_below(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  EXPECT_EQ(mask, 0x55u);
  ++world.floor_tests;
  if (!world.floor)
    return 0;
  const float distance = guest::load<float>(rdram, y) - *world.floor;
  if (distance < 0.0f || distance > guest::load<float>(rdram, length))
    return 0;
  guest::store<float>(rdram, y, *world.floor);
  guest::store<float>(rdram, length, distance);
  return 1;
}
void shadow_off(guest::Rdram, NpcRecord npc) {
  EXPECT_EQ(npc.address(), kNpc);
  ++world.shadows_off;
}
void puff(guest::Rdram, int32_t variant, float x, float y, float z, float a, float b) {
  EXPECT_EQ(variant, 2);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  world.puffs.push_back({x, y, z});
}

class ProjectileFling : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    reset();
  }
  // The records before a fling: at rest at (100, 0, 50), speed 4.
  void reset() {
    world = World{};
    for (addr_t a = kScript; a < kNpc + NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = kNpcId;
    npc.flags() = kNpcInUse | kNpcHasShadow | kNpcNoFloorHandling;
    npc.pos().set(100.0f, 0.0f, 50.0f);
    npc.move_speed() = 4.0f;
    npc.collision_diameter() = 30;
    npc.collision_height() = 20;
    npc.collision_mask() = 0x55;
    data::active_camera_index(rdram) = 1;
    cameras(rdram, 0).yaw() = 300.0f;  // not the drawn camera
    cameras(rdram, 1).yaw() = 30.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).yaw() = 100.0f;
  }
  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&find_enemy>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_below>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow_off>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&puff>);
  }
  // Brings the copy's section in and writes its constants, every other room's as decoys.
  void bring_in(const Row& row, const std::map<size_t, addr_t>& sections) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    load_section(guest::kSection3);  // the variable store
    for (const Row& other : kFlingProjectileSidewaysCopies) {
      const bool own = &other == &row;
      guest::store<double>(rdram, other.values.split_angle, own ? kSplit : 200.0);
      guest::store<double>(rdram, other.values.side_turn, own ? kTurn : 10.0);
      guest::store<double>(rdram, other.values.speed_factor, own ? kFactor : 3.0);
    }
  }
  int32_t call(const Row& row, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  // Calls until the fling reports done; the number of calls.
  int fly_out(const Row& row) {
    int calls = 1;
    for (int32_t status = call(row, true); status != kScriptDoneGoOn; status = call(row, false)) {
      EXPECT_EQ(status, kScriptBlocked);
      if (++calls > 40)
        break;
    }
    return calls;
  }
  void expect_parked(const std::string& where) {
    EXPECT_EQ(npc.pos().x(), 0.0f) << where;
    EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
    EXPECT_EQ(npc.pos().z(), 0.0f) << where;
    EXPECT_EQ(npc.flags(), kNpcInUse | kNpcHasShadow | kNpcNotDrawn) << where;  // the shadow is the stand-in's
    EXPECT_EQ(world.shadows_off, 1) << where;
    EXPECT_EQ(enemy.flags(), 0x1F000000u) << where;
    EXPECT_EQ(enemy.vars(kProjectileLaunchWord), 0) << where;
    EXPECT_EQ(ai_state(script), 0) << where;
    EXPECT_EQ(script.localWords(0), 1) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The launch call on every copy: camera yaw a = 30, b = a + S = 120, h1 = a + T = 75,
// h2 = b + T = 165; the player's yaw relative to the camera's picks h1 below S.
TEST_F(ProjectileFling, EveryCopyLaunchesAcrossTheViewWithItsRoomsConstants) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kFlingProjectileSidewaysCopies));
    struct Case {
      float player_yaw;  // relative: player - 30
      float heading;
    };
    const Case cases[] = {{100.0f, 75.0f}, {119.99f, 75.0f}, {120.0f, 165.0f}, {200.0f, 165.0f}, {0.0f, 165.0f}};
    for (const Row& row : kFlingProjectileSidewaysCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FlingProjectileSideways>(row, sections));
      bring_in(row, sections);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + ", player yaw " + std::to_string(c.player_yaw);
        reset();
        player_record(rdram).yaw() = c.player_yaw;
        EXPECT_EQ(call(row, true), kScriptBlocked) << where;
        EXPECT_EQ(npc.yaw(), c.heading) << where;
        EXPECT_EQ(npc.move_speed(), 6.0f) << where;
        EXPECT_EQ(npc.jump_scale(), 0.9f) << where;
        EXPECT_EQ(npc.state_timer(), 29) << where;
        EXPECT_EQ(npc.pos().y(), 10.0f) << where;
        EXPECT_EQ(npc.vertical_speed(), 10.0f - 0.9f) << where;
        const double r = c.heading * 3.14159265358979 / 180.0;
        EXPECT_NEAR(npc.pos().x(), 100.0 + 6.0 * std::sin(r), 1e-4) << where;
        EXPECT_NEAR(npc.pos().z(), 50.0 - 6.0 * std::cos(r), 1e-4) << where;
        ASSERT_EQ(world.puffs.size(), 1u) << where;
        EXPECT_EQ(world.puffs[0], (std::array<float, 3>{100.0f, 0.0f, 50.0f})) << where;
        EXPECT_EQ(ai_state(script), 1) << where;
        EXPECT_EQ(world.floor_tests, 0) << where;  // rising
      }
    }
  });
}

// The three ends of a flight and the give-up, on one copy.
TEST_F(ProjectileFling, AFlightEndsByAWallALandingOrTheTimerAndParksTheProjectile) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kFlingProjectileSidewaysCopies));
    const Row& row = kFlingProjectileSidewaysCopies[3];
    bring_in(row, sections);

    // Flat ground at the launch height: the landing test first runs in call 13 (v = -0.8)
    // and first holds in call 24, y = 230 - 0.45 x 23 x 22 = 2.3 <= |v| = 10.7.
    world.floor = 0.0f;
    EXPECT_EQ(fly_out(row), 24);
    EXPECT_EQ(world.floor_tests, 12);
    ASSERT_EQ(world.puffs.size(), 2u);
    EXPECT_NEAR(world.puffs[1][1], 2.3f, 1e-3);
    expect_parked("landing");

    // A wall ahead at launch: both puffs in the first call, the second 10 higher.
    reset();
    world.wall = true;
    EXPECT_EQ(fly_out(row), 1);
    ASSERT_EQ(world.puffs.size(), 2u);
    EXPECT_EQ(world.puffs[1], (std::array<float, 3>{100.0f, 10.0f, 50.0f}));
    expect_parked("wall");

    // No floor in reach, spinning: the timer ends it in call 30; 29 spins of 60.
    reset();
    enemy.vars(1) = 1;
    EXPECT_EQ(fly_out(row), 30);
    EXPECT_EQ(npc.rotation().z(), 29 * 60.0f);
    expect_parked("timer");

    // Without the spin bit the rotation stays.
    reset();
    npc.rotation().z() = 7.0f;
    EXPECT_EQ(fly_out(row), 30);
    EXPECT_EQ(npc.rotation().z(), 7.0f);

    // A second fling without a new speed flies at 4 x 1.5 x 1.5.
    EXPECT_EQ(call(row, true), kScriptBlocked);
    EXPECT_EQ(npc.move_speed(), 9.0f);
  });
}

TEST_F(ProjectileFling, LaunchWord5OrALostEnemyGivesUpWithNoChange) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kFlingProjectileSidewaysCopies));
    const Row& row = kFlingProjectileSidewaysCopies[0];
    bring_in(row, sections);
    EXPECT_EQ(call(row, true), kScriptBlocked);  // in flight, phase 1
    const float y = npc.pos().y();
    for (const bool lost : {false, true}) {
      script.localWords(0) = 77;
      enemy.vars(kProjectileLaunchWord) = lost ? 0 : 5;
      world.listed = !lost;
      EXPECT_EQ(call(row, false), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(0), 0);
      EXPECT_EQ(ai_state(script), 1);
      EXPECT_EQ(npc.pos().y(), y);
      EXPECT_EQ(world.puffs.size(), 1u);
      EXPECT_EQ(npc.state_timer(), 29);
    }
    // A first call that gives up still starts the phase over.
    EXPECT_EQ(call(row, true), kScriptDoneGoOn);
    EXPECT_EQ(ai_state(script), 0);
  });
}

}  // namespace
}  // namespace projectile_fling_test
}  // namespace game
