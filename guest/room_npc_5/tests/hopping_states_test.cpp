// The hopping behaviour's handlers, every room's copy called through the lookup with its
// section resident. The services are recording stand-ins at their addresses; each case
// compares the calls the handler makes, in order, and the records it leaves with what the
// game does, worked out by hand. The roam step's wall-test size factor is a
// sentinel at each copy's own address.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_5/hopping_behaviour.h"

namespace game {
namespace hopping_states_test {
namespace {

using guest::addr_t;

// Guest addresses of the records. SetUp clears the range from kScript to just past kView, so a
// record added here should lie inside it, or the loop's end must move.
constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kTerritory = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

// Takes doubles only, so formats must use floating conversions even for whole numbers; unused
// arguments are ignored. Four numbers fit in one call, and longer log lines join several. %g keeps
// six significant digits, so large ids need %.0f.
std::string text(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

// What the services answer, and the calls they saw.
struct World {
  // Handed out from the front, one for each call. run checks that none remain, so a case lists
  // exactly the draws its handler makes.
  std::deque<int32_t> draws;
  bool outside = false, sees = false;
  // One answer for each wall test, true for a hit, used up like the draws.
  std::deque<bool> walls;
  bool floor = false;
  float floor_y = 0.0f;
  // The calls in the order they were made, each with its arguments as text.
  std::vector<std::string> log;
};
World world;

NpcRecord find_hopper(guest::Rdram rdram, int32_t id) {
  // The id SetUp gives the enemy; a handler that looked up any other NPC would fail here.
  EXPECT_EQ(id, 4);
  return NpcRecord(rdram, kNpc);
}
// The bound is only logged, and the answer comes from the case whatever the bound. Cases go up to
// the bound itself, as with 45 for "random 45".
int32_t draw(guest::Rdram, int32_t bound) {
  world.log.push_back(text("random %g", bound));
  if (world.draws.empty()) {
    ADD_FAILURE() << "a draw more than the case gives";
    return 0;
  }
  const int32_t d = world.draws.front();
  world.draws.pop_front();
  return d;
}
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  // The id is logged as unsigned: the hop's id, 2952790039, is beyond the range of int32_t and
  // would print as a negative number otherwise.
  world.log.push_back(text("sound %.0f %.0f", static_cast<uint32_t>(id), flags));
}
int32_t outside(guest::Rdram, int32_t shape, float cx, float cz, float x, float z, float sx, float sz) {
  world.log.push_back(text("outside %g (%g %g)", shape, cx, cz) + text(" (%g %g)", x, z) + text(" %g %g", sx, sz));
  return world.outside ? 1 : 0;
}
float wrap(guest::Rdram, float angle) {
  world.log.push_back(text("wrap %g", angle));
  // fmod keeps the sign of its argument, so a negative remainder is lifted by 360: 430 gives 70,
  // and -10 gives 350.
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// A bearing the cases can work out by hand.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.log.push_back(text("angle (%g %g) (%g %g)", x1, z1, x2, z2));
  // z counts double so that swapped coordinates change the result. From (-12.5, 8) to the player
  // at (20, -4) it is 32.5 + 2 * -12 = 8.5.
  return (x2 - x1) + 2.0f * (z2 - z1);
}
// The wall test moves the probe's x by 1 each time, as a slide along a wall would.
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float yaw, float height,
             float width) {
  EXPECT_EQ(mask, 0x40000u);
  // Logged before x is moved below, so the log shows the position the handler passed in.
  world.log.push_back(text("wall from %g %g %g", guest::load<float>(rdram, x), guest::load<float>(rdram, y),
                           guest::load<float>(rdram, z)) +
                      text(" length %g yaw %g height %g width %g", length, yaw, height, width));
  // The handlers must pass a copy of the position: the cases expect the NPC's own x without this
  // 1. The probes for the way home do keep it, starting from -12.5, then -11.5, and so on.
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + 1.0f);
  if (world.walls.empty()) {
    ADD_FAILURE() << "a wall test more than the case gives";
    return 0;
  }
  const bool hit = world.walls.front();
  world.walls.pop_front();
  return hit ? 1 : 0;
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  world.log.push_back(text("move %g %g", distance, heading));
  // Moves along x whatever the heading, which is only logged. A step of 2 takes the NPC from -12.5
  // to -10.5.
  npc.pos().x() = npc.pos().x() + distance;
}
// A flat floor at floor_y: found when it lies within the ray's length below its start.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  // length is both input and output: the reach going in, the distance to the floor coming out.
  const float from = guest::load<float>(rdram, y), reach = guest::load<float>(rdram, length);
  world.log.push_back(text("floor from %g %g %g", guest::load<float>(rdram, x), from, guest::load<float>(rdram, z)) +
                      text(" length %g", reach));
  // A miss leaves y and length as they were. A floor exactly at the reach still counts as found.
  if (!world.floor || from - world.floor_y > reach)
    return 0;
  // From 43 with the floor at 27, length becomes 16 and y becomes 27.
  guest::store<float>(rdram, length, from - world.floor_y);
  guest::store<float>(rdram, y, world.floor_y);
  return 1;
}
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  // The radius and the look-ahead show which settings were used, roaming or chase, and the last
  // number whether the look follows the NPC's yaw.
  world.log.push_back(text("sees %g %g %g", radius, ahead, along_yaw));
  return world.sees ? 1 : 0;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float a, float b, float c, int32_t frames,
           addr_t out) {
  EXPECT_EQ(npc, kNpc);
  // The handler must supply a place for the result, though nothing is written to it here.
  EXPECT_NE(out, 0u);
  world.log.push_back(text("emote %g height %g frames %g", kind, height, frames) + text(" (%g %g %g)", a, b, c));
}
void dust(guest::Rdram, int32_t kind, float x, float y, float z, float s, float c) {
  world.log.push_back(text("dust %g at %g %g %g", kind, x, y, z) + text(" %g %g", s, c));
}
// The base handlers the starts build on: their marks are what the starts must keep or
// replace.
void roam_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  EXPECT_EQ(script.address(), kScript);
  EXPECT_EQ(settings.address(), kSettings);
  EXPECT_EQ(view.address(), kView);
  world.log.push_back("roam begin");
  // Of these marks the hop start keeps the speed 1.75, the timer 21 and state 1. The yaw, 105 from
  // the common 100, is only the middle of its second turn or is replaced by the way home.
  const NpcRecord npc(rdram, kNpc);
  npc.yaw() = npc.yaw() + 5.0f;
  npc.move_speed() = 1.75f;
  npc.state_timer() = 21;
  ai_state(script) = 1;
}
void pursue_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  EXPECT_EQ(script.address(), kScript);
  EXPECT_EQ(settings.address(), kSettings);
  EXPECT_EQ(view.address(), kView);
  world.log.push_back("pursue begin");
  // The chase start keeps the timer 6 and state 13, but must replace the yaw 1 with the bearing to
  // the player and the speed 0.25 with the settings' 4.5.
  const NpcRecord npc(rdram, kNpc);
  npc.yaw() = 1.0f;
  npc.move_speed() = 0.25f;
  npc.state_timer() = 6;
  ai_state(script) = 13;
}

