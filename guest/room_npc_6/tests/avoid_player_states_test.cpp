// The avoid-player behaviour's flight planning (state 12), flight (state 13) and wait
// (state 14), every room's copy called through the lookup with its section resident.
// Stand-ins find the NPC, draw the random numbers, give bearings by a table of the test's
// own, answer the wall probes and the sight test, and record the moves and the emote; the
// capped turns are checked against a small model of the game's rule.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/avoid_player.h"

namespace game {
namespace avoid_player_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

constexpr float kPlayerX = 90.0f, kPlayerZ = -60.0f;
constexpr float kPlayerBearing = 250.0f;  // so the way away from the player is 70
constexpr float kAway = 70.0f;

// The id must be the 11 that SetUp gives the enemy, which shows that the handler looks up its own
// enemy's NPC.
NpcRecord find_avoider(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 11);
  return NpcRecord(rdram, kNpc);
}

// What a wall probe along one heading answers: whether a wall stopped it, where the point
// ended (x, with z 0), and the bearing the test gives that point.
struct Wall {
  bool hit;
  float x;
  float bearing;
};
struct World {
  std::map<float, Wall> walls;  // by heading
  bool seen = false;
  std::vector<std::array<float, 5>> probes;  // length, heading, height, width, y
  std::vector<std::array<float, 3>> sights;  // radius, ahead, along yaw
  std::vector<int32_t> draws;
  std::vector<std::array<float, 2>> moves;
  std::vector<int32_t> fx_modes;
  std::vector<std::array<float, 3>> emotes;
};
World world;

// The fixed answer makes the planned time predictable: half of 21 rounded down is 10, and 10 + 4
// gives the 14 that the plans expect.
int32_t draw(guest::Rdram, int32_t n) {
  world.draws.push_back(n);
  return 4;
}
// Recognises a target by its coordinates: the player's position, or the end point of a prepared
// wall. When two walls share an x, the one with the lower heading answers.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  EXPECT_EQ(x1, 0.0f);
  EXPECT_EQ(z1, 0.0f);
  if (x2 == kPlayerX && z2 == kPlayerZ)
    return kPlayerBearing;
  for (const auto& [heading, wall] : world.walls) {
    if (wall.x == x2 && z2 == 0.0f)
      return wall.bearing;
  }
  // A free probe ends at z 1, which matches no wall, so asking for a bearing toward a free way
  // fails the test here.
  ADD_FAILURE() << "a bearing toward " << x2 << ", " << z2;
  return 0.0f;
}
// fmod keeps the sign of its input, so a negative remainder needs one more turn: -10 becomes 350.
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// Takes the point as three guest addresses and overwrites x and z with the place where the probe
// ended, as the handler expects to read them back.
int32_t wall_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float heading,
                   float height, float width) {
  EXPECT_EQ(mask, 0x40000u);
  // y is read from guest memory, so the record also shows that the handler stored the NPC's height
  // there before the call.
  world.probes.push_back({length, heading, height, width, guest::load<float>(rdram, y)});
  // The lookup compares floats exactly, so a wall is found only if the handler arrives at
  // precisely 70, 105 or 35.
  const auto wall = world.walls.find(heading);
  if (wall == world.walls.end() || !wall->second.hit) {
    guest::store<float>(rdram, x, 55.5f);  // a free way: the point moved the whole length
    guest::store<float>(rdram, z, 1.0f);
    return 0;
  }
  // With the NPC at the origin and z at 0, the wall's x is also its distance, which is the
  // clearance the plan compares.
  guest::store<float>(rdram, x, wall->second.x);
  guest::store<float>(rdram, z, 0.0f);
  return 1;
}
// Records the radius and look-ahead so that a test can tell which pair of settings was used: 30
// and 6 for roaming, 80 and 16 for the chase.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.sights.push_back({radius, ahead, static_cast<float>(along_yaw)});
  return world.seen ? 1 : 0;
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
}
void surface_fx(guest::Rdram, NpcRecord npc, int32_t mode) {
  EXPECT_EQ(npc.address(), kNpc);
  world.fx_modes.push_back(mode);
}
// Keeps only the kind, height and frame count; the remaining arguments are not checked.
void emote_at(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float, float, float, int32_t frames,
              addr_t) {
  EXPECT_EQ(npc, kNpc);
  world.emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}

