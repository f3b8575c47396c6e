// The patrol's walk step (state 1), every room's copy called through the lookup with its
// section resident. Stand-ins find the NPC, answer the sight test, give bearings by a
// rule of the test's own, move the NPC along x, answer the distance to the point, draw
// the case's numbers and record the emote, the sound and the footsteps.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {
namespace patrol_walk_step_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kEnemySettings = 0x80310500;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;
constexpr addr_t kTerritory = 0x80310E00;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kNpcX = -12.5f, kNpcZ = 8.0f;

struct World {
  bool sees = false;
  // One answer serves the whole call, as at most one distance is expected per step.
  float distance = 0.0f;
  std::vector<int32_t> draws, bounds, footsteps;
  int tests = 0, emotes = 0, sounds = 0;
  // The full arguments are kept because the bearing rule gives -4.5 for each point of this route;
  // which point was asked for shows only here.
  std::vector<std::array<float, 4>> bearings, distances;  // what each was asked
  std::vector<std::array<float, 2>> moves;                // distance, heading
};
World world;

NpcRecord find_walker(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 17);
  return NpcRecord(rdram, kNpc);
}
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  ++world.tests;
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  EXPECT_EQ(radius, 55.0f);
  EXPECT_EQ(ahead, 6.5f);
  // The walk looks ahead with this flag at 0.
  EXPECT_EQ(along_yaw, 0);
  return world.sees ? 1 : 0;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float, float, float, int32_t frames, addr_t) {
  ++world.emotes;
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(height, 22.0f);
  EXPECT_EQ(frames, 15);
}
void sound(guest::Rdram, NpcRecord, int32_t id, uint32_t flags) {
  ++world.sounds;
  EXPECT_EQ(id, 0x2F4);
  EXPECT_EQ(flags, 0x200000u);
}
void footsteps(guest::Rdram, NpcRecord npc, int32_t mode) {
  EXPECT_EQ(npc.address(), kNpc);
  // Mode 0 is expected below a speed of 4.0 and mode 1 from 4.0 up, so 3.99 still walks.
  world.footsteps.push_back(mode);
}
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.bearings.push_back({x1, z1, x2, z2});
  return (x2 - x1) + 2.0f * (z2 - z1);
}
void move(guest::Rdram rdram, NpcRecord npc, float distance, float heading) {
  world.moves.push_back({distance, heading});
  // Shifts x alone, so the position after the step is known: from -12.5 at speed 2.0 the NPC
  // stands at -10.5.
  npc.pos().x() = npc.pos().x() + distance;
  static_cast<void>(rdram);
}
float planar(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.distances.push_back({x1, z1, x2, z2});
  return world.distance;
}
int32_t draw(guest::Rdram, int32_t bound) {
  world.bounds.push_back(bound);
  // Answers in call order, and throws if the step draws when the case lists no number.
  return world.draws.at(world.bounds.size() - 1);
}

struct WalkCase {
  const char* what;
  // At 0 or below the countdown is reloaded from detect and the sight test is made; unless the
  // player is noticed it is then lowered by one. So 3 and 0 give 2 when nothing is seen and stay
  // at 3 on notice, while 3 and 2 give 1 without a test. A negative detect leaves the countdown
  // alone.
  int32_t detect, countdown;
  bool sees;
  // Bit 0x1 leads to state 10 on noticing the player; without it the state is 12.
  uint16_t behaviour;
  // Nonzero blocks footsteps, movement and arrival, but not the watching before them. That case
  // has a distance of 0.0 and still stays in state 1.
  int16_t turning;
  float speed;
  int32_t index;
  // Arrival needs a distance no greater than the step's length: 2.0 at a speed of 2.0 arrives and
  // 10.0 does not. A NaN fails the comparison, so the NPC walks on.
  float distance;
  // All three have to be nonzero for a pause; otherwise arrival goes straight to state 4. The
  // second draw's last two digits must also not be below skip_chance: with 30, the draws 7777 and
  // 30 pause, while 9929 leaves 29 and skips.
  int32_t pause_switch, skip_chance, pause_frames;
  std::vector<int32_t> draws;
  // What follows.
  int32_t state, countdown_after, tests, alarms;
  bool moved;
  // Arriving makes both draws, in this order, even when the pause is switched off, so the random
  // sequence advances by the same amount either way.
  std::vector<int32_t> bounds;
};