// The NPC and the script before and after a call.
struct Npc {
  float x = -12.5f, y = 30.0f, z = 8.0f, yaw = 100.0f, speed = 2.0f, vy = 3.0f;
  // Bit 0x800 is set while the NPC is in a hop: the starts add it to 0x40001 and a landing takes
  // it away.
  uint32_t flags = 0x00040801;
  // hold is stored in the NPC's turn_angle; only the pause cases give it a value.
  int16_t timer = 10, hold = 0;
  // Both live in the script instance, not in the NPC record. The counter times the looks during a
  // roaming hop and counts the looks left during a pause.
  int32_t state = 1, counter = 5;
};

// Declared early because run takes a list of cases, while Case itself needs Npc and World, defined
// above. The body of run follows the full definition.
struct Case;

class HoppingStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Clears the whole block word by word, so a field that SetUp and the cases leave alone reads
    // as 0.
    for (addr_t a = kScript; a < kView + 0x20; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The chain the handlers follow: the script names the enemy, and the enemy gives the NPC id
    // and the territory.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 4;
    enemy.territory() = kTerritory;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    // These are the numbers in the expected "outside 1 (290 8) ... 30 25"; a change here has to be
    // made there too.
    territory.centre(0) = 290, territory.centre(2) = 8, territory.size_x() = 30, territory.size_z() = 25;
    territory.shape() = 1;
    npc.collision_mask() = 0x40000;
    npc.collision_height() = 26;
    npc.collision_diameter() = 24;
    // Subtracted from the vertical speed on each frame of flight: 3 becomes 1.5, and -4 becomes
    // -5.5.
    npc.jump_scale() = 1.5f;
    // The two pairs differ so that the log tells them apart: the roam step looks with 80 and 15,
    // the pause and chase steps with 120 and 30.
    settings.roam_radius() = 80.0f, settings.roam_look_ahead() = 15.0f;
    settings.chase_radius() = 120.0f, settings.chase_look_ahead() = 30.0f;
    settings.pursue_speed() = 4.5f;
    settings.roam_frames() = 60, settings.pause_after_roam() = 1;
    // The handlers reach the player through this pointer, so it has to be set for the position
    // below to be found.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
  }
  // Called inside the child, since the replacements last as long as the process. The two base
  // starts are replaced as well, which leaves only the hop's own part under test.
  void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_hopper>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&dust>);
    replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&roam_begin>);
    replace_function(call::enemy_ai_pursue_begin.address, &guest::entry<&pursue_begin>);
  }
  void place(const Npc& n) {
    npc.pos().x() = n.x, npc.pos().y() = n.y, npc.pos().z() = n.z;
    npc.yaw() = n.yaw, npc.move_speed() = n.speed, npc.vertical_speed() = n.vy;
    npc.flags() = n.flags, npc.state_timer() = n.timer, npc.turn_angle() = n.hold;
    ai_state(script) = n.state, ai_counter(script) = n.counter;
  }
  // Floats are compared exactly, so an expected value must round to the same float as the
  // handler's result. The jump scale has no field in Npc, as no handler may change it.
  void expect(const Npc& n, const std::string& where) {
    EXPECT_EQ(npc.pos().x(), n.x) << where;
    EXPECT_EQ(npc.pos().y(), n.y) << where;
    EXPECT_EQ(npc.pos().z(), n.z) << where;
    EXPECT_EQ(npc.yaw(), n.yaw) << where;
    EXPECT_EQ(npc.move_speed(), n.speed) << where;
    EXPECT_EQ(npc.vertical_speed(), n.vy) << where;
    EXPECT_EQ(npc.jump_scale(), 1.5f) << where;
    EXPECT_EQ(npc.flags(), n.flags) << where;
    EXPECT_EQ(npc.state_timer(), n.timer) << where;
    EXPECT_EQ(ai_state(script), n.state) << where;
    EXPECT_EQ(ai_counter(script), n.counter) << where;
  }
  // Every case on every copy of a family, through the lookup with the copy's section
  // resident; `per_copy` sets the copy's own data up before its cases.
  template <auto Body, class Values, size_t N>
  void run(const guest::CopyRow<Values> (&rows)[N], const std::vector<Case>& cases,
           std::optional<uint32_t> size = std::nullopt,
           const std::type_identity_t<std::function<void(const guest::CopyRow<Values>&)>>& per_copy = {});

  // Views of guest memory at fixed addresses: after a call they read what the handler wrote.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// In the order the initialisers use: the NPC before, the services' answers, the calls expected,
