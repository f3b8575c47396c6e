// The tackle's four steps: every copy of each is checked at its address in its section,
// its section brought in just before it is called through the lookup, with the NPC
// lookup, the angle and distance, the wall test and the move as recording stand-ins; the
// outcome of each case is worked out from the steps' rules (the wind-up's dash length
// with the room's own addend, a sentinel written into that copy's data).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/tackle.h"

namespace game {
namespace tackle_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kEnemy = 0x80381000, kNpc = 0x80382000, kSettings = 0x80383000,
                 kAnimations = 0x80384000, kPlayer = 0x80385000;
constexpr int16_t kNpcId = 9;
// A bit is set in each 16-bit half, so a mask cut to either half on its way to the wall test fails
// the comparison there.
constexpr uint32_t kMask = 0x00040001;
// The animation list: entry n holds 0x00B40000 + n.
constexpr uint32_t animation_id(int n) { return 0x00B40000u + static_cast<uint32_t>(n); }

// What the stand-ins answer and what they saw.
struct World {
  std::vector<int32_t> npc_ids;
  float angle = 0.0f, distance = 0.0f;
  std::vector<std::vector<float>> angle_args, distance_args;
  std::vector<bool> walls;  // one answer a wall test, in turn
  size_t wall_tests = 0;
  std::vector<std::string> faults;
  int moves = 0;
};
World world;

// Answers with the same NPC for any id, so a wrong id shows only in npc_ids. The tests that
// compare the list expect one lookup of id 9 for each call of a step.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  world.npc_ids.push_back(id);
  return NpcRecord(rdram, kNpc);
}
// Keeps the points in the order received: the wind-up start must pass the NPC first and the player
// second, which is {10, -30, -40, 75} with the positions from lay_out.
float angle_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.angle_args.push_back({x1, z1, x2, z2});
  return world.angle;
}
// The answer sets the dash length: the wind-up step divides it by the pursue speed.
float distance_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.distance_args.push_back({x1, z1, x2, z2});
  return world.distance;
}
// The wall test sees a copy of the NPC's point and writes a corrected point the dash
// must not take.
int32_t wall_stand_in(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float yaw,
                      float height, float diameter) {
  const NpcRecord npc(rdram, kNpc);
  // Must run before the stores below, while the copied point still equals the NPC's. The address
  // comparison demands that x points to a copy; given the NPC's own field, the stores would move
  // the NPC itself.
  if (mask != kMask || guest::load<float>(rdram, x) != npc.pos().x() || guest::load<float>(rdram, y) != npc.pos().y() ||
      guest::load<float>(rdram, z) != npc.pos().z() || x == npc.pos().x().address() || length != npc.move_speed() ||
      yaw != npc.yaw() || height != static_cast<float>(npc.collision_height()) ||
      diameter != static_cast<float>(npc.collision_diameter()))
    world.faults.push_back("the wall test's arguments");
  guest::store<float>(rdram, x, -5000.0f);
  guest::store<float>(rdram, z, -5000.0f);
  // A test past the end of the list answers that there is no wall, so an empty list means a clear
  // path.
  const bool wall = world.wall_tests < world.walls.size() && world.walls[world.wall_tests];
  ++world.wall_tests;
  return wall ? 1 : 0;
}
// The move: x by the distance, z by a tenth of the heading, so that both show.
void move_stand_in(guest::Rdram, NpcRecord npc, float distance, float heading) {
  if (npc.address() != kNpc)
    world.faults.push_back("the move's NPC");
  // With speed 6.5 and yaw 135 one move adds 6.5 to x and 13.5 to z; swapped arguments would add
  // 135 and 0.65 instead.
  npc.pos().x() = npc.pos().x() + distance;
  npc.pos().z() = npc.pos().z() + heading / 10.0f;
  ++world.moves;
}