// The game's capped turn: by at most `limit` from `yaw` toward `heading`, the
// difference b - a moved by 360 once when it is 180 or more either way.
float capped(float yaw, float heading, float limit) {
  float to = heading;
  // Takes the shorter way round: from 260 toward 70 the difference is -190, so 70 becomes 430, the
  // turn is +170 and a limit of 30 ends at 290.
  if (std::fabs(to - yaw) >= 180.0f)
    to = yaw > to ? to + 360.0f : to - 360.0f;
  const float turn = to - yaw;
  // A turn of exactly the limit counts as reached: from 100 toward 70 with a limit of 30 the
  // result is 70 itself.
  const float turned = std::fabs(turn) > limit ? (turn < 0.0f ? yaw - limit : yaw + limit) : heading;
  const float w = std::fmod(turned, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

class AvoidPlayerStates : public guest::testing::GuestTest {
 protected:
  // Everything here is the same for all cases; what varies is written by lay_out or by the case
  // itself.
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 11, kView + 0x20);
    set_animations(enemy, kAnimations, 0x00B70000);
    const NpcAiSettings settings(rdram, kSettings);
    settings.roam_radius() = 30.0f;
    settings.roam_look_ahead() = 6.0f;
    settings.pursue_speed() = 2.0f;  // probes 9 long, cornered below 3
    settings.pursue_turn() = 30;
    settings.pursue_frames() = 21;
    settings.chase_radius() = 80.0f;
    settings.chase_look_ahead() = 16.0f;
    // Code under test reaches the player through this pointer, so it must point at the record
    // before the position written below can be seen.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = kPlayerX;
    player_record(rdram).pos_z() = kPlayerZ;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_avoider>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::npc_test_move_wall_stop.address, &guest::entry<&wall_probe>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::npc_surface_spawn_fx.address, &guest::entry<&surface_fx>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_at>);
  }
  // Starts a case from known values. Speed 0.5, timer -9 and animation 0x00E00003 differ from what
  // the plans expect, so a field that the planning handler fails to write shows up.
  void lay_out(int32_t state, float yaw) {
    ai_state(script) = state;
    npc.pos().x() = 0.0f, npc.pos().y() = 5.0f, npc.pos().z() = 0.0f;
    npc.yaw() = yaw;
    npc.move_speed() = 0.5f;
    npc.collision_height() = 44;
    npc.collision_diameter() = 24;
    npc.collision_mask() = 0x40000;
    npc.state_timer() = -9;
    npc.animation() = 0x00E00003;
    // This also drops the walls and the sight answer, so a case has to set them after calling
    // lay_out.
    world = World{};
  }
  // Calls the copy at a guest address with the arguments of Body, the script, settings and view
  // being the fixture's.
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }
  // Runs the check once for each registered copy. An empty table fails instead of passing without
  // a check, and a row whose address does not lead to Body stops the loop before the check could
  // call something else.
  template <auto Body, class Check>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, Check check) {
    ASSERT_FALSE(rows.empty());
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }

  // These are built before SetUp runs, using the base class's rdram, and refer to fixed guest
  // addresses. The NpcRecord that find_avoider returns names the same memory, so the handler's
  // writes are visible here.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The spans give the three copy tables one type, which lets for_every_copy take any of them.
constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kFleeStarts{kAvoidPlayerAiFleeStartCopies};
constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kFleeSteps{kAvoidPlayerAiFleeStepCopies};
constexpr std::span<const guest::CopyRow<guest::NoCopyValues>> kGiveUpWaits{kAvoidPlayerAiGiveUpWaitCopies};

// The probes' headings: straight away, and 35 degrees to either side.
constexpr float kPlus = 105.0f, kMinus = 35.0f;