// the NPC after, then the settings that vary.
struct Case {
  const char* name;
  Npc before;
  World world;
  std::vector<std::string> calls;
  Npc after;
  // At -1 the handler makes no look at all, at 0 it looks on each frame, and at 3 it looks when
  // the counter has run down to 0.
  int32_t interval = -1;  // the settings' detection interval
  int32_t pause_after_roam = 1, roam_frames = 60;
};

// Values and N are deduced from rows alone. type_identity_t keeps per_copy out of the deduction,
// so a lambda can be passed and converted to the std::function.
template <auto Body, class Values, size_t N>
void HoppingStates::run(const guest::CopyRow<Values> (&rows)[N], const std::vector<Case>& cases,
                        std::optional<uint32_t> size,
                        const std::type_identity_t<std::function<void(const guest::CopyRow<Values>&)>>& per_copy) {
  EXPECT_CHILD_OK([&] {
    // Installed once, before the loop over the copies: the services sit at the same addresses for
    // each room.
    stand_in();
    ASSERT_EQ(N, 15u);
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows) {
      // A copy that is not found, or has the wrong size when one is given, ends the child before
      // its cases run.
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections, size));
      // Empty by default, and calling an empty std::function would throw.
      if (per_copy)
        per_copy(row);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
        place(c.before);
        // Copies the case's answers and empties the log in one step, so nothing carries over from
        // the previous case or copy.
        world = c.world;
        settings.detect_interval() = c.interval;
        settings.pause_after_roam() = c.pause_after_roam;
        settings.roam_frames() = c.roam_frames;
        guest::call_copy<Body>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
        EXPECT_EQ(world.log, c.calls) << where;
        EXPECT_TRUE(world.draws.empty() && world.walls.empty()) << where << ": answers left over";
        expect(c.after, where);
      }
    }
  });
}

