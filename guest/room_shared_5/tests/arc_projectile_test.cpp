// The arcing projectile, every room's copy called through the lookup with its section
// resident. The lookups, the maths, the probes, the shadow and the effect are recording
// stand-ins; the cases follow the game's rule, worked out by hand: the launch
// beside the thrower (distance along 270 - its render yaw, height above it), the arc
// (speed 3 along the bearing 90, rise 5 losing 0.5 a frame) and the ends of a flight by
// a wall, a landing, a touch or the 90-frame timer.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_5/arc_projectile.h"
#include "room_shared_5/ranged_attack.h"
#include "script_interpreter/native.h"

namespace game {
namespace arc_projectile_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Point = std::array<float, 3>;

constexpr addr_t kScript = 0x80310000, kArgs = 0x80310200, kEnemy = 0x80310400, kNpc = 0x80310800,
                 kThrower = 0x80310C00, kSettings = 0x80311000;
constexpr int32_t kNpcId = 6, kThrowerId = 5;

struct World {
  bool listed = true, wall = false;
  std::optional<float> floor;
  int moves = 0, shadows_on = 0, shadows_off = 0;
  std::vector<Point> puffs;
};
World world;

EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kNpcId);
  return EnemyRecord(rdram, world.listed ? kEnemy : 0);
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_TRUE(id == kNpcId || id == kThrowerId) << id;
  return NpcRecord(rdram, id == kThrowerId ? kThrower : kNpc);
}
// Headings of whole quarter turns only, exactly.
std::array<float, 2> step(float distance, float heading) {
  const int quarter = static_cast<int>(heading / 90.0f) % 4;
  EXPECT_EQ(heading, 90.0f * std::floor(heading / 90.0f));
  constexpr float kSin[] = {0, 1, 0, -1}, kCos[] = {1, 0, -1, 0};
  return {distance * kSin[quarter], distance * kCos[quarter]};
}
void move_point(guest::Rdram rdram, addr_t x, addr_t z, float distance, float heading) {
  const auto [dx, dz] = step(distance, heading);
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + dx);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - dz);
}
void move_along(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  ++world.moves;
  const auto [dx, dz] = step(distance, heading);
  npc.pos().x() = npc.pos().x() + dx;
  npc.pos().z() = npc.pos().z() - dz;
}
float bearing(guest::Rdram, float, float, float x2, float z2) {
  EXPECT_EQ(x2, 300.0f);
  EXPECT_EQ(z2, -40.0f);
  return 90.0f;
}
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, float length, float yaw, float height,
             float width) {
  const NpcRecord npc(rdram, kNpc);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(guest::load<float>(rdram, y), npc.pos().y() + 10.0f);  // half the collision height
  EXPECT_EQ(length, 3.0f);
  EXPECT_EQ(yaw, 90.0f);
  EXPECT_EQ(height, 30.0f);  // the diameter
  EXPECT_EQ(width, 20.0f);   // the height
  return world.wall ? 1 : 0;
}
int32_t floor_below(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  EXPECT_EQ(mask, 0x55u);
  EXPECT_EQ(guest::load<float>(rdram, length), 1000.0f);
  if (!world.floor)
    return 0;
  const float distance = guest::load<float>(rdram, y) - *world.floor;
  if (distance < 0.0f || distance > 1000.0f)
    return 0;
  guest::store<float>(rdram, y, *world.floor);
  guest::store<float>(rdram, length, distance);
  return 1;
}
void shadow_on(guest::Rdram, NpcRecord) { ++world.shadows_on; }
void shadow_off(guest::Rdram, NpcRecord) { ++world.shadows_off; }
void puff(guest::Rdram, int32_t variant, float x, float y, float z, float a, float b) {
  EXPECT_EQ(variant, 2);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  world.puffs.push_back({x, y, z});
}