const WalkCase kCases[] = {
    {"the countdown runs", 3, 2, true, 0x1, 0, 2.0f, 1, 10.0f, 1, 30, 20, {}, 1, 1, 0, 0, true, {}},
    {"noticed: the hop", 3, 0, true, 0x1, 0, 2.0f, 1, 1.0f, 1, 30, 20, {}, 10, 3, 1, 1, false, {}},
    {"noticed: the chase", 0, -1, true, 0x0, 0, 2.0f, 1, 1.0f, 1, 30, 20, {}, 12, 0, 1, 1, false, {}},
    {"noticed while the sprite turns", 2, 0, true, 0x0, 4, 2.0f, 1, 1.0f, 1, 30, 20, {}, 12, 2, 1, 1, false, {}},
    {"watched, not noticed", 3, 0, false, 0x1, 0, 2.0f, 1, 10.0f, 1, 30, 20, {}, 1, 2, 1, 0, true, {}},
    {"a switch of 0 watches every call", 0, 0, false, 0x1, 0, 2.0f, 1, 10.0f, 1, 30, 20, {}, 1, -1, 1, 0, true, {}},
    {"never watches", -1, 9, true, 0x1, 0, 2.0f, 1, 10.0f, 1, 30, 20, {}, 1, 9, 0, 0, true, {}},
    {"the sprite turns: no step", 0, -1, false, 0x1, 2, 2.0f, 1, 0.0f, 1, 30, 20, {}, 1, -1, 1, 0, false, {}},
    {"running footsteps from 4.0", -1, 0, false, 0x0, 0, 4.0f, 2, 10.0f, 1, 30, 20, {}, 1, 0, 0, 0, true, {}},
    {"arrives at exactly a step: the pause",
     -1,
     0,
     false,
     0x0,
     0,
     2.0f,
     3,
     2.0f,
     1,
     30,
     20,
     {500, 7777},
     2,
     4,
     0,
     0,
     true,
     {1000, 10000}},
    {"arrives 1.5 away", -1, 0, false, 0x0, 0, 2.0f, 3, 1.5f, 1, 30, 20, {2, 30}, 2, 4, 0, 0, true, {1000, 10000}},
    {"the draw skips the pause",
     -1,
     0,
     false,
     0x0,
     0,
     3.99f,
     0,
     0.0f,
     1,
     30,
     20,
     {1000, 9929},
     4,
     3,
     0,
     0,
     true,
     {1000, 10000}},
    {"never pauses", 5, 1, false, 0x0, 0, 2.0f, 4, 0.5f, 0, 30, 20, {0, 99}, 4, 2, 0, 0, true, {1000, 10000}},
    {"no skip chance", 5, 1, false, 0x0, 0, 2.0f, 4, 0.5f, 1, 0, 20, {1, 0}, 4, 3, 0, 0, true, {1000, 10000}},
    {"no pause frames", 5, 1, false, 0x0, 0, 2.0f, 4, 0.5f, 1, 30, 0, {4, 99}, 4, 3, 0, 0, true, {1000, 10000}},
    {"a distance that does not compare", -1, 0, false, 0x0, 0, 2.0f, 4, kNan, 1, 30, 20, {}, 1, 0, 0, 0, true, {}},
    // An index outside the ten slots walks to point 0.
    {"an index past the slots", -1, 0, false, 0x0, 0, 2.0f, 12, 10.0f, 1, 30, 20, {}, 1, 0, 0, 0, true, {}},
};