class Tackle : public guest::testing::GuestTest {
 protected:
  // Binds the rooms' sections (the recovery lies furthest in) and puts the stand-ins in.
  std::map<size_t, addr_t> set_up() {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kTackleRecoverStepCopies);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle_stand_in>);
    replace_function(call::planar_distance.address, &guest::entry<&distance_stand_in>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall_stand_in>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_stand_in>);
    // Set once for each test; lay_out refills only the record that it points to.
    player_record_ptr.pointer(rdram) = kPlayer;
    return sections;
  }
  // Clears the range from the script to 0x300 bytes into the player record, then fills one
  // standard scene in the given state. Fields not set here start at zero, and expectations count
  // on it, such as a move speed of 0 while the wind-up lasts and an attack flag of 0 before the
  // start is recorded. A record added outside this range would keep values from the case before.
  void lay_out(int32_t state) {
    world = World{};
    for (addr_t a = kScript; a < kPlayer + 0x300; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = state;
    enemy.npc_id() = kNpcId;
    enemy.animations() = kAnimations;
    for (int n = 0; n < 16; ++n)
      enemy.animation(n) = static_cast<int32_t>(animation_id(n));
    // Lies outside the list's sixteen entries, 0x00B40000 to 0x00B4000F, so an animation left
    // alone can be told from one that was set.
    npc.animation() = 0x00B400FF;
    npc.pos().set(10.0f, 2.0f, -30.0f);
    npc.yaw() = 135.0f;
    npc.collision_mask() = kMask;
    npc.collision_height() = 24;
    npc.collision_diameter() = 18;
    const PlayerRecord player(rdram, kPlayer);
    player.pos_x() = -40.0f;
    player.pos_z() = 75.0f;
    // Both the divisor of the dash length and the move speed that the dash is given: a distance of
    // 100 makes 25 frames before the addend.
    settings.pursue_speed() = 4.0f;
  }
  // These are views of fixed guest addresses: const covers the view, and assignments through it
  // still change guest memory.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// The start must look the NPC up once, take its yaw from the angle call, show list entry 8, load
// the timer from the enemy's wind-up word and move the state on to the wind-up.
TEST_F(Tackle, TheWindupStartFacesThePlayerWithTheWindupAnimationAndTime) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t windup_word;
      int16_t timer;
    };
    // The low half of the word is the time, its sign kept.
    const Case cases[] = {{7, 7}, {0x00020007, 7}, {0x0000FFFE, -2}, {0, 0}};
    for (const auto& row : kTackleWindupStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&tackle_windup_start>(row, sections));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " word " + std::to_string(c.windup_word);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(kTackleWindupBegin);
        enemy.vars(kTackleWindupWord) = c.windup_word;
        // Differs from the 135 that lay_out gives, so this yaw can only have come from the angle
        // call.
        world.angle = 287.5f;
        guest::call_copy<&tackle_windup_start>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
        EXPECT_EQ(world.npc_ids, std::vector<int32_t>{kNpcId}) << where;
        EXPECT_EQ(world.angle_args, (std::vector<std::vector<float>>{{10.0f, -30.0f, -40.0f, 75.0f}})) << where;
        EXPECT_EQ(npc.yaw(), 287.5f) << where;
        EXPECT_EQ(npc.animation(), animation_id(8)) << where;
        EXPECT_EQ(npc.state_timer(), c.timer) << where;
        EXPECT_EQ(ai_state(script), kTackleWindup) << where;
      }
    }
  });
}