// An NPC with the given changes from the common start.
Npc with(void (*change)(Npc&)) {
  // change is a plain function pointer, so only lambdas without captures can be passed.
  Npc n;
  change(n);
  return n;
}

const std::string kHopSound = "sound 2952790039 0";
const std::string kInTerritory = "outside 1 (290 8) (-12.5 8) 30 25";
// 290 - -12.5 = 302.5, and both z are 8, so the doubled part adds nothing.
const std::string kToCentre = "angle (-12.5 8) (290 8)";  // 302.5 by the stand-in
const std::string kToPlayer = "angle (-12.5 8) (20 -4)";  // 8.5 by the stand-in
const std::string kNoticeEmote = "emote 0 height 26 frames 15 (1 2 -20)";
const std::string kNoticeSound = "sound 756 2097152";
std::string home_probe(float x, float yaw) {
  return text("wall from %g 30 8 length 25 yaw %g", x, yaw) + " height 26 width 24";
}

// The launch: the base start's timer, speed and first turn kept, the hop's speed from the
// draw, then the second turn inside the territory or the probes for the way home outside.
TEST_F(HoppingStates, RoamStartLaunchesAHopAndTurns) {
  // On the ground in state 0, without the 0x800 that the launch has to add.
  const Npc before = with([](Npc& n) { n.flags = 0x00040001, n.state = 0; });
  const auto launched = [](float vy, float yaw) {
    Npc n;
    n.flags = 0x00040801, n.state = 1, n.speed = 1.75f, n.timer = 21, n.vy = vy, n.yaw = yaw;
    return n;
  };
  // The calls common to each launch: the vertical speed is drawn and the sound played before the
  // territory is asked about, whatever its answer.
  const std::vector<std::string> start = {"roam begin", "random 45", kHopSound, kInTerritory};
  const auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> all = start;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  World inside, outside;
  outside.outside = true;
  // w is taken by value, so inside and outside stay as they are for the next case.
  const auto draws = [](World w, std::deque<int32_t> d, std::deque<bool> walls = {}) {
    w.draws = d, w.walls = walls;
    return w;
  };
  // The base start turned 100 to 105.
  const std::vector<Case> cases = {
      {"inside, slowest", before, draws(inside, {0, 60}), then({"random 60", "wrap 135"}), launched(8.0f, 135.0f)},
      {"inside, fastest", before, draws(inside, {45, 0}), then({"random 60", "wrap 75"}), launched(12.5f, 75.0f)},
      {"inside, tenths", before, draws(inside, {7, 30}), then({"random 60", "wrap 105"}), launched(8.7f, 105.0f)},
      {"outside, clear", before, draws(outside, {0}, {false}), then({kToCentre, home_probe(-12.5f, 302.5f)}),
       launched(8.0f, 302.5f)},
      {"outside, a wall ahead", before, draws(outside, {0}, {true, false}),
       then({kToCentre, home_probe(-12.5f, 302.5f), home_probe(-11.5f, 332.5f)}), launched(8.0f, 332.5f)},
      {"outside, walled in", before, draws(outside, {10}, {true, true, true, true, true, true}),
       then({kToCentre, home_probe(-12.5f, 302.5f), home_probe(-11.5f, 332.5f), home_probe(-10.5f, 362.5f),
             home_probe(-9.5f, 392.5f), home_probe(-8.5f, 422.5f), home_probe(-7.5f, 452.5f)}),
       launched(9.0f, 482.5f)},
  };
  // The vertical speed is 8 plus a tenth of the draw: 7 gives 8.7 and 45 gives 12.5. Inside, the
  // turn is the draw less 30, so 60 turns 105 to 135. Outside, each wall adds 30 to the bearing
  // 302.5; after six hits the probing stops and 302.5 + 180 = 482.5 is kept without wrapping.
  run<&hopping_ai_roam_start>(kHoppingAiRoamStartCopies, cases, kHoppingAiRoamStartSize);
}

