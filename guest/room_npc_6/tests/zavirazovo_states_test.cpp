// The Zavirazovo's dive start, dive and climb, every room's copy called through the lookup
// with its section resident. Stand-ins find the NPC, give the player's bearing, answer the
// floor probe and record the moves and the sound; the whole swoop is also flown frame by
// frame against the game's path.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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
#include "room_npc_1/flying_roam.h"
#include "room_npc_6/zavirazovo.h"

namespace game {
namespace zavirazovo_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;

// The id must be the 3 that SetUp gives to own_enemy.
NpcRecord find_swooper(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 3);
  return NpcRecord(rdram, kNpc);
}

// Holds the floor probe's answer and the calls recorded since the last lay_out, which clears both.
struct World {
  bool floor_hit = false;
  float floor = 0.0f;
  std::vector<std::array<float, 4>> probes;  // x, y, z, length
  std::vector<std::array<float, 2>> moves;   // distance, heading
  std::vector<std::array<uint32_t, 3>> sounds;
};
World world;

// The player's bearing from the NPC, by a rule of the test's own.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
}
// The step passes guest addresses, not values. A hit writes the floor's height over y and the
// distance down to it over length; a miss returns 0 and leaves both as they were.
int32_t probe_floor(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  // The starting height has to be read before the hit overwrites y, because both the record and
  // the distance need it: from 10.25 to a floor at -20 the length becomes 30.25.
  const float from = guest::load<float>(rdram, y);
  world.probes.push_back(
      {guest::load<float>(rdram, x), from, guest::load<float>(rdram, z), guest::load<float>(rdram, length)});
  if (!world.floor_hit)
    return 0;
  guest::store<float>(rdram, y, world.floor);
  guest::store<float>(rdram, length, from - world.floor);
  return 1;
}
// The id is cast to unsigned so that NPC address, id and flags fit one row and are compared
// together.
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  world.sounds.push_back({npc.address(), static_cast<uint32_t>(id), flags});
}

class ZavirazovoStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 3, kSettings + 0x40);
    set_animations(enemy, kAnimations, 0x00F10000);
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_swooper>);
    recomp::overlays::replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    recomp::overlays::replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
    recomp::overlays::replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
  }
  // Resets the NPC and the world for a case; a case's own speeds, timer and floor answer have to
  // be set after it.
  void lay_out(int32_t state) {
    ai_state(script) = state;
    // These fractions are exact in floats, so the tests can compare with equality. The negative
    // ones also tell truncation from rounding down: -40.5 must give -40, not -41.
    npc.pos().x() = 12.75f, npc.pos().y() = -40.5f, npc.pos().z() = -3.875f;
    npc.yaw() = 300.0f;
    npc.move_speed() = 1.5f;
    npc.vertical_speed() = 0.0f;
    npc.jump_scale() = 1.0f;
    npc.collision_height() = 44;
    npc.collision_mask() = 0x40000;
    npc.state_timer() = 0;
    npc.animation() = 0x00E00003;
    enemy.fixed_centre_on() = 0;
    enemy.vars(kZavirazovoSavedHeight) = 31;
    // In hundredths of a unit, so the climb aims 25.5 above the floor.
    enemy.vars(kFlyingCruiseHeight) = 2550;
    world = World{};
  }
  template <auto Body>
  void step(addr_t address) {
    // No territory view is laid out for these states, so they are given address 0.
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }
  // Binds the sections of `rows` and checks each copy's entry before `check` calls it.
  template <auto Body, class Check>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, Check check) {
    // Pins the number of copies, so a row lost from a table fails here instead of going untested.
    ASSERT_EQ(rows.size(), 4u);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kDiveStarts{kZavirazovoAiDiveStartCopies};
constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kDiveSteps{kZavirazovoAiDiveStepCopies};
constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kClimbSteps{kZavirazovoAiClimbStepCopies};

// The start only sets up the dive: speeds, heading, timer and state 13. It makes no move of its
// own, and the falling is left to the dive step.
TEST_F(ZavirazovoStates, DiveStartAimsAtThePlayerHalvesTheHeightAndMarksTheDive) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zavirazovo_ai_dive_start>(kDiveStarts, [&](const auto& row, const std::string& where) {
      // The saved height halves toward zero, a negative one too.
      for (const auto& [saved, halved] : {std::pair{31, 15}, std::pair{-31, -15}}) {
        lay_out(12);
        enemy.vars(kZavirazovoSavedHeight) = saved;
        step<&zavirazovo_ai_dive_start>(row.address);
        EXPECT_EQ(npc.collision_height(), halved) << where;
        EXPECT_EQ(npc.vertical_speed(), -5.0f) << where;
        EXPECT_EQ(npc.jump_scale(), 0.15f) << where;
        EXPECT_EQ(npc.move_speed(), 7.0f) << where;
        EXPECT_EQ(npc.animation(), 0x00F10009u) << where;
        // The start point truncated toward zero for the encounter code.
        EXPECT_EQ(enemy.fixed_centre(0), 12) << where;
        EXPECT_EQ(enemy.fixed_centre(1), -40) << where;
        EXPECT_EQ(enemy.fixed_centre(2), -3) << where;
        EXPECT_EQ(enemy.fixed_centre_on(), 1) << where;
        EXPECT_EQ(world.sounds, (std::vector<std::array<uint32_t, 3>>{{kNpc, 0x2C1, 0}})) << where;
        // (20 - 12.75) + 2 (-4 + 3.875) = 7.0
        EXPECT_EQ(npc.yaw(), 7.0f) << where;
        EXPECT_EQ(npc.state_timer(), 12) << where;
        EXPECT_EQ(ai_state(script), 13) << where;
        EXPECT_TRUE(world.moves.empty()) << where;
      }
    });
  });
}

