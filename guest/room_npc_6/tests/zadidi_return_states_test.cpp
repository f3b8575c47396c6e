// The napping guard's look-around, walk home and lie-down, every room's copy called
// through the lookup with its section resident. Stand-ins find the NPC, answer the sight
// test, draw the random numbers, give bearings by a rule of the test's own and record the
// moves.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/zadidi_napping.h"

namespace game {
namespace zadidi_return_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kTerritory = 0x80310700;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310F00;
constexpr addr_t kView = 0x80310F80;

// An id other than 12 fails the test, but the record is returned all the same, so the step runs on
// and its other results are still checked.
NpcRecord find_guard(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 12);
  return NpcRecord(rdram, kNpc);
}

struct World {
  bool seen = false;
  std::vector<std::array<float, 3>> sights;
  std::vector<int32_t> draws;
  std::vector<std::array<float, 2>> moves;
};
World world;

int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.sights.push_back({radius, ahead, static_cast<float>(along_yaw)});
  return world.seen ? 1 : 0;
}
// The draw is 3 whatever the range, so the pause after a half-turn is predictable; the range asked
// for is kept for the test to compare.
int32_t draw(guest::Rdram, int32_t n) {
  world.draws.push_back(n);
  return 3;
}
// Not a true angle but a sum that is exact in floats. Weighting z twice shows up swapped axes or
// end points: from (10, -20) to (40, -10) it gives 30 + 20 = 50, the other way round -50.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
// fmod keeps the sign of its argument, so a negative remainder needs 360 added: 430 becomes 70 and
// -90 becomes 270.
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// Only records the call. The guard's position stays as laid out, so a test judges a step by the
// distance and heading it asked for.
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
}

// Deduces the row type and length from the table itself. The span refers to the table's own rows,
// without copying them.
template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> return_rows(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class ZadidiReturn : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The 12 here is the id that find_guard expects to be asked for.
    own_enemy(rdram, script, enemy, 12, kView + 0x20);
    enemy.territory() = kTerritory;
    set_animations(enemy, kAnimations, 0x00C10000);
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    // Home is (40, -10) in x and z; the walk home takes both its heading and its arrival distance
    // from this point.
    territory.centre(0) = 40;
    territory.centre(2) = -10;
    const NpcAiSettings settings(rdram, kSettings);
    settings.pause_frames() = 21;
    settings.chase_radius() = 70.0f;
    settings.chase_look_ahead() = 9.0f;
    // Code that reaches the player through the guest's pointer must find the same record that is
    // given its position here.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_guard>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
  }
  // Puts back the guard's fields and clears the world before each case, so cases don't depend on
  // their order. A case must set its own values afterwards, world.seen included, or they are lost.
  // The player's position is not reset here.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    ai_counter(script) = 2;
    npc.state_timer() = timer;
    npc.turn_angle() = 0;
    npc.yaw() = 250.0f;
    npc.move_speed() = 2.0f;
    npc.animation() = 0x00E00003;
    npc.pos().x() = 10.0f, npc.pos().z() = -20.0f;
    enemy.vars(kZadidiStateAfterLook) = 40;
    world = World{};
  }
  template <auto Body, class Check>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, Check check) {
    // An empty table would otherwise pass without running a single check.
    ASSERT_FALSE(rows.empty());
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      // A failed assertion returns from this helper, so a copy with a wrong entry is not called
      // and the copies after it are skipped.
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }

  // These are handles on guest memory: though const, they let the tests write the fields behind
  // them, and they read back what a step has changed.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The bearing of the player from the guard by the stand-in: (20 - 10) + 2 (-4 + 20) = 42.
constexpr float kPlayerBearing = 42.0f;

// Sight is settled before the countdown: a noticed player leaves the timer at 5 and the looks at
// 2. Otherwise the timer drops, and at zero or below one look is used up. With looks left the
// guard turns from 250 to 70 and pauses again; with none left, the stored word 40 or 50 becomes
// the next state with a timer of 20 or 25. Another word, such as 7, leaves state 4 with the timer
// at -1.
TEST_F(ZadidiReturn, LookAroundPausesWithHalfTurnsThenGoesOnByTheEnemysWord) {
  struct Look {
    std::string name;
    bool seen;
    int16_t timer;
    int32_t looks, next;
    int16_t timer_after;
    int32_t looks_after, state_after;
    float yaw_after;
    std::vector<int32_t> draws;
  };
  const std::vector<Look> looks = {
      {"noticed", true, 5, 2, 40, 5, 2, 12, kPlayerBearing, {}},
      {"pausing", false, 5, 2, 40, 4, 2, 4, 250.0f, {}},
      {"a half-turn", false, 1, 3, 40, 13, 2, 4, 70.0f, {11}},  // 10 + 3 drawn of 11
      {"the walk home", false, 1, 1, 40, 20, 0, 40, 250.0f, {}},
      {"the lie-down", false, 1, 1, 50, 25, 0, 50, 250.0f, {}},
      {"neither", false, 0, 1, 7, -1, 0, 4, 250.0f, {}},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_look_around_step>(
        return_rows(kZadidiAiLookAroundStepCopies), [&](const auto& row, const std::string& where) {
          for (const Look& l : looks) {
            const std::string at = where + ": " + l.name;
            lay_out(4, l.timer);
            ai_counter(script) = l.looks;
            enemy.vars(kZadidiStateAfterLook) = l.next;
            world.seen = l.seen;
            step<&zadidi_ai_look_around_step>(row.address);
            // Comparing the whole list also proves that the sight test is asked exactly once a
            // step, with the radius and look-ahead from the settings.
            EXPECT_EQ(world.sights, (std::vector<std::array<float, 3>>{{70.0f, 9.0f, 0.0f}})) << at;
            EXPECT_EQ(npc.state_timer(), l.timer_after) << at;
            EXPECT_EQ(ai_counter(script), l.looks_after) << at;
            EXPECT_EQ(ai_state(script), l.state_after) << at;
            EXPECT_EQ(npc.yaw(), l.yaw_after) << at;
            EXPECT_EQ(world.draws, l.draws) << at;
          }
        });
  });
}