// Length 2 is the speed and yaw 100 the heading. The width is left off because the roam and chase
// steps differ in it.
const std::string kStepWall = "wall from -12.5 30 8 length 2 yaw 100 height 26";
const std::string kMove = "move 2 100";

// With no draws given, a handler that drew on landing would fail the case.
World floor_at(float y, std::deque<int32_t> draws = {}, std::deque<bool> walls = {}) {
  World w;
  w.floor = true, w.floor_y = y, w.draws = draws, w.walls = walls;
  return w;
}
// An empty walls list means no wall test is expected; {false} means exactly one, with the way
// clear.
World answers(bool sees, std::deque<bool> walls = {}) {
  World w;
  w.sees = sees, w.walls = walls;
  return w;
}

// A frame of the roaming hop: the look at the interval, the move behind a wall test with
// the room's size factor, the landing from 13 above the feet within 13 + |vy|, or the flight.
TEST_F(HoppingStates, RoamStepLooksMovesAndLandsOrFlies) {
  const std::string scaled = kStepWall + " width 18";  // 24 by the copy's factor 0.75
  // y rises by the old vertical speed, 30 + 3, and only then does the speed drop to 3 - 1.5.
  const Npc flown = with([](Npc& n) { n.x = -10.5f, n.y = 33.0f, n.vy = 1.5f; });
  // With no speed, neither a wall test nor a move is made, though the flight goes on.
  const Npc still = with([](Npc& n) { n.speed = 0.0f; });
  // Speed 0 keeps the wall test out of the log, so the landing cases show the floor probe alone.
  const Npc falling = with([](Npc& n) { n.speed = 0.0f, n.vy = -4.0f; });
  // Landing puts the NPC on the floor's height, stops the fall and clears 0x800. looks is 2 plus
  // the draw modulo 3: 1000 gives 3, 0 gives 2 and 2 gives 4.
  const auto landed = [](float y, int32_t state, int32_t looks) {
    Npc n;
    n.speed = 0.0f, n.vy = 0.0f, n.y = y, n.flags = 0x00040001, n.state = state, n.counter = looks;
    return n;
  };
  // No landing: the NPC falls by 4 to 26, and the speed goes on to -5.5.
  const Npc dropped = with([](Npc& n) { n.speed = 0.0f, n.y = 26.0f, n.vy = -5.5f; });
  // With interval 3 a failed look sets the counter to 3 and the same frame counts it down to 2. A
  // sighting ends the frame, without a move. The floor is probed only when falling, so at speed 0
  // even a near floor is ignored. The probe is 20 long from 43, but a fall of 4 accepts 13 + 4 =
  // 17: 26 lands, while 24, found at 19, does not. State 2 follows a landing only if both pauses
  // and roam frames are set, otherwise 0.
  const std::vector<Case> cases = {
      {"blind, flying on", Npc{}, answers(false, {false}), {scaled, kMove}, flown},
      {"a look that fails",
       with([](Npc& n) { n.counter = 0; }),
       answers(false, {false}),
       {"sees 80 15 0", scaled, kMove},
       with([](Npc& n) { n.x = -10.5f, n.y = 33.0f, n.vy = 1.5f, n.counter = 2; }),
       3},
      {"between looks",
       with([](Npc& n) { n.counter = 2; }),
       answers(true, {false}),
       {scaled, kMove},
       with([](Npc& n) { n.x = -10.5f, n.y = 33.0f, n.vy = 1.5f, n.counter = 1; }),
       3},
      {"noticed",
       with([](Npc& n) { n.counter = 0; }),
       answers(true),
       {"sees 80 15 0", kNoticeEmote, kNoticeSound, kToPlayer},
       with([](Npc& n) { n.counter = 0, n.state = 12, n.yaw = 8.5f; }),
       0},
      {"standing still", still, World{}, {}, with([](Npc& n) { n.speed = 0.0f, n.y = 33.0f, n.vy = 1.5f; })},
      {"a wall", Npc{}, answers(false, {true}), {scaled}, with([](Npc& n) {
         n.speed = 0.0f, n.y = 33.0f, n.vy = 1.5f;
       })},
      {"the top of the hop", with([](Npc& n) { n.speed = 0.0f, n.vy = 0.0f; }), floor_at(29.0f), {}, with([](Npc& n) {
         n.speed = 0.0f, n.vy = -1.5f;
       })},
      {"landing",
       falling,
       floor_at(27.0f, {1000}),
       {"floor from -12.5 43 8 length 20", "random 1000"},
       landed(27.0f, 2, 3)},
      {"a floor too deep", falling, floor_at(24.0f), {"floor from -12.5 43 8 length 20"}, dropped},
      {"a floor at the reach",
       falling,
       floor_at(26.0f, {0}),
       {"floor from -12.5 43 8 length 20", "random 1000"},
       landed(26.0f, 2, 2)},
      {"no floor", falling, World{}, {"floor from -12.5 43 8 length 20"}, dropped},
      {"landing, no pauses",
       falling,
       floor_at(27.0f, {2}),
       {"floor from -12.5 43 8 length 20", "random 1000"},
       landed(27.0f, 0, 4),
       -1,
       0,
       60},
      {"landing, no roam time",
       falling,
       floor_at(27.0f, {2}),
       {"floor from -12.5 43 8 length 20", "random 1000"},
       landed(27.0f, 0, 4),
       -1,
       1,
       0},
      {"a floor above the feet",
       falling,
       floor_at(40.0f, {4}),
       {"floor from -12.5 43 8 length 20", "random 1000"},
       landed(40.0f, 2, 3)},
  };
  // nullopt is the default size, written out only to reach the per-copy argument.
  run<&hopping_ai_roam_step>(kHoppingAiRoamStepCopies, cases, std::nullopt,
                             [&](const guest::CopyRow<HoppingRoamStepCopy>& row) {
                               // Each copy's factor gets 1000 first and the tested copy's 0.75
                               // last. A step reading another room's address would then log a
                               // width of 24000 instead of 18.
                               for (const auto& other : kHoppingAiRoamStepCopies)
                                 guest::store<double>(rdram, other.values.wall_size_factor, 1000.0);
                               guest::store<double>(rdram, row.values.wall_size_factor, 0.75);
                             });
}