// Covers the choice of heading: one probe if the way straight away is free, otherwise three,
// followed by a second turn unless the NPC is cornered.
TEST_F(AvoidPlayerStates, FleeStartPlansTheFlightAroundTheWalls) {
  struct Plan {
    std::string name;
    float yaw;
    std::map<float, Wall> walls;
    bool seen;
    size_t probes;
    // A cornered plan stays on its first turn, takes the pose ending in 8 and waits 10 frames
    // instead of 14.
    bool cornered;
    float target;  // the second turn's heading; NAN for none
  };
  // Clearances are the probe points' x (z 0), from the NPC at the origin; each target lies
  // within one turn of the first turn's yaw, so that every choice ends at a yaw of its own.
  const std::vector<Plan> plans = {
      {"free way, a turn of exactly the limit", 100.0f, {}, false, 1, false, NAN},
      {"free way, a capped turn", 150.0f, {}, false, 1, false, NAN},
      {"free way, a turn past 180", 260.0f, {}, false, 1, false, NAN},
      {"cornered",
       100.0f,
       {{kAway, {true, 1.0f, 11.0f}}, {kPlus, {true, 2.0f, 12.0f}}, {kMinus, {true, 2.5f, 13.0f}}},
       true,
       3,
       true,
       NAN},
      {"closed in but the player away: the most room",
       100.0f,
       {{kAway, {true, 1.0f, 55.0f}}, {kPlus, {true, 2.0f, 58.0f}}, {kMinus, {true, 2.5f, 61.0f}}},
       false,
       3,
       false,
       61.0f},
      {"the -35 side has most room",
       150.0f,
       {{kAway, {true, 10.0f, 101.0f}}, {kPlus, {true, 5.0f, 102.0f}}, {kMinus, {true, 20.0f, 103.0f}}},
       true,
       3,
       false,
       103.0f},
      {"straight has most room",
       150.0f,
       {{kAway, {true, 20.0f, 106.0f}}, {kPlus, {true, 5.0f, 107.0f}}, {kMinus, {true, 10.0f, 108.0f}}},
       true,
       3,
       false,
       106.0f},
      {"the +35 side has most room",
       100.0f,
       {{kAway, {true, 8.0f, 61.0f}}, {kPlus, {true, 9.0f, 62.0f}}, {kMinus, {true, 7.0f, 63.0f}}},
       false,
       3,
       false,
       62.0f},
      {"the +35 side has most room, the -35 side next",
       150.0f,
       {{kAway, {true, 4.0f, 81.0f}}, {kPlus, {true, 9.0f, 110.0f}}, {kMinus, {true, 6.0f, 83.0f}}},
       false,
       3,
       false,
       110.0f},
      {"blocked ahead only, near and seen", 100.0f, {{kAway, {true, 2.0f, 31.0f}}}, true, 3, true, NAN},
      {"blocked ahead only, far: away again", 150.0f, {{kAway, {true, 8.0f, 31.0f}}}, true, 3, false, kAway},
      {"blocked ahead and at +35: a free side is never chosen",
       100.0f,
       {{kAway, {true, 8.0f, 51.0f}}, {kPlus, {true, 5.0f, 52.0f}}},
       true,
       3,
       false,
       51.0f},
      {"two equal clearances: away again",
       150.0f,
       {{kAway, {true, 8.0f, 71.0f}}, {kPlus, {true, 8.0f, 72.0f}}, {kMinus, {true, 4.0f, 73.0f}}},
       false,
       3,
       false,
       kAway},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&avoid_player_ai_flee_start>(kFleeStarts, [&](const auto& row, const std::string& where) {
      for (const Plan& p : plans) {
        const std::string at = where + ": " + p.name;
        lay_out(12, p.yaw);
        world.walls = p.walls;
        world.seen = p.seen;
        step<&avoid_player_ai_flee_start>(row.address);
        EXPECT_EQ(world.draws, std::vector<int32_t>{11}) << at;  // half of 21, plus one
        EXPECT_EQ(npc.move_speed(), 2.0f) << at;
        const std::vector<float> headings = {kAway, kPlus, kMinus};
        // This has to stop the case on a mismatch, because the loop below indexes world.probes up
        // to the expected count.
        ASSERT_EQ(world.probes.size(), p.probes) << at;
        for (size_t i = 0; i < p.probes; ++i)
          EXPECT_EQ(world.probes[i], (std::array<float, 5>{9.0f, headings[i], 44.0f, 24.0f, 5.0f})) << at;
        // Works out from the plan whether every way counts as closed: three probes made and no
        // wall at 3 or farther. A heading without a wall does not open the way. With a single wall
        // at 2 straight ahead the answer is still closed, and the sight test is expected.
        const bool closed = p.probes == 3 && [&] {
          for (float h : headings) {
            const auto w = p.walls.find(h);
            if (w != p.walls.end() && w->second.hit && w->second.x >= 3.0f)
              return false;
          }
          return true;
        }();
        // The cornered test is asked only when every way is closed, ahead of the drawn heading.
        const std::vector<std::array<float, 3>> asked =
            closed ? std::vector<std::array<float, 3>>{{30.0f, 6.0f, 0.0f}} : std::vector<std::array<float, 3>>{};
        EXPECT_EQ(world.sights, asked) << at;
        // Both turns have the limit of 30, the second starting where the first ended. From yaw 150
        // the first stops at 120; a target of 106 is then reached, while a target of 70 stops at
        // 90.
        const float first = capped(p.yaw, kAway, 30.0f);
        // NAN marks a plan without a second turn, and it needs isnan because NAN compares unequal
        // even to itself.
        EXPECT_EQ(npc.yaw(), std::isnan(p.target) ? first : capped(first, p.target, 30.0f)) << at;
        EXPECT_EQ(npc.state_timer(), p.cornered ? 10 : 14) << at;
        EXPECT_EQ(npc.animation(), p.cornered ? 0x00B70008u : 0x00B70003u) << at;
        EXPECT_EQ(ai_state(script), 13) << at;
      }
    });
  });
}