class ArcProjectile : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    reset();
  }
  // A thrower at (200, 10, -40) facing render yaw 0, its projectile 25 ahead and 12 up.
  void reset() {
    world = World{};
    for (addr_t a = kScript; a < kSettings + 0x30; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    script.argPointer() = kArgs;
    enemy.npc_id() = kNpcId;
    enemy.vars(kLaunchHeight) = 12;
    enemy.vars(kLaunchDistance) = 25;
    npc.flags() = kNpcInUse | kNpcNoFloorHandling;
    npc.pos().set(1.0f, 2.0f, 3.0f);
    npc.collision_diameter() = 30;
    npc.collision_height() = 20;
    npc.collision_mask() = 0x55;
    npc.draw_offset_y() = 99;
    thrower.pos().set(200.0f, 10.0f, -40.0f);
    thrower.drawn_yaw() = 0.0f;
    settings.roam_speed() = 3.0f;
    settings.launch_vertical_speed() = 5.0f;
    settings.launch_gravity() = 0.5f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 300.0f;
    player_record(rdram).pos_z() = -40.0f;
  }
  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&find_enemy>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    replace_function(call::npc_test_move_wall_twice.address, &guest::entry<&wall>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_below>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&shadow_on>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow_off>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&puff>);
  }
  int32_t call(const Row& row, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  // The first call, then a request and the launch call.
  void launch(const Row& row) {
    EXPECT_EQ(call(row, true), kScriptBlocked);
    enemy.vars(kProjectileLaunchWord) = 1;
    enemy.vars(kProjectileThrowerWord) = kThrowerId;
    EXPECT_EQ(call(row, false), kScriptBlocked);
  }
  // Calls until the projectile is parked; the flight's calls, the launch call included.
  int fly_out(const Row& row) {
    launch(row);
    int calls = 1;
    while (enemy.vars(kProjectileLaunchWord) != 0 && calls < 200) {
      EXPECT_EQ(call(row, false), kScriptBlocked);
      ++calls;
    }
    return calls;
  }
  void expect_parked(const std::string& where) {
    EXPECT_EQ(npc.pos().x(), 0.0f) << where;
    EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
    EXPECT_EQ(npc.pos().z(), 0.0f) << where;
    EXPECT_EQ(npc.vertical_speed(), 0.0f) << where;
    EXPECT_EQ(npc.flags() & (kNpcNotDrawn | kNpcNoFloorHandling), kNpcNotDrawn) << where;
    EXPECT_EQ(enemy.flags(), 0x1F300040u) << where;
    EXPECT_EQ(enemy.vars(kProjectileLaunchWord), 0) << where;
    EXPECT_EQ(ai_state(script), 0) << where;
  }

  static constexpr int kLaunchHeight = 2, kLaunchDistance = 3;
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc}, thrower{rdram, kThrower};
  const NpcAiSettings settings{rdram, kSettings};
};

// Every copy: the first call hides the projectile; a request launches it beside the
// thrower (render yaw 0: toward -X, so x = 200 - 25, y = 10 + 12) and makes the first
// flight step in the same call (x + 3, y + 5, speed 5 - 0.5).
TEST_F(ArcProjectile, EveryCopyHidesItsProjectileAndLaunchesItBesideTheThrower) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kRunArcProjectileCopies));
    for (const Row& row : kRunArcProjectileCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RunArcProjectile>(row, sections));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      reset();
      enemy.vars(kProjectileLaunchWord) = 1;  // pending before the first call: dropped
      EXPECT_EQ(call(row, true), kScriptBlocked) << where;
      EXPECT_EQ(npc.flags(), kNpcInUse | 0x40102u) << where;
      EXPECT_EQ(enemy.flags(), 0x1F300040u) << where;
      EXPECT_EQ(enemy.vars(kProjectileLaunchWord), 0) << where;
      EXPECT_EQ(ai_state(script), 1) << where;
      EXPECT_EQ(npc.pos().x(), 1.0f) << where;
      EXPECT_EQ(npc.draw_offset_y(), 99) << where;  // no raise bit
      EXPECT_EQ(world.puffs.size(), 0u) << where;

      enemy.vars(kProjectileLaunchWord) = 1;
      enemy.vars(kProjectileThrowerWord) = kThrowerId;
      EXPECT_EQ(call(row, false), kScriptBlocked) << where;
      EXPECT_EQ(enemy.vars(kProjectileLaunchWord), 2) << where;
      EXPECT_EQ(enemy.fixed_centre_on(), 1) << where;
      EXPECT_EQ(enemy.fixed_centre(0), 175) << where;
      EXPECT_EQ(enemy.fixed_centre(1), 22) << where;
      EXPECT_EQ(enemy.fixed_centre(2), -40) << where;
      EXPECT_EQ(npc.pos().x(), 178.0f) << where;
      EXPECT_EQ(npc.pos().y(), 27.0f) << where;
      EXPECT_EQ(npc.pos().z(), -40.0f) << where;
      EXPECT_EQ(npc.yaw(), 90.0f) << where;
      EXPECT_EQ(npc.vertical_speed(), 4.5f) << where;
      EXPECT_EQ(npc.target().y(), 10.0f) << where;
      EXPECT_EQ(npc.state_timer(), 89) << where;
      EXPECT_EQ(npc.flags(), kNpcInUse | 0x40900u) << where;  // shown, airborne
      EXPECT_EQ(world.shadows_on, 1) << where;
      EXPECT_EQ(enemy.flags(), 0x00300040u) << where;
      EXPECT_EQ(ai_state(script), 2) << where;
    }
  });
}