// The wait between hops: the look on every frame, the hold, the looks used up one a timer.
TEST_F(HoppingStates, PauseStepLooksCountsAndTurnsAbout) {
  // The common timer 10 and counter 5 stay, so a single frame neither ends the wait nor uses up a
  // look.
  const Npc pausing = with([](Npc& n) { n.state = 3; });
  // A sighting leaves the timer alone and goes to state 12. A hold is cleared and skips the count,
  // but not the look. When the timer reaches 0 or less, one look is used; if some remain the NPC
  // turns by 180 and draws a new timer, otherwise it goes to state 0 without turning.
  const std::vector<Case> cases = {
      {"seen",
       pausing,
       answers(true),
       {"sees 120 30 0", kNoticeEmote, kNoticeSound, kToPlayer},
       with([](Npc& n) { n.state = 12, n.yaw = 8.5f; }),
       0},
      {"blind, counting", pausing, answers(true), {}, with([](Npc& n) { n.state = 3, n.timer = 9; })},
      {"held, seen",
       with([](Npc& n) { n.state = 3, n.hold = 4, n.timer = 1; }),
       answers(true),
       {"sees 120 30 0", kNoticeEmote, kNoticeSound, kToPlayer},
       with([](Npc& n) { n.state = 12, n.yaw = 8.5f, n.timer = 1; }),
       2},
      {"held, unseen",
       with([](Npc& n) { n.state = 3, n.hold = 4, n.timer = 1; }),
       answers(false),
       {"sees 120 30 0"},
       with([](Npc& n) { n.state = 3, n.timer = 1; }),
       2},
      {"a look used, a turn",
       with([](Npc& n) { n.state = 3, n.timer = 1, n.counter = 3; }),
       [] {
         World w;
         // The new timer is 5 plus the draw modulo 11: 17 leaves 6, giving 11.
         w.draws = {17};
         return w;
       }(),
       {"wrap 280", "random 1000"},
       with([](Npc& n) { n.state = 3, n.timer = 11, n.counter = 2, n.yaw = 280.0f; })},
      {"a turn past 360",
       with([](Npc& n) { n.state = 3, n.timer = 1, n.counter = 2, n.yaw = 250.0f; }),
       [] {
         World w;
         // 1000 leaves 10, the largest remainder, and so the longest wait, 15.
         w.draws = {1000};
         return w;
       }(),
       {"wrap 430", "random 1000"},
       with([](Npc& n) { n.state = 3, n.timer = 15, n.counter = 1, n.yaw = 70.0f; })},
      {"a timer at 0, the last look",
       with([](Npc& n) { n.state = 3, n.timer = 0, n.counter = 1; }),
       World{},
       {},
       with([](Npc& n) { n.state = 0, n.timer = -1, n.counter = 0; })},
      {"no looks left", with([](Npc& n) { n.state = 3, n.timer = 1, n.counter = 0; }), World{}, {}, with([](Npc& n) {
         n.state = 0, n.timer = 0, n.counter = -1;
       })},
  };
  run<&hopping_ai_pause_step>(kHoppingAiPauseStepCopies, cases);
}