class PatrolWalkStep : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Reaches past the territory's start, so the points and the route fields are cleared before
    // they are filled.
    for (addr_t a = kScript; a < kTerritory + 0xA0; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 17;
    enemy.settings() = kEnemySettings;
    enemy.territory() = kTerritory;
    npc.collision_height() = 22;
    settings.roam_radius() = 55.0f;
    settings.roam_look_ahead() = 6.5f;
    const PatrolTerritory territory(rdram, kTerritory);
    for (int32_t i = 0; i < kPatrolPoints; ++i) {
      territory.point_x(i) = 100 * i - 7;
      // Far from the NPC's height of 30, so a step that took the point's height would be caught by
      // the check on y.
      territory.point_y(i) = 999;
      territory.point_z(i) = 3 - 50 * i;
    }
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_walker>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::npc_surface_spawn_fx.address, &guest::entry<&footsteps>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::planar_distance.address, &guest::entry<&planar>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

TEST_F(PatrolWalkStep, WatchesStepsTowardThePointAndArrives) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kPatrolAiWalkStepCopies));
    ASSERT_EQ(std::size(kPatrolAiWalkStepCopies), 30u);
    for (const auto& row : kPatrolAiWalkStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&patrol_ai_walk_step>(row, sections));
      for (const WalkCase& c : kCases) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        world = World{};
        world.sees = c.sees;
        world.distance = c.distance;
        world.draws = c.draws;
        settings.detect_interval() = c.detect;
        settings.pause_after_roam() = c.pause_switch;
        settings.roam_frames() = c.skip_chance;
        settings.pause_frames() = c.pause_frames;
        // The behaviour bits belong to the enemy's own settings record, apart from the AI settings
        // passed to the step.
        EnemySettingsRecord(rdram, kEnemySettings).ai_flags() = c.behaviour;
        npc.turn_angle() = c.turning;
        npc.move_speed() = c.speed;
        npc.pos().x() = kNpcX, npc.pos().y() = 30.0f, npc.pos().z() = kNpcZ;
        npc.yaw() = 200.0f;
        patrol_point(script) = c.index;
        // The counter has two meanings in this state, and it goes in as the sight countdown.
        ai_counter(script) = c.countdown;
        ai_state(script) = 1;
        guest::call_copy<&patrol_ai_walk_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(ai_counter(script), c.countdown_after) << where;
        EXPECT_EQ(world.tests, c.tests) << where;
        EXPECT_EQ(world.emotes, c.alarms) << where;
        EXPECT_EQ(world.sounds, c.alarms) << where;
        EXPECT_EQ(world.bounds, c.bounds) << where;
        // Arriving does not advance the route, and an index outside the slots is not corrected in
        // the script either; 12 stays 12.
        EXPECT_EQ(patrol_point(script), c.index) << where;
        EXPECT_EQ(npc.pos().y(), 30.0f) << where;
        if (!c.moved) {
          EXPECT_TRUE(world.footsteps.empty()) << where;
          EXPECT_TRUE(world.moves.empty()) << where;
          // Noticing the player during the walk leaves the yaw at 200, unlike in the pause, where
          // the NPC turns to face the player.
          EXPECT_EQ(npc.yaw(), 200.0f) << where;
          continue;
        }
        // Repeats the rule for a bad index: 12 is outside the slots, so the expected target is
        // point 0.
        const int32_t point = c.index >= 0 && c.index < kPatrolPoints ? c.index : 0;
        const float px = static_cast<float>(100 * point - 7), pz = static_cast<float>(3 - 50 * point);
        const float heading = (px - kNpcX) + 2.0f * (pz - kNpcZ);
        EXPECT_EQ(world.footsteps, std::vector<int32_t>{c.speed < 4.0f ? 0 : 1}) << where;
        EXPECT_EQ(world.bearings, (std::vector<std::array<float, 4>>{{kNpcX, kNpcZ, px, pz}})) << where;
        // The bearing is stored as it was given, with no wrapping. For point 1 it is 105.5 - 110 =
        // -4.5, and the move has to get that same value.
        EXPECT_EQ(npc.yaw(), heading) << where;
        EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>{{c.speed, heading}})) << where;
        // The x includes the step just made, so measuring before the move would fail here: at a
        // speed of 2.0 the query starts from -10.5.
        EXPECT_EQ(world.distances, (std::vector<std::array<float, 4>>{{kNpcX + c.speed, kNpcZ, px, pz}})) << where;
      }
    }
  });
}

}  // namespace
}  // namespace patrol_walk_step_test
}  // namespace game