// The ends of a flight, on one copy: the puff where the projectile stopped, then parked.
TEST_F(ArcProjectile, AFlightEndsByAWallALandingATouchOrTheTimer) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kRunArcProjectileCopies));
    const Row& row = kRunArcProjectileCopies[4];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    struct Case {
      const char* what;
      bool wall;
      std::optional<float> floor;
      float rise;
      int32_t height;  // the launch height above the thrower's y of 20
      int calls, moves;
      Point puff;
    };
    const Case cases[] = {
        // No floor: the 90th flight frame ends it without moving, after 89 moves.
        {"timer", false, std::nullopt, 0.0f, 12, 90, 89, {175.0f + 89 * 3.0f, 32.0f, -40.0f}},
        {"wall", true, std::nullopt, 5.0f, 12, 1, 0, {175.0f, 32.0f, -40.0f}},
        // Falling 3 a frame, the floor 2 below and 10 from the launch height: set on it,
        // one more step.
        {"landing", false, 30.0f, -3.0f, 12, 1, 1, {178.0f, 30.0f, -40.0f}},
        // Rising, a floor 0.5 below but 29.5 from the launch height: a touch, no step.
        {"touch", false, 49.5f, 5.0f, 30, 1, 0, {175.0f, 50.0f, -40.0f}},
    };
    for (const Case& c : cases) {
      reset();
      world.wall = c.wall;
      world.floor = c.floor;
      settings.launch_vertical_speed() = c.rise;
      settings.launch_gravity() = 0.0f;
      thrower.pos().y() = 20.0f;
      enemy.vars(kLaunchHeight) = c.height;
      EXPECT_EQ(fly_out(row), c.calls) << c.what;
      EXPECT_EQ(world.moves, c.moves) << c.what;
      ASSERT_EQ(world.puffs.size(), 1u) << c.what;
      EXPECT_EQ(world.puffs[0], c.puff) << c.what;
      expect_parked(c.what);
      // The next call hides it again and waits.
      EXPECT_EQ(call(row, false), kScriptBlocked) << c.what;
      EXPECT_EQ(ai_state(script), 1) << c.what;
    }
  });
}

TEST_F(ArcProjectile, SpinRaiseStartOverAndAFrozenOrLostProjectile) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kRunArcProjectileCopies));
    const Row& row = kRunArcProjectileCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));

    // Spin and raise: 40 a moving frame, 3560 after 89; the draw offset half the height.
    enemy.vars(1) = 3;
    EXPECT_EQ(call(row, true), kScriptBlocked);
    EXPECT_EQ(npc.draw_offset_y(), 10);
    reset();
    enemy.vars(1) = 3;
    EXPECT_EQ(fly_out(row), 90);
    EXPECT_EQ(npc.rotation().z(), 3560.0f);

    // A start-over in flight: hidden where it is, no puff, idle, the bit cleared.
    reset();
    launch(row);
    enemy.ai_flags() = kEnemyAiRestartWaiting | 0x100;
    EXPECT_EQ(call(row, false), kScriptBlocked);
    EXPECT_EQ(enemy.ai_flags(), 0x100u);
    EXPECT_EQ(npc.pos().x(), 178.0f);
    EXPECT_EQ(npc.flags() & (kNpcNotDrawn | kNpcNoFloorHandling), kNpcNotDrawn);
    EXPECT_EQ(enemy.vars(kProjectileLaunchWord), 0);
    EXPECT_EQ(ai_state(script), 1);
    EXPECT_EQ(world.puffs.size(), 0u);

    // Launch word 5, or the enemy gone from the encounters: nothing changes, first call too.
    for (const bool lost : {false, true}) {
      reset();
      enemy.vars(kProjectileLaunchWord) = lost ? 1 : 5;
      enemy.vars(1) = 2;
      world.listed = !lost;
      ai_state(script) = 7;
      EXPECT_EQ(call(row, true), kScriptBlocked);
      EXPECT_EQ(ai_state(script), 7);
      EXPECT_EQ(npc.flags(), kNpcInUse | kNpcNoFloorHandling);
      EXPECT_EQ(npc.draw_offset_y(), 99);
      EXPECT_EQ(enemy.flags(), 0u);
      EXPECT_EQ(world.shadows_off, 0);
    }
  });
}

}  // namespace
}  // namespace arc_projectile_test
}  // namespace game