// The fall speed changes before it is applied: -2 + 0.5 = -1.5, and y goes from -40.5 to -42. The
// timer is then counted down, and a result of zero or less ends the dive, so 1 and 0 both end it.
TEST_F(ZavirazovoStates, DiveStepFallsAlongTheFixedHeadingThenStartsTheClimb) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zavirazovo_ai_dive_step>(kDiveSteps, [&](const auto& row, const std::string& where) {
      struct Dive {
        int16_t timer, timer_after;
        int32_t state_after;
      };
      for (const Dive& d : {Dive{5, 4, 13}, Dive{1, 0, 14}, Dive{0, -1, 14}}) {
        lay_out(13);
        npc.state_timer() = d.timer;
        npc.vertical_speed() = -2.0f;
        npc.jump_scale() = 0.5f;
        npc.move_speed() = 7.0f;
        enemy.fixed_centre_on() = 1;
        step<&zavirazovo_ai_dive_step>(row.address);
        const bool ended = d.state_after == 14;
        EXPECT_EQ(npc.pos().y(), -42.0f) << where;  // -40.5 + (-2 + 0.5)
        // Even the last frame moves at the dive's 7; the climb's speed of 3 is set only after the
        // move.
        EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>{{7.0f, 300.0f}})) << where;
        EXPECT_EQ(npc.state_timer(), d.timer_after) << where;
        EXPECT_EQ(ai_state(script), d.state_after) << where;
        EXPECT_EQ(npc.vertical_speed(), ended ? 0.0f : -1.5f) << where;
        EXPECT_EQ(npc.jump_scale(), ended ? 0.3f : 0.5f) << where;
        EXPECT_EQ(npc.move_speed(), ended ? 3.0f : 7.0f) << where;
        EXPECT_EQ(npc.animation(), ended ? 0x00F1000Au : 0x00E00003u) << where;
        EXPECT_EQ(enemy.fixed_centre_on(), ended ? 0 : 1) << where;
        EXPECT_EQ(npc.yaw(), 300.0f) << where;
      }
    });
  });
}