// The chase's launch: the base start, then a whole-number speed and the aim at the player.
TEST_F(HoppingStates, PursueStartLaunchesAtThePlayer) {
  const Npc before = with([](Npc& n) { n.state = 12, n.flags = 0x00040001; });
  // Timer 6 and state 13 are the base start's marks; the yaw and the speed are the hop's own.
  const auto launched = [](float vy) {
    Npc n;
    n.state = 13, n.flags = 0x00040801, n.vy = vy, n.yaw = 8.5f, n.speed = 4.5f, n.timer = 6;
    return n;
  };
  // The aim comes after the base start, which would otherwise overwrite the yaw.
  const std::vector<std::string> calls = {"pursue begin", "random 5", kToPlayer, kHopSound};
  // The vertical speed is 10 plus the draw, without the tenths of the roaming hop: 0 gives 10 and
  // 5 gives 15.
  const std::vector<Case> cases = {
      {"slowest", before,
       [] {
         World w;
         w.draws = {0};
         return w;
       }(),
       calls, launched(10.0f)},
      {"fastest", before,
       [] {
         World w;
         w.draws = {5};
         return w;
       }(),
       calls, launched(15.0f)},
  };
  run<&hopping_ai_pursue_start>(kHoppingAiPursueStartCopies, cases, kHoppingAiPursueStartSize);
}