// A timer above zero falls by one in each call, and the dash starts in the call that leaves no
// time while the turn angle is zero; a sprite still turning holds the dash back with the timer
// resting at 0. The length is the distance over the pursue speed plus the addend, truncated, then
// replaced by the shortest-dash word if it is below that.
TEST_F(Tackle, TheWindupStepCountsDownThenStartsTheDashWithItsRoomsAddend) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      const char* name;
      int16_t timer, turn;
      // Of the kinds tried, 0, 1 and 5 halve the height word, while 2, 4 and 6 leave the NPC's
      // height at 24. The whole word is halved before it is narrowed: 0x00010030 is 65584, half is
      // 32792, and 16 bits of that read as -32744. Halving the low half alone would give 24, the
      // same as no change. -33 becomes -16, so the halving truncates toward zero.
      int32_t kind, height_word, shortest_word;
      // The largest distance, 280000, gives 70000 frames, of which 16 bits keep 70000 - 65536 =
      // 4464.
      float distance;
      // For the addend -3.25 the sum is 10 / 4 - 3.25 = -0.75, which truncates to 0. Rounding down
      // would give -1, and the shortest dash of -10 in that case lets such a -1 show instead of
      // raising it to 0.
      double addend;
      // Expected: whether the dash starts, the timer after, the height after.
      bool dash;
      // When the dash starts, timer_after is also what the enemy's dash word must hold, since both
      // take the same narrowed length.
      int16_t timer_after, height_after;
    };
    const Case cases[] = {
        {"still winding", 5, 0, 2, 24, 0, 100.0f, 2.75, false, 4, 24},
        {"winding while the sprite turns", 5, 180, 2, 24, 0, 100.0f, 2.75, false, 4, 24},
        // 100 / 4 = 25, plus 2.75: 27 frames.
        {"last frame of the wind-up", 1, 0, 2, 24, 0, 100.0f, 2.75, true, 27, 24},
        {"no wind-up", 0, 0, 2, 24, 0, 100.0f, 2.75, true, 27, 24},
        {"negative wind-up not counted", -3, 0, 2, 24, 0, 100.0f, 2.75, true, 27, 24},
        {"sprite still turning", 1, -20, 2, 24, 0, 100.0f, 2.75, false, 0, 24},
        {"turn wait with the time out", 0, 40, 2, 24, 0, 100.0f, 2.75, false, 0, 24},
        {"kind 0 halves the height", 0, 0, 0, 33, 0, 100.0f, 2.75, true, 27, 16},
        {"kind 1 halves the height", 0, 0, 1, -33, 0, 100.0f, 2.75, true, 27, -16},
        {"kind 5 halves the height", 0, 0, 5, 0x00010030, 0, 100.0f, 2.75, true, 27, -32744},
        {"kind 6 keeps it", 0, 0, 6, 33, 0, 100.0f, 2.75, true, 27, 24},
        {"kind 4 keeps it", 0, 0, 4, 33, 0, 100.0f, 2.75, true, 27, 24},
        {"below the shortest dash", 0, 0, 2, 24, 30, 100.0f, 2.75, true, 30, 24},
        {"at the shortest dash", 0, 0, 2, 24, 27, 100.0f, 2.75, true, 27, 24},
        // The comparison is with the whole word, the replacement its low half.
        {"shortest dash's low half", 0, 0, 2, 24, 0x00010005, 100.0f, 2.75, true, 5, 24},
        {"player at the NPC", 0, 0, 2, 24, 0, 0.0f, 0.875, true, 0, 24},
        {"negative addend truncates toward zero", 0, 0, 2, 24, -10, 10.0f, -3.25, true, 0, 24},
        // 30 / 4 = 7.5 in single precision, plus the double 0.1: 7.6 truncates to 7.
        {"sum in double precision", 0, 0, 2, 24, 0, 30.0f, 0.1, true, 7, 24},
        // 70000 frames keep their low 16 bits.
        {"length past 16 bits", 0, 0, 2, 24, 0, 280000.0f, 0.0, true, static_cast<int16_t>(70000), 24},
    };
    for (const auto& row : kTackleWindupStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&tackle_windup_step>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(kTackleWindup);
        // The addend belongs to the copy's own data, at an address that its row gives, so it is
        // written for every case once the section is in place.
        guest::store<double>(rdram, row.values.dash_addend, c.addend);
        npc.state_timer() = c.timer;
        npc.turn_angle() = c.turn;
        enemy.vars(kTackleKindWord) = c.kind;
        enemy.vars(kTackleHeightWord) = c.height_word;
        enemy.vars(kTackleShortestDashWord) = c.shortest_word;
        // No case produces this length, so a wind-up call that writes the dash word too early is
        // caught.
        enemy.vars(kTackleDashWord) = 1234;
        world.distance = c.distance;
        guest::call_copy<&tackle_windup_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
        EXPECT_EQ(world.npc_ids, std::vector<int32_t>{kNpcId}) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(npc.collision_height(), c.height_after) << where;
        EXPECT_EQ(ai_state(script), c.dash ? kTackleDash : kTackleWindup) << where;
        EXPECT_EQ(npc.animation(), c.dash ? animation_id(9) : 0x00B400FFu) << where;
        EXPECT_EQ(npc.move_speed(), c.dash ? 4.0f : 0.0f) << where;
        EXPECT_EQ(enemy.vars(kTackleDashWord), c.dash ? c.timer_after : 1234) << where;
        if (c.dash) {
          EXPECT_EQ(world.distance_args, (std::vector<std::vector<float>>{{10.0f, -30.0f, -40.0f, 75.0f}})) << where;
        } else {
          // The distance may be measured only in the call that starts the dash, when it decides
          // the length.
          EXPECT_TRUE(world.distance_args.empty()) << where;
        }
      }
    }
  });
}