// Arrival includes the exact distance: (37, -6) is 3 and 4 from home, so 5 away, and a speed of 5
// arrives while 4.9375 still walks. It is also decided before the turn is looked at, since a
// turning sprite holds back the walk but not the arrival. The heading is stored unwrapped: 3 + 2
// (-4) = -5.
TEST_F(ZadidiReturn, WalkHomeGoesStraightHomeAndStopsWithinAStep) {
  struct Walk {
    std::string name;
    bool seen;
    float x, z, speed;
    int16_t turn;
    bool arrives, moves;
    float yaw_after;
  };
  // Home at (40, -10); the bearing rule gives (40 - x) + 2 (-10 - z).
  const std::vector<Walk> walks = {
      {"noticed", true, 10.0f, -20.0f, 2.0f, 0, false, false, kPlayerBearing},
      {"far from home", false, 10.0f, -20.0f, 2.0f, 0, false, true, 50.0f},
      {"far, the sprite turning", false, 10.0f, -20.0f, 2.0f, 40, false, false, 250.0f},
      {"a step from home", false, 37.0f, -6.0f, 5.0f, 0, true, false, 250.0f},  // exactly 5 away
      {"arriving while turning", false, 37.0f, -6.0f, 5.0f, 40, true, false, 250.0f},
      {"just more than a step", false, 37.0f, -6.0f, 4.9375f, 0, false, true, -5.0f},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_walk_home_step>(return_rows(kZadidiAiWalkHomeStepCopies), [&](const auto& row,
                                                                                            const std::string& where) {
      for (const Walk& w : walks) {
        const std::string at = where + ": " + w.name;
        lay_out(41, 7);
        npc.pos().x() = w.x, npc.pos().z() = w.z;
        npc.move_speed() = w.speed;
        npc.turn_angle() = w.turn;
        world.seen = w.seen;
        // Keeps the player 10 and 16 from the guard in x and z, so the bearing is 10 + 2 * 16 =
        // 42, as kPlayerBearing has it.
        if (w.seen)
          player_record(rdram).pos_x() = w.x + 10.0f, player_record(rdram).pos_z() = w.z + 16.0f;
        step<&zadidi_ai_walk_home_step>(row.address);
        EXPECT_EQ(npc.yaw(), w.yaw_after) << at;
        const std::vector<std::array<float, 2>> moved =
            w.moves ? std::vector<std::array<float, 2>>{{w.speed, w.yaw_after}} : std::vector<std::array<float, 2>>{};
        EXPECT_EQ(world.moves, moved) << at;
        EXPECT_EQ(ai_state(script), w.seen ? 12 : w.arrives ? 3 : 41) << at;
        EXPECT_EQ(npc.state_timer(), w.arrives ? 15 : 7) << at;
        EXPECT_EQ(npc.animation(), w.arrives ? 0x00C10000u : 0x00E00003u) << at;
        // Arriving changes the stored word from 40 to 50, the value that makes a finished
        // look-around go on to the lie-down instead of the walk home.
        EXPECT_EQ(enemy.vars(kZadidiStateAfterLook), w.arrives ? 50 : 40) << at;
      }
    });
  });
}

TEST_F(ZadidiReturn, LieDownWaitsForTheTurnThenNaps) {
  struct Lie {
    int16_t turn, timer, timer_after;
    int32_t state_after;
  };
  // The first case has a timer of 1, which would run out this frame if the turn of 20 did not hold
  // it. The last shows that a timer already below zero ends the state too and is left at 0, not
  // counted further down.
  const Lie lies[] = {{20, 1, 1, 50}, {0, 25, 24, 50}, {0, 1, 0, 0}, {0, -2, 0, 0}};
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_lie_down_step>(
        return_rows(kZadidiAiLieDownStepCopies), [&](const auto& row, const std::string& where) {
          for (const Lie& l : lies) {
            lay_out(50, l.timer);
            npc.turn_angle() = l.turn;
            step<&zadidi_ai_lie_down_step>(row.address);
            EXPECT_EQ(npc.state_timer(), l.timer_after) << where << " timer " << l.timer;
            EXPECT_EQ(ai_state(script), l.state_after) << where << " timer " << l.timer;
            EXPECT_EQ(npc.yaw(), 250.0f) << where;
          }
        });
  });
}

}  // namespace
}  // namespace zadidi_return_states_test
}  // namespace game