// A frame of the chase hop: the move behind an unscaled wall test, then the landing with its
// dust and the look ahead, or the flight.
TEST_F(HoppingStates, PursueStepMovesAndLandsOrFlies) {
  // The full collision diameter, where the roam step would pass 18.
  const std::string unscaled = kStepWall + " width 24";
  const Npc falling = with([](Npc& n) { n.state = 13, n.speed = 0.0f, n.vy = -4.0f; });
  // Still seen, the chase goes to state 12 and the timer keeps its 10; lost, it goes to state 14
  // with the timer at 25.
  const auto landed = [](float x, float y, int32_t state, int16_t timer) {
    Npc n;
    n.x = x, n.speed = 0.0f, n.vy = 0.0f, n.y = y, n.flags = 0x00040001, n.state = state, n.timer = timer;
    return n;
  };
  // Gives no draws, because a chase landing uses no random numbers.
  const auto seen_on = [](float y, bool sees, std::deque<bool> walls = {}) {
    World w = floor_at(y, {}, walls);
    w.sees = sees;
    return w;
  };
  const Npc dropped = with([](Npc& n) { n.state = 13, n.speed = 0.0f, n.y = 26.0f, n.vy = -5.5f; });
  // Starts 13 above the feet, 30 + 13 = 43, as in the roam step.
  const std::string probe = "floor from -12.5 43 8 length 20";
  const std::string lost = "emote 2 height 26 frames 15 (1 2 -20)";
  // sees is true in the flying cases too, yet no look is logged: the chase looks only on landing,
  // and then along the yaw. The dust is placed at the floor's height, 27 or 40, not at the 30 the
  // feet had. The depth limit is the roam step's, so a floor at 26 lands and one at 24 does not.
  const std::vector<Case> cases = {
      {"flying on", with([](Npc& n) { n.state = 13; }), answers(true, {false}), {unscaled, kMove}, with([](Npc& n) {
         n.state = 13, n.x = -10.5f, n.y = 33.0f, n.vy = 1.5f;
       })},
      {"a wall", with([](Npc& n) { n.state = 13; }), answers(true, {true}), {unscaled}, with([](Npc& n) {
         n.state = 13, n.speed = 0.0f, n.y = 33.0f, n.vy = 1.5f;
       })},
      {"the top of the hop",
       with([](Npc& n) { n.state = 13, n.speed = 0.0f, n.vy = 0.0f; }),
       seen_on(29.0f, true),
       {},
       with([](Npc& n) { n.state = 13, n.speed = 0.0f, n.vy = -1.5f; })},
      {"landing, still seen",
       falling,
       seen_on(27.0f, true),
       {probe, "dust 2 at -12.5 27 8 0 0", "sees 120 30 1"},
       landed(-12.5f, 27.0f, 12, 10)},
      {"landing, lost",
       falling,
       seen_on(27.0f, false),
       {probe, "dust 2 at -12.5 27 8 0 0", "sees 120 30 1", lost},
       landed(-12.5f, 27.0f, 14, 25)},
      {"a floor too deep", falling, seen_on(24.0f, true), {probe}, dropped},
      {"a floor at the reach",
       falling,
       seen_on(26.0f, true),
       {probe, "dust 2 at -12.5 26 8 0 0", "sees 120 30 1"},
       landed(-12.5f, 26.0f, 12, 10)},
      {"a floor above the feet",
       falling,
       seen_on(40.0f, true),
       {probe, "dust 2 at -12.5 40 8 0 0", "sees 120 30 1"},
       landed(-12.5f, 40.0f, 12, 10)},
      {"a move, then the landing",
       with([](Npc& n) { n.state = 13, n.vy = -4.0f; }),
       seen_on(27.0f, true, {false}),
       {unscaled, kMove, "floor from -10.5 43 8 length 20", "dust 2 at -10.5 27 8 0 0", "sees 120 30 1"},
       [] {
         Npc n;
         // The probe starts from the moved x, -10.5, so the move comes before the landing. Landing
         // stops only the vertical speed; the forward speed keeps its 2.
         n.x = -10.5f, n.speed = 2.0f, n.vy = 0.0f, n.y = 27.0f, n.flags = 0x00040001, n.state = 12;
         return n;
       }()},
  };
  run<&hopping_ai_pursue_step>(kHoppingAiPursueStepCopies, cases);
}

}  // namespace
}  // namespace hopping_states_test
}  // namespace game