TEST_F(ZavirazovoStates, ClimbRisesToTheCruiseHeightAboveTheFloorThenHovers) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zavirazovo_ai_climb_step>(kClimbSteps, [&](const auto& row, const std::string& where) {
      struct Climb {
        float y;
        bool floor_hit;
        float floor;
        int32_t saved;
        bool ends;
        int16_t height_after;
      };
      // The cruise height is 25.5 (2550 hundredths); y rises by 0.25 before the probe.
      const Climb climbs[] = {
          {10.0f, true, -20.0f, 31, true, 31},           // target 5.5, below the NPC
          {10.0f, true, 0.0f, 31, false, 44},            // target 25.5, above it
          {10.0f, false, 0.0f, 31, false, 44},           // no floor: the cruise height itself
          {25.25f, false, 0.0f, 0x12345, true, 0x2345},  // target 25.5 reached exactly: the low half restored
          {40.0f, true, 14.5f, -9, true, -9},
      };
      for (const Climb& c : climbs) {
        const std::string at = where + " y " + std::to_string(c.y);
        lay_out(14);
        npc.pos().y() = c.y;
        npc.vertical_speed() = 0.0f;
        npc.jump_scale() = 0.25f;
        npc.move_speed() = 3.0f;
        npc.state_timer() = 0;
        // The saved value is a 32-bit word but the collision height holds 16 bits, so 0x12345
        // comes back as 0x2345, while -9 keeps its sign.
        enemy.vars(kZavirazovoSavedHeight) = c.saved;
        world.floor_hit = c.floor_hit;
        world.floor = c.floor;
        step<&zavirazovo_ai_climb_step>(row.address);
        EXPECT_EQ(npc.vertical_speed(), 0.25f) << at;
        EXPECT_EQ(npc.pos().y(), c.y + 0.25f) << at;  // the probe's copy moves, not the NPC
        EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>{{3.0f, 300.0f}})) << at;
        // The probe starts from the height after the rise and carries a length of 1000, once a
        // step.
        EXPECT_EQ(world.probes, (std::vector<std::array<float, 4>>{{12.75f, c.y + 0.25f, -3.875f, 1000.0f}})) << at;
        EXPECT_EQ(ai_state(script), c.ends ? 15 : 14) << at;
        EXPECT_EQ(npc.state_timer(), c.ends ? 10 : 0) << at;
        EXPECT_EQ(npc.animation(), c.ends ? 0x00F1000Bu : 0x00E00003u) << at;
        // Until the climb ends, the height stays at the 44 from lay_out; only the end puts back
        // the saved one.
        EXPECT_EQ(npc.collision_height(), c.height_after) << at;
      }
    });
  });
}

// The whole dive: 12 frames counting the start's, falling from -4.85 a frame to -3.20
// (48.3 units) and covering 84 units along the heading the start chose; then the climb.
TEST_F(ZavirazovoStates, TheDiveTakesTwelveFramesAndItsPath) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(kDiveSteps);
    const auto& start = kZavirazovoAiDiveStartCopies[0];
    const auto& dive = kZavirazovoAiDiveStepCopies[0];
    // Only one section is made resident below, so the start and the dive step must come from the
    // same one.
    ASSERT_EQ(start.section, dive.section);
    guest::testing::make_section_resident(dive.section, sections.at(dive.section));
    lay_out(12);
    const float y0 = npc.pos().y();
    step<&zavirazovo_ai_dive_start>(start.address);
    int frames = 0;
    // lay_out is not called again, so the start's speeds and timer carry through the steps. The
    // limit of 100 keeps a dive that never ends from hanging the test.
    while (ai_state(script) == 13 && frames < 100) {
      step<&zavirazovo_ai_dive_step>(dive.address);
      ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(ai_state(script), 14);
    // The speed after step k is -5 + 0.15 k, so twelve steps add up to -60 + 0.15 * 78 = -48.3. As
    // 0.15 is not exact in a float, the sum needs a tolerance.
    EXPECT_NEAR(y0 - npc.pos().y(), 48.3f, 0.001f);
    float distance = 0.0f;
    for (const auto& m : world.moves) {
      distance += m[0];
      EXPECT_EQ(m[1], 7.0f);  // the heading toward where the player stood
    }
    EXPECT_EQ(distance, 84.0f);
  });
}

}  // namespace
}  // namespace zavirazovo_states_test
}  // namespace game