// Each call makes one wall test. On a clear path the NPC moves and the timer falls by one, and the
// dash ends when no time is left; a wall ends it without a move and sets the timer to 0. The start
// is recorded in the call entered with the timer one below the dash length, so a dash of 5 records
// at timer 4 and a dash of 1 has no such call.
TEST_F(Tackle, EachDashCallStepsUnlessAWallIsInTheWayAndTheEndHandsOverToTheRecovery) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      const char* name;
      int16_t timer;
      // The full length that the wind-up stored. It stays fixed while the timer falls, and
      // comparing the two is how the step knows its second call.
      int32_t dash;
      bool wall;
      float x;  // the NPC's x before the call
      // Expected: moved, the timer after, whether the dash ended, the start recorded.
      bool moved;
      int16_t timer_after;
      bool ended;
      bool recorded;
      // The position before this call's move is kept, so x = 10 records 10 although the NPC ends
      // at 16.5. It is truncated and then narrowed to 16 bits: 40000 - 65536 = -25536.
      int16_t recorded_x;
    };
    const Case cases[] = {
        {"first call", 5, 5, false, 10.0f, true, 4, false, false, 0},
        {"second call records the start", 4, 5, false, 10.0f, true, 3, false, true, 10},
        {"negative x truncates toward zero", 4, 5, false, -12.7f, true, 3, false, true, -12},
        {"positive x truncates toward zero", 4, 5, false, 99.9f, true, 3, false, true, 99},
        {"x past 16 bits", 4, 5, false, 40000.0f, true, 3, false, true, -25536},
        {"last call", 1, 5, false, 10.0f, true, 0, true, false, 0},
        {"a dash of 2 records and ends at once", 1, 2, false, 10.0f, true, 0, true, true, 10},
        {"a dash of 1 never records", 1, 1, false, 10.0f, true, 0, true, false, 0},
        {"a wall stops it", 3, 5, true, 10.0f, false, 0, true, false, 0},
        {"a wall on the first call", 5, 5, true, 10.0f, false, 0, true, false, 0},
        {"entered with no time", 0, 5, false, 10.0f, true, 0, true, false, 0},
        {"entered with negative time", -2, 5, false, 10.0f, true, 0, true, false, 0},
    };
    for (const auto& row : kTackleDashStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&tackle_dash_step>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(kTackleDash);
        npc.animation() = animation_id(9);
        // Differs from the pursue speed of 4 in the settings, so the dash must use the speed
        // stored in the NPC.
        npc.move_speed() = 6.5f;
        npc.pos().x() = c.x;
        npc.state_timer() = c.timer;
        enemy.vars(kTackleDashWord) = c.dash;
        // Marks the recorded x as unwritten; no case records 77.
        enemy.fixed_centre(0) = 77;
        world.walls = {c.wall};
        guest::call_copy<&tackle_dash_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
        EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
        EXPECT_EQ(world.npc_ids, std::vector<int32_t>{kNpcId}) << where;
        EXPECT_EQ(world.wall_tests, 1u) << where;
        EXPECT_EQ(npc.pos().x(), c.moved ? c.x + 6.5f : c.x) << where;
        EXPECT_EQ(npc.pos().z(), c.moved ? -30.0f + 13.5f : -30.0f) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(ai_state(script), c.ended ? kTackleRecover : kTackleDash) << where;
        EXPECT_EQ(npc.animation(), c.ended ? animation_id(10) : animation_id(9)) << where;
        // A dash of 2 records and ends in the same call: the coordinates are written, but the flag
        // must be off again afterwards.
        EXPECT_EQ(enemy.fixed_centre_on(), c.recorded && !c.ended ? 1 : 0) << where;
        EXPECT_EQ(enemy.fixed_centre(0), c.recorded ? c.recorded_x : 77) << where;
        if (c.recorded) {
          // The recorded centre is x, y, z; y and z are the scene's 2 and -30, without the 13.5
          // that this call's move adds to z.
          EXPECT_EQ(enemy.fixed_centre(1), 2) << where;
          EXPECT_EQ(enemy.fixed_centre(2), -30) << where;
        }
      }
    }
  });
}