// Covers one flight step in and out of sight. In sight, a positive timer drops by one and the
// state stays 13, even when the timer lands on 0; a timer already at 0 or below returns to
// planning. Out of sight, the timer becomes 25 and the state 14 without a move.
TEST_F(AvoidPlayerStates, FleeStepRunsWhileThePlayerIsInSightThenGivesUp) {
  struct Flee {
    bool seen;
    float speed;
    bool cornered;
    int16_t timer;
    // The expected surface effect mode: 1 at speed 4.0, 0 at 3.5, and no call when the NPC does
    // not move.
    std::vector<int32_t> fx;
    bool moves;
    int16_t timer_after;
    int32_t state_after;
  };
  const std::vector<Flee> flees = {
      {true, 4.0f, false, 3, {1}, true, 2, 13},  {true, 3.5f, false, 1, {0}, true, 0, 13},
      {true, 3.5f, false, 0, {0}, true, 0, 12},  // moved, and the plan again
      {true, 6.0f, true, 4, {}, false, 3, 13},   // the cornered pose holds the NPC
      {true, 6.0f, true, -1, {}, false, -1, 12}, {false, 4.0f, false, 8, {}, false, 25, 14},
      {false, 4.0f, true, 8, {}, false, 25, 14},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&avoid_player_ai_flee_step>(kFleeSteps, [&](const auto& row, const std::string& where) {
      for (const Flee& f : flees) {
        const std::string at = where + " seen " + std::to_string(f.seen) + " timer " + std::to_string(f.timer);
        lay_out(13, 212.0f);
        npc.move_speed() = f.speed;
        npc.state_timer() = f.timer;
        // The animation is the only thing that tells the step it is cornered: with the one ending
        // in 8 the NPC stays put even at speed 6.
        npc.animation() = f.cornered ? 0x00B70008u : 0x00B70003u;
        world.seen = f.seen;
        step<&avoid_player_ai_flee_step>(row.address);
        // The sight test is expected exactly once per step, also in the cornered pose, with the
        // chase settings and the look-ahead along the yaw.
        EXPECT_EQ(world.sights, (std::vector<std::array<float, 3>>{{80.0f, 16.0f, 1.0f}})) << at;
        EXPECT_EQ(world.fx_modes, f.fx) << at;
        const std::vector<std::array<float, 2>> moved =
            f.moves ? std::vector<std::array<float, 2>>{{f.speed, 212.0f}} : std::vector<std::array<float, 2>>{};
        EXPECT_EQ(world.moves, moved) << at;
        EXPECT_EQ(npc.state_timer(), f.timer_after) << at;
        EXPECT_EQ(ai_state(script), f.state_after) << at;
        if (!f.seen) {
          // The emote's height is the collision height of 44 from lay_out.
          EXPECT_EQ(world.emotes, (std::vector<std::array<float, 3>>{{2.0f, 44.0f, 15.0f}})) << at;
          EXPECT_EQ(npc.animation(), 0x00B70000u) << at;
        } else {
          EXPECT_TRUE(world.emotes.empty()) << at;
        }
      }
    });
  });
}

// The state changes only when the decrement lands on 0. A timer of 1 ends the wait; one that
// starts at 0 goes to -1 and stays in state 14. From the 25 that the flight step sets, the wait
// lasts 25 calls.
TEST_F(AvoidPlayerStates, GiveUpWaitEndsWhenTheTimerReachesExactlyZero) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&avoid_player_ai_give_up_wait>(kGiveUpWaits, [&](const auto& row, const std::string& where) {
      struct Wait {
        int16_t timer, timer_after;
        int32_t state_after;
      };
      for (const Wait& w : {Wait{25, 24, 14}, Wait{1, 0, 0}, Wait{0, -1, 14}, Wait{-5, -6, 14}}) {
        lay_out(14, 0.0f);
        npc.state_timer() = w.timer;
        step<&avoid_player_ai_give_up_wait>(row.address);
        EXPECT_EQ(npc.state_timer(), w.timer_after) << where;
        EXPECT_EQ(ai_state(script), w.state_after) << where;
        EXPECT_TRUE(world.moves.empty()) << where;
      }
    });
  });
}

}  // namespace
}  // namespace avoid_player_states_test
}  // namespace game