// A whole dash of five calls: five moves, the start recorded where the first move left
// the NPC, the attack flag seen from the second call until the fifth clears it; a wall
// on the third call leaves the NPC where the second move put it.
TEST_F(Tackle, AWholeDashRunsItsLengthOrStopsAtAWall) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Run {
      // The list's size also sets how many calls the run makes, one answer for each.
      std::vector<bool> walls;
      std::vector<int> flags;  // the attack flag after each call
      int moves;
      std::vector<int32_t> states;
    };
    // State 14 is the dash and 15 the recovery; the last call of each run must be the one that
    // changes over.
    const Run runs[] = {
        {{false, false, false, false, false}, {0, 1, 1, 1, 0}, 5, {14, 14, 14, 14, 15}},
        {{false, false, true}, {0, 1, 0}, 2, {14, 14, 15}},
    };
    for (const auto& row : kTackleDashStepCopies) {
      for (const Run& r : runs) {
        const std::string where = "section " + std::to_string(row.section) + " calls " + std::to_string(r.walls.size());
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(kTackleDash);
        npc.move_speed() = 6.5f;
        npc.state_timer() = 5;
        enemy.vars(kTackleDashWord) = 5;
        world.walls = r.walls;
        std::vector<int> flags;
        std::vector<int32_t> states;
        // Nothing is laid out again between calls, so the timer, position and flag carry over from
        // one call to the next as they would in play.
        for (size_t i = 0; i < r.walls.size(); ++i) {
          guest::call_copy<&tackle_dash_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
          flags.push_back(enemy.fixed_centre_on());
          states.push_back(ai_state(script));
        }
        EXPECT_EQ(flags, r.flags) << where;
        EXPECT_EQ(states, r.states) << where;
        EXPECT_EQ(world.moves, r.moves) << where;
        // Exact equality holds because these values have exact float forms: five moves give 42.5
        // and two give 23.
        EXPECT_EQ(npc.pos().x(), 10.0f + 6.5f * static_cast<float>(r.moves)) << where;
        EXPECT_EQ(enemy.fixed_centre(0), 16) << where;  // 10 + 6.5, truncated
        EXPECT_EQ(npc.state_timer(), 0) << where;
      }
    }
  });
}

// The timer is raised first and then judged: at 3 the normal height returns, and at or past the
// length the height returns and the state goes back to roaming. Doing it at the end too matters
// for lengths below 3, which never reach the other point.
TEST_F(Tackle, TheRecoveryCountsUpAndPutsTheHeightBackAtThreeAndAtItsEnd) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      // The count is 16 bits wide: 32767 + 1 becomes -32768, which is below the length of 10, so
      // the recovery goes on.
      int16_t timer;
      // A length of zero or less ends in the first call, because the raised timer of 1 is already
      // past it.
      int32_t length;
      // Expected: the timer after, the height after, whether it ended.
      int16_t timer_after, height_after;
      bool ended;
    };
    // The normal height word 0x00120021: its low half, 33, is put back.
    const Case cases[] = {
        {0, 10, 1, 16, false}, {1, 10, 2, 16, false},          {2, 10, 3, 33, false},
        {3, 10, 4, 16, false}, {9, 10, 10, 33, true},          {0, 1, 1, 33, true},
        {0, 0, 1, 33, true},   {0, -5, 1, 33, true},           {1, 2, 2, 33, true},
        {-1, 3, 0, 16, false}, {32767, 10, -32768, 16, false},
    };
    for (const auto& row : kTackleRecoverStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&tackle_recover_step>(row, sections));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(c.timer) +
                                  " length " + std::to_string(c.length);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(kTackleRecover);
        npc.animation() = animation_id(10);
        // What halving 33 in the wind-up leaves; it differs from the normal 33, so the call that
        // puts the height back is visible.
        npc.collision_height() = 16;
        npc.state_timer() = c.timer;
        enemy.vars(kTackleRecoverWord) = c.length;
        enemy.vars(kTackleHeightWord) = 0x00120021;
        guest::call_copy<&tackle_recover_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
        EXPECT_EQ(world.npc_ids, std::vector<int32_t>{kNpcId}) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(npc.collision_height(), c.height_after) << where;
        EXPECT_EQ(ai_state(script), c.ended ? kAiRoamBegin : kTackleRecover) << where;
        // The recovery keeps the animation that the end of the dash chose, even in the call that
        // returns to roaming.
        EXPECT_EQ(npc.animation(), animation_id(10)) << where;
      }
    }
  });
}

}  // namespace
}  // namespace tackle_test
}  // namespace game
