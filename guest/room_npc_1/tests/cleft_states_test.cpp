// The cleft behaviour's state handlers and its charge check: every room's copy of each
// is called through the lookup with its section resident, the services it calls are
// recording stand-ins at their addresses, and each copy's own room constants are
// sentinels that the outcome shows; the cases are the game's rules and edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/cleft.h"

namespace game {
namespace cleft_states_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kView = 0x80300C80;
constexpr addr_t kAnimations = 0x80300D00;

// What the stand-ins answer and what they saw.
struct World {
  // With all answers false nothing is seen, met or left, so a case names just the answers it
  // needs.
  bool sees = false, ahead = false, outside = false, wall = false;
  int32_t draw = 0;
  std::vector<std::string> calls;  // in order, with their arguments
  // Kept as numbers, not in the call log, because the expected radius depends on the factor a test
  // plants for the room.
  float sight_radius = 0.0f, sight_ahead = 0.0f;
  bool view_checked = true;  // false when a root builds the view
};
World world;

std::string f(float v) { return std::to_string(v); }
void saw(std::string call) { world.calls.push_back(std::move(call)); }

// The id must be the one lay_out stores in the enemy, whichever handler asks.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return NpcRecord(rdram, kNpc);
}
void hide_shadow(guest::Rdram, NpcRecord) { saw("hide shadow"); }
void show_shadow(guest::Rdram, NpcRecord) { saw("show shadow"); }
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  // A handler called directly must pass its view on untouched; the root makes its own at another
  // address, so the timeline test switches this check off.
  if (world.view_checked) {
    EXPECT_EQ(view.address(), kView);
  }
  EXPECT_EQ(enemy.address(), kEnemy);
  EXPECT_EQ(along_yaw, 0);
  world.sight_radius = radius, world.sight_ahead = ahead;
  saw("sees");
  return world.sees ? 1 : 0;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t zero, float height, float a, float b, float c,
           int32_t frames, addr_t word) {
  EXPECT_EQ(npc, kNpc);
  // The last argument must point into the guest stack, within 0x1000 bytes below its top. Its
  // address may differ between handlers, so it is checked here and left out of the log.
  EXPECT_TRUE(word < guest::testing::kGuestStackTop && word > guest::testing::kGuestStackTop - 0x1000)
      << word;  // in the caller's frame
  saw("emote " + std::to_string(kind) + " " + std::to_string(zero) + " " + f(height) + " " + f(a) + " " + f(b) + " " +
      f(c) + " " + std::to_string(frames));
}
void dust(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b) {
  saw("dust " + std::to_string(kind) + " " + f(x) + " " + f(y) + " " + f(z) + " " + f(a) + " " + f(b));
}
// Numbers are logged in decimal, so the sound 0x2F4 with flags 0x200000 shows as "sound 756
// 2097152".
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  saw("sound " + std::to_string(id) + " " + std::to_string(flags));
}
// Stand-ins for the geometry that any wrong argument would show in.
float angle_to(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
// fmod keeps the sign of its first argument, hence the correction: -340 becomes 20 and 450 becomes
// 90, both within 0 to 360.
float wrap(guest::Rdram, float angle) {
  const float wrapped = std::fmod(angle, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
// Takes the short way round for angles within one turn: from 350 to 10, d is -340 and becomes 20.
// A half turn comes out as 180 or -180 depending on which angle is larger.
float signed_difference(guest::Rdram, float a, float b) {
  float d = b - a;
  if (std::fabs(d) >= 180.0f)
    d += b < a ? 360.0f : -360.0f;
  return d;
}
// The range goes into the log, which lets a case check the handler's arithmetic on the argument,
// while the answer stays fixed.
int32_t draw(guest::Rdram, int32_t n) {
  saw("random " + std::to_string(n));
  return world.draw;
}
float distance(guest::Rdram, float x1, float z1, float x2, float z2) { return std::hypot(x1 - x2, z1 - z2); }
void surface_fx(guest::Rdram, NpcRecord, int32_t mode) { saw("surface " + std::to_string(mode)); }
// The step goes along x whatever the heading, so a speed of 2 takes x from 10 to 12 in every case
// and a wrong heading shows in the log alone.
void move(guest::Rdram, NpcRecord npc, float d, float heading) {
  npc.pos().x() = npc.pos().x() + d;
  saw("move " + f(d) + " " + f(heading));
}
int32_t outside(guest::Rdram, int32_t shape, float cx, float cz, float x, float z, float sx, float sz) {
  saw("territory " + std::to_string(shape) + " " + f(cx) + " " + f(cz) + " " + f(x) + " " + f(z) + " " + f(sx) + " " +
      f(sz));
  return world.outside ? 1 : 0;
}
// Position comes in by pointer. The values are logged before the two stores below replace x and z,
// so the log holds what the handler passed.
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float yaw, float height,
             float width) {
  saw("wall " + std::to_string(mask) + " " + f(guest::load<float>(rdram, x)) + " " + f(guest::load<float>(rdram, y)) +
      " " + f(guest::load<float>(rdram, z)) + " " + f(length) + " " + f(yaw) + " " + f(height) + " " + f(width));
  // If a handler copied these back to the NPC, the expected x of 12 in the charge cases would
  // fail.
  guest::store<float>(rdram, x, -5000.0f);  // corrections the handler must not use
  guest::store<float>(rdram, z, -5000.0f);
  return world.wall ? 1 : 0;
}
int32_t ahead(guest::Rdram, EnemyRecord enemy, int32_t chance, float radius, float look_ahead) {
  EXPECT_EQ(enemy.address(), kEnemy);
  saw("ahead " + std::to_string(chance) + " " + f(radius) + " " + f(look_ahead));
  // Any nonzero answer means yes. Giving 3 while the reach check must return 1 shows that the
  // check makes its own result and does not hand this one on.
  return world.ahead ? 3 : 0;
}

// The records a case sets before a call and reads after it.
struct Records {
  // The defaults form the base case; each test overrides only what it is about.
  int32_t state = 0, counter = 0;
  float x = 10.0f, y = 4.0f, z = -20.0f, yaw = 30.0f, speed = 2.0f;
  int16_t timer = 0, turn = 0, height = 30, diameter = 32;
  uint32_t animation = 0;
  int32_t windup = 0;  // the root's second argument word
  // These four fields stand for the enemy's fixed-centre flag and its three coordinates. The
  // coordinates are output only: lay_out leaves them at zero.
  uint8_t attack_run = 0;
  int16_t attack_x = 0, attack_y = 0, attack_z = 0;
  // inputs
  float player_x = 40.0f, player_y = 0.0f, player_z = 25.0f;
  // This and the other input fields are not read back, so a handler that changed them would not be
  // noticed by expect_records.
  int32_t pause_frames = 30, detect_interval = 4;
  float pursue_speed = 3.0f;
};

// Holds the steps that the tests share: replacing the services, writing the records, calling one
// handler copy and reading the records back.
class CleftStates : public guest::testing::GuestTest {
 public:
  // Each test calls this inside its child process before the first handler runs. guest::entry
  // adapts a typed function to the form the function table takes.
  void stand_in_for_services() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&hide_shadow>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&show_shadow>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&dust>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle_to>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&signed_difference>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::npc_surface_spawn_fx.address, &guest::entry<&surface_fx>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall>);
    replace_function(call::enemy_ai_player_ahead.address, &guest::entry<&ahead>);
  }

  // Writes one case to guest memory. The records are cleared first and then filled, so nothing a
  // handler left behind reaches the next case.
  void lay_out(const Records& r) {
    for (addr_t a = kScript; a < kAnimations + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, kScript);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = r.state;
    ai_counter(script) = r.counter;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.npc_id() = 5;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    // Every slot gets its own value, so the animation word found on the NPC tells which slot the
    // handler took: slot 9 gives 0x00A10009.
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00A10000 + i;
    enemy.vars(kCleftWindupVar) = r.windup;
    enemy.fixed_centre_on() = r.attack_run;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    // The roaming centre and the detection centre differ on purpose. A handler that used the wrong
    // one would show other numbers in its heading or its territory call.
    territory.centre(0) = -60;
    territory.centre(2) = 80;
    territory.detect_centre(0) = 100;
    territory.detect_centre(2) = -30;
    territory.detect_size_x() = 70;
    territory.detect_size_z() = 50;
    territory.detect_shape() = 1;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = 0x00400011;
    npc.pos().x() = r.x, npc.pos().y() = r.y, npc.pos().z() = r.z;
    npc.yaw() = r.yaw;
    npc.move_speed() = r.speed;
    npc.state_timer() = r.timer;
    npc.turn_angle() = r.turn;
    npc.collision_height() = r.height;
    npc.collision_diameter() = r.diameter;
    npc.collision_mask() = 0x50000;
    npc.animation() = r.animation;
    const NpcAiSettings settings(rdram, kSettings);
    // The roam values 50 and 6 differ from the chase values 90 and 12 set below, which makes a
    // mix-up of the two pairs visible.
    settings.roam_radius() = 50.0f;
    settings.roam_look_ahead() = 6.0f;
    settings.detect_interval() = r.detect_interval;
    settings.pause_frames() = r.pause_frames;
    settings.pursue_speed() = r.pursue_speed;
    settings.chase_radius() = 90.0f;
    settings.chase_look_ahead() = 12.0f;
    // Code under test reaches the player through this pointer, so it has to be aimed at the record
    // before the position is of use.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = r.player_x;
    player_record(rdram).pos_y() = r.player_y;
    player_record(rdram).pos_z() = r.player_z;
    // Only the log is emptied. The answers stay, because the tests set them before they lay out
    // the records.
    world.calls.clear();
  }

  // Works on a copy of the records laid out, so fields it does not fetch, such as turn, windup and
  // the inputs, keep their old values and compare equal.
  Records read_back(Records r) const {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    r.state = ai_state(script), r.counter = ai_counter(script);
    r.x = npc.pos().x(), r.y = npc.pos().y(), r.z = npc.pos().z(), r.yaw = npc.yaw(), r.speed = npc.move_speed();
    r.timer = npc.state_timer(), r.height = npc.collision_height(), r.diameter = npc.collision_diameter();
    r.animation = npc.animation();
    r.attack_run = enemy.fixed_centre_on();
    r.attack_x = enemy.fixed_centre(0), r.attack_y = enemy.fixed_centre(1), r.attack_z = enemy.fixed_centre(2);
    return r;
  }

  // Calls a handler copy through the lookup.
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, ScriptInstance(rdram, kScript), NpcAiSettings(rdram, kSettings),
                           AiTerritoryView(rdram, kView));
  }
};

// Floats are compared exactly. That works because the expected values are either small exact
// numbers or copies of what was laid out.
void expect_records(const Records& got, const Records& want, const std::string& where) {
  EXPECT_EQ(got.state, want.state) << where;
  EXPECT_EQ(got.counter, want.counter) << where;
  EXPECT_EQ(got.x, want.x) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.z, want.z) << where;
  EXPECT_EQ(got.yaw, want.yaw) << where;
  EXPECT_EQ(got.speed, want.speed) << where;
  EXPECT_EQ(got.timer, want.timer) << where;
  EXPECT_EQ(got.height, want.height) << where;
  EXPECT_EQ(got.diameter, want.diameter) << where;
  EXPECT_EQ(got.animation, want.animation) << where;
  EXPECT_EQ(got.attack_run, want.attack_run) << where;
  EXPECT_EQ(got.attack_x, want.attack_x) << where;
  EXPECT_EQ(got.attack_y, want.attack_y) << where;
  EXPECT_EQ(got.attack_z, want.attack_z) << where;
}

// Must give the same values as the loop in lay_out that fills the enemy's animation slots.
constexpr uint32_t animation(int i) { return 0x00A10000u + static_cast<uint32_t>(i); }
const Records kBase{};

// One call of a handler: the records and answers before it, the records and the calls
// after it (a change of `want` from `before`).
struct StepCase {
  const char* what;
  std::function<void(Records&, World&)> before;
  // Receives a copy of the starting records, so it names only the fields that should change.
  std::function<void(Records&)> want;
  std::vector<std::string> calls;
};

// Runs every case on every copy of a family, each copy through the lookup with its section resident.
template <auto Body, class Values, size_t N>
void run_cases(CleftStates& test, const guest::CopyRow<Values> (&rows)[N], std::optional<uint32_t> size,
               const std::vector<StepCase>& cases) {
  const auto addresses = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
  ASSERT_EQ(N, 6u);
  for (const auto& row : rows) {
    ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, addresses, size));
    for (const StepCase& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
      Records before = kBase;
      World answers{};
      c.before(before, answers);
      // Replaces the answers and the log of the last case together, before lay_out runs.
      world = answers;
      test.lay_out(before);
      test.template step<Body>(row.address);
      // Starting from the same records means that every compared field not named by the case must
      // come out unchanged.
      Records want = before;
      c.want(want);
      expect_records(test.read_back(before), want, where);
      // The whole list must match, so an extra call, a missing one or a different order fails the
      // case.
      EXPECT_EQ(world.calls, c.calls) << where;
    }
  }
}

// The counter and the timer start above zero, so that clearing them shows in the result, and state
// 52 shows that the handler does not depend on the state it finds.
TEST_F(CleftStates, DormantStartPutsTheNpcToSleep) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    run_cases<&cleft_ai_dormant_start>(*this, kCleftAiDormantStartCopies, std::nullopt,
                                       {{"from any state",
                                         [](Records& r, World&) { r.state = 52, r.counter = 9, r.timer = 7; },
                                         [](Records& r) {
                                           r.height = 22, r.diameter = 24, r.counter = 0, r.timer = 0;
                                           r.animation = animation(8), r.state = 1;
                                         },
                                         {"hide shadow"}}});
  });
}

// The dormant watch with each room's radius factor: a sentinel at the copy's own
// address, and another factor at every other copy's, so that a wrong address shows.
TEST_F(CleftStates, DormantStepWatchesWithItsRoomsRadiusFactor) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto addresses = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<CleftDormantCopy>>(kCleftAiDormantStepCopies));
    // Rises by 0.5 for each copy, so no two rooms share a factor.
    double factor = 1.25;
    for (const auto& row : kCleftAiDormantStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&cleft_ai_dormant_step>(row, addresses));
      for (const auto& other : kCleftAiDormantStepCopies)
        guest::store<double>(rdram, other.values.radius_factor, 100.0);
      // Has to follow the loop, which also overwrites this copy's own factor. A handler reading
      // another room's address would get a radius of 50 * 100 = 5000.
      guest::store<double>(rdram, row.values.radius_factor, factor);
      const std::string where = "section " + std::to_string(row.section);
      struct Watch {
        int32_t counter, interval;
        // The answer and the expectation are separate: rows with sees true and tests false show
        // that a visible player goes unnoticed until the test is due.
        bool sees, tests;
        int32_t counter_after;
      };
      // A test falls due at a countdown of 0 or below, reloaded from the interval; the
      // countdown goes down by one in every call.
      for (const Watch& w :
           {Watch{3, 5, true, false, 2}, Watch{1, 5, true, false, 0}, Watch{0, 5, false, true, 4},
            Watch{0, 0, false, true, -1}, Watch{-7, -3, false, true, -4}, Watch{0, 5, true, true, 4}}) {
        Records r = kBase;
        // The emote is logged with the NPC's present height, so 22 must turn up in the expected
        // call below.
        r.state = 1, r.counter = w.counter, r.detect_interval = w.interval, r.height = 22;
        world = World{};
        world.sees = w.sees;
        lay_out(r);
        step<&cleft_ai_dormant_step>(row.address);
        Records want = r;
        // With 0 and an interval of 5 the reload and the count of the same call leave 4; with -7
        // and an interval of -3 they leave -4, so a negative interval does not stop this watch.
        want.counter = w.counter_after;
        std::vector<std::string> calls;
        if (w.tests)
          calls.push_back("sees");
        if (w.tests && w.sees) {
          // Noticing starts the reveal: a new animation, a timer of 12 and state 2, with the yaw
          // left as it was.
          want.animation = animation(9), want.timer = 12, want.state = 2;
          calls.push_back("emote 0 0 22.000000 1.000000 2.000000 -20.000000 15");
          calls.push_back("sound 756 2097152");
        }
        expect_records(read_back(r), want, where);
        EXPECT_EQ(world.calls, calls) << where << " counter " << w.counter;
        if (w.tests) {
          // The product is formed in double and then narrowed, as in 50 * 1.25 = 62.5; the
          // look-ahead is passed on without a factor.
          EXPECT_EQ(world.sight_radius, static_cast<float>(50.0 * factor)) << where;
          EXPECT_EQ(world.sight_ahead, 6.0f) << where;
        }
      }
      factor += 0.5;
    }
  });
}

// Both timers count first and then test for 0 or less, so 1 and 0 end the step alike. At -32768
// the 16-bit count wraps to 32767, which is above 0, and the wait goes on.
TEST_F(CleftStates, RevealStepsTurnToThePlayerWhenTheirTimersRunOut) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    // The yaw toward the player is the stand-in's (40 - 10) + 2 (25 + 20) = 120.
    run_cases<&cleft_ai_reveal_step>(
        *this, kCleftAiRevealStepCopies, kCleftAiRevealStepSize,
        {{"counting", [](Records& r, World&) { r.state = 2, r.timer = 5; }, [](Records& r) { r.timer = 4; }, {}},
         {"timer 1",
          [](Records& r, World&) { r.state = 2, r.timer = 1; },
          [](Records& r) { r.yaw = 120.0f, r.timer = 8, r.animation = animation(10), r.state = 3; },
          {"show shadow"}},
         {"timer 0",
          [](Records& r, World&) { r.state = 2, r.timer = 0; },
          [](Records& r) { r.yaw = 120.0f, r.timer = 8, r.animation = animation(10), r.state = 3; },
          {"show shadow"}},
         {"timer -32768 wraps",
          [](Records& r, World&) { r.state = 2, r.timer = -32768; },
          [](Records& r) { r.timer = 32767; },
          {}}});
    // The end of this step sets height 26 and diameter 24 and turns to the player, but leaves the
    // animation alone; the odd value 7 is there to prove that.
    run_cases<&cleft_ai_reveal_finish_step>(
        *this, kCleftAiRevealFinishStepCopies, kCleftAiRevealFinishStepSize,
        {{"counting", [](Records& r, World&) { r.state = 3, r.timer = 8; }, [](Records& r) { r.timer = 7; }, {}},
         {"running out",
          [](Records& r, World&) { r.state = 3, r.timer = 1, r.height = 22, r.animation = 7; },
          [](Records& r) { r.yaw = 120.0f, r.timer = 0, r.height = 26, r.diameter = 24, r.state = 4; },
          {}}});
  });
}

// The order of the rules matters here: sight is tested in every call, then the timer counts, and a
// wait that runs out uses up one from the counter. At 0 or below the NPC gives up without turning.
TEST_F(CleftStates, LookAroundWaitsTurnsAndGivesUp) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    // A turn adds 180 to the yaw, so 270 becomes 90. The draw's range is half the pause plus 1: 31
    // gives 15 + 1 = 16, and -5 gives -2 + 1 = -1, so a draw of 1 leaves the timer at -1.
    run_cases<&cleft_ai_look_around_step>(
        *this, kCleftAiLookAroundStepCopies, kCleftAiLookAroundStepSize,
        {// Noticing wins over the timer: no count, no turn.
         {"noticed",
          [](Records& r, World& w) { r.state = 5, r.timer = 1, r.counter = 2, w.sees = true; },
          [](Records& r) { r.yaw = 120.0f, r.state = 12; },
          {"sees"}},
         {"waiting",
          [](Records& r, World&) { r.state = 5, r.timer = 4, r.counter = 2; },
          [](Records& r) { r.timer = 3; },
          {"sees"}},
         // 30 / 2 = 15, plus the draw of random_number(16).
         {"turning between waits",
          [](Records& r, World& w) { r.state = 5, r.timer = 0, r.counter = 3, r.yaw = 270.0f, w.draw = 9; },
          [](Records& r) { r.counter = 2, r.yaw = 90.0f, r.timer = 24; },
          {"sees", "random 16"}},
         {"odd wait halved toward zero",
          [](Records& r, World& w) { r.state = 5, r.timer = 1, r.counter = 2, r.pause_frames = 31, w.draw = 0; },
          [](Records& r) { r.counter = 1, r.yaw = 210.0f, r.timer = 15; },
          {"sees", "random 16"}},
         {"negative wait",
          [](Records& r, World& w) { r.state = 5, r.timer = 1, r.counter = 2, r.pause_frames = -5, w.draw = 1; },
          [](Records& r) { r.counter = 1, r.yaw = 210.0f, r.timer = -1; },
          {"sees", "random -1"}},
         {"giving up",
          [](Records& r, World&) { r.state = 5, r.timer = 1, r.counter = 1, r.height = 26; },
          [](Records& r) { r.counter = 0, r.timer = 15, r.state = 40; },
          {"sees", "emote 2 0 26.000000 1.000000 2.000000 -20.000000 12"}},
         {"giving up below 0",
          [](Records& r, World&) { r.state = 5, r.timer = -3, r.counter = -4; },
          [](Records& r) { r.counter = -5, r.timer = 15, r.state = 40; },
          {"sees", "emote 2 0 30.000000 1.000000 2.000000 -20.000000 12"}}});
  });
}

TEST_F(CleftStates, ChargeWindsUpAndRuns) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    // Only the low 16 bits count, read as a signed number: 0x00070006 gives 6, and 0x0000FFFE
    // gives -2.
    run_cases<&cleft_ai_charge_windup_start>(
        *this, kCleftAiChargeWindupStartCopies, std::nullopt,
        {{"the low half of the root's word",
          [](Records& r, World&) { r.state = 20, r.windup = 0x00070006; },
          [](Records& r) { r.timer = 6, r.animation = animation(13), r.state = 21; },
          {}},
         {"a negative half",
          [](Records& r, World&) { r.state = 20, r.windup = 0x0000FFFE; },
          [](Records& r) { r.timer = -2, r.animation = animation(13), r.state = 21; },
          {}}});
    // The territory and wall calls both carry x 12, so they follow the move. Whichever condition
    // ends the run, the step just made stands, the timer has counted, the state is 4 and the run
    // flag is cleared. The wall mask 327680 is the 0x50000 from lay_out.
    run_cases<&cleft_ai_charge_step>(
        *this, kCleftAiChargeStepCopies, std::nullopt,
        {{"running on",
          [](Records& r, World&) { r.state = 22, r.timer = 5, r.attack_run = 1; },
          [](Records& r) { r.x = 12.0f, r.timer = 4; },
          {"surface 1", "move 2.000000 30.000000",
           "territory 1 100.000000 -30.000000 12.000000 -20.000000 70.000000 50.000000",
           "wall 327680 12.000000 4.000000 -20.000000 1.000000 30.000000 30.000000 32.000000"}},
         // Every test runs even when an earlier one holds.
         {"outside",
          [](Records& r, World& w) { r.state = 22, r.timer = 5, r.attack_run = 1, w.outside = true; },
          [](Records& r) { r.x = 12.0f, r.timer = 4, r.state = 4, r.attack_run = 0; },
          {"surface 1", "move 2.000000 30.000000",
           "territory 1 100.000000 -30.000000 12.000000 -20.000000 70.000000 50.000000",
           "wall 327680 12.000000 4.000000 -20.000000 1.000000 30.000000 30.000000 32.000000"}},
         {"a wall",
          [](Records& r, World& w) { r.state = 22, r.timer = 5, r.attack_run = 1, w.wall = true; },
          [](Records& r) { r.x = 12.0f, r.timer = 4, r.state = 4, r.attack_run = 0; },
          {"surface 1", "move 2.000000 30.000000",
           "territory 1 100.000000 -30.000000 12.000000 -20.000000 70.000000 50.000000",
           "wall 327680 12.000000 4.000000 -20.000000 1.000000 30.000000 30.000000 32.000000"}},
         {"the run's end",
          [](Records& r, World&) { r.state = 22, r.timer = 1, r.attack_run = 1; },
          [](Records& r) { r.x = 12.0f, r.timer = 0, r.state = 4, r.attack_run = 0; },
          {"surface 1", "move 2.000000 30.000000",
           "territory 1 100.000000 -30.000000 12.000000 -20.000000 70.000000 50.000000",
           "wall 327680 12.000000 4.000000 -20.000000 1.000000 30.000000 30.000000 32.000000"}}});
  });
}

// The wind-up with each room's run margin as a sentinel at the copy's own address.
TEST_F(CleftStates, WindupStepTimesTheRunWithItsRoomsMargin) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto addresses = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<CleftWindupCopy>>(kCleftAiChargeWindupStepCopies));
    // With steps of 2.5 the six margins are 0.5, 3, 5.5, 8, 10.5 and 13, which give run times of
    // 25, 28, 30, 33, 35 and 38.
    double margin = 0.5;
    for (const auto& row : kCleftAiChargeWindupStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&cleft_ai_charge_windup_step>(row, addresses));
      for (const auto& other : kCleftAiChargeWindupStepCopies)
        guest::store<double>(rdram, other.values.run_margin, 1000.0);
      // Written last, after the loop has put 1000 everywhere; a margin read from another room
      // would make the run 1025 frames long.
      guest::store<double>(rdram, row.values.run_margin, margin);
      const std::string where = "section " + std::to_string(row.section);
      struct Windup {
        int16_t timer;
        // Both outcomes depend on the timer before it counts down: 6 raises dust although 5 is
        // stored, and 1 ends the wind-up although 0 is stored. At 0 and -3 both happen in one
        // call.
        bool dust;
        bool over;
      };
      // Dust on a timer that 3 divides (the sign of the dividend kept), the end at 1 or below.
      for (const Windup& w :
           {Windup{7, false, false}, Windup{6, true, false}, Windup{2, false, false}, Windup{1, false, true},
            Windup{0, true, true}, Windup{-3, true, true}, Windup{-4, false, true}}) {
        Records r = kBase;
        // The player is 100 away along x, which makes the bearing 100 as well. The fractions in x
        // and y test the cut to whole numbers, and the old speed of 1 must not enter the run time.
        r.state = 21, r.timer = w.timer, r.x = -12.7f, r.y = 3.9f, r.z = 100.0f, r.player_x = 87.3f,
        r.player_z = 100.0f, r.pursue_speed = 4.0f, r.speed = 1.0f;
        world = World{};
        lay_out(r);
        step<&cleft_ai_charge_windup_step>(row.address);
        Records want = r;
        want.yaw = 100.0f;  // the stand-in's bearing toward the player
        want.timer = static_cast<int16_t>(w.timer - 1);
        std::vector<std::string> calls;
        // The dust keeps the NPC's x and y but lies 2 further along z.
        if (w.dust)
          calls.push_back("dust 2 -12.700000 3.900000 102.000000 0.000000 0.000000");
        if (w.over) {
          // 100 / 4 = 25, plus the margin, truncated.
          want.attack_x = -12, want.attack_y = 3, want.attack_z = 100, want.attack_run = 1;
          // The pursue speed is taken over for the run; the same speed divides the distance, so
          // the run covers the way to the player plus the margin.
          want.speed = 4.0f, want.state = 22;
          want.timer = static_cast<int16_t>(std::max(static_cast<int32_t>(25.0 + margin), 15));
        }
        expect_records(read_back(r), want, where + " timer " + std::to_string(w.timer));
        EXPECT_EQ(world.calls, calls) << where << " timer " << w.timer;
      }
      margin += 2.5;  // 0.5 to 13: runs of 25 to 38 frames
    }
    // A run that computes below 15 frames becomes 15.
    const auto& row = kCleftAiChargeWindupStepCopies[0];
    // After the loop the last room's section is the resident one, so the first room's has to be
    // brought back before its copy is called.
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    // From the default positions the way is about 54.08, which at speed 3 is about 18 frames; less
    // 30 that is negative, so the lower limit decides.
    guest::store<double>(rdram, row.values.run_margin, -30.0);
    Records r = kBase;
    r.state = 21, r.timer = 1;
    lay_out(r);
    step<&cleft_ai_charge_windup_step>(row.address);
    EXPECT_EQ(read_back(r).timer, 15);
  });
}

// On the way home sight is tested first and arrival next, so an unfinished turn does not hinder
// arriving. A distance equal to the speed counts as arrived: from (-63, 84) to (-60, 80) it is 5.
// Otherwise a turn under way blocks both the new heading and the move.
TEST_F(CleftStates, ReturnStepsWalkHomeWaitAndLieDown) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    // The territory centre is (-60, 80); from (10, -20) the stand-in's heading is 130.
    run_cases<&cleft_ai_walk_home_step>(
        *this, kCleftAiWalkHomeStepCopies, kCleftAiWalkHomeStepSize,
        {{"noticed",
          [](Records& r, World& w) { r.state = 41, r.timer = 6, w.sees = true; },
          [](Records& r) { r.yaw = 120.0f, r.state = 12; },
          {"sees"}},
         {"walking",
          [](Records& r, World&) { r.state = 41; },
          [](Records& r) { r.yaw = 130.0f, r.x = 12.0f; },
          {"sees", "move 2.000000 130.000000"}},
         {"turning around", [](Records& r, World&) { r.state = 41, r.turn = -160; }, [](Records&) {}, {"sees"}},
         {"arrived within a step, turning",
          [](Records& r, World&) { r.state = 41, r.x = -63.0f, r.z = 84.0f, r.speed = 5.0f, r.turn = 20; },
          [](Records& r) { r.timer = 10, r.state = 50; },
          {"sees"}},
         {"a speed of 0 on the centre",
          [](Records& r, World&) { r.state = 41, r.x = -60.0f, r.z = 80.0f, r.speed = 0.0f; },
          [](Records& r) { r.timer = 10, r.state = 50; },
          {"sees"}}});
    // The wait ends only once the timer is 0 or below and no turn is left. A timer already there
    // is not counted further while the NPC turns, so -2 stays -2.
    run_cases<&cleft_ai_home_wait_step>(
        *this, kCleftAiHomeWaitStepCopies, kCleftAiHomeWaitStepSize,
        {{"waiting", [](Records& r, World&) { r.state = 50, r.timer = 5; }, [](Records& r) { r.timer = 4; }, {}},
         {"wait over",
          [](Records& r, World&) { r.state = 50, r.timer = 1; },
          [](Records& r) { r.timer = 8, r.animation = animation(11), r.state = 51; },
          {}},
         {"turning at 0", [](Records& r, World&) { r.state = 50, r.timer = 0, r.turn = 40; }, [](Records&) {}, {}},
         {"below 0 kept", [](Records& r, World&) { r.state = 50, r.timer = -2, r.turn = 20; }, [](Records&) {}, {}},
         {"below 0, no turn",
          [](Records& r, World&) { r.state = 50, r.timer = -2; },
          [](Records& r) { r.timer = 8, r.animation = animation(11), r.state = 51; },
          {}}});
    // Here a turn under way makes no difference: the timer alone decides, and 1 or a negative
    // value moves on to state 52.
    run_cases<&cleft_ai_home_anim_step>(
        *this, kCleftAiHomeAnimStepCopies, kCleftAiHomeAnimStepSize,
        {{"holding", [](Records& r, World&) { r.state = 51, r.timer = 8; }, [](Records& r) { r.timer = 7; }, {}},
         {"timer 1",
          [](Records& r, World&) { r.state = 51, r.timer = 1, r.turn = 20; },
          [](Records& r) { r.timer = 8, r.animation = animation(14), r.state = 52; },
          {}},
         {"timer below 0",
          [](Records& r, World&) { r.state = 51, r.timer = -5; },
          [](Records& r) { r.timer = 8, r.animation = animation(14), r.state = 52; },
          {}}});
  });
}

// The charge check with each room's two thresholds as sentinels at the copy's own
// addresses (every other copy's hold thresholds that would change the result).
TEST_F(CleftStates, PlayerInReachUsesItsRoomsThresholds) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto addresses = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<CleftReachCopy>>(kCleftAiPlayerInReachCopies));
    // A camera other than 0 is active, so that a check that used the first camera without looking
    // at the index would be found out.
    data::active_camera_index(rdram) = 2;
    for (const auto& row : kCleftAiPlayerInReachCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&cleft_ai_player_in_reach>(row, addresses, kCleftAiPlayerInReachSize));
      const std::string where = "section " + std::to_string(row.section);
      struct Reach {
        bool ahead;
        float camera_yaw, npc_yaw;  // relative = wrap(npc - camera)
        double side_threshold;
        float player_x, player_z;  // bearing from the NPC at (10, -20): (px - 10) + 2 (pz + 20)
        double tolerance;
        float player_y;
        // The active flag is 0 in all cases, so the partner's id alone decides whether the player
        // is hidden.
        uint8_t partner;
        int32_t want;
      };
      // The NPC stands at y 4, so a player at 44 is exactly 40 above it and fails, while 43.9
      // passes. Rows differ from a passing one in a single respect where possible, which ties each
      // failure to one condition.
      const Reach cases[] = {
          // relative 20 < A 30: side 90; bearing 90 (px 100, pz -20): off 0.
          {true, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 0.0f, 0, 1},
          {false, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 0.0f, 0, 0},
          // relative exactly A keeps side 270: off 180.
          {true, 10.0f, 30.0f, 20.0, 100.0f, -20.0f, 5.0, 0.0f, 0, 0},
          // side 270, bearing 275 (px 285): off 5 = B passes, bearing 276 fails.
          {true, 350.0f, 10.0f, 10.0, 285.0f, -20.0f, 5.0, 0.0f, 0, 1},
          {true, 350.0f, 10.0f, 10.0, 286.0f, -20.0f, 5.0, 0.0f, 0, 0},
          // height band open at 40; the veiled partner always hides.
          {true, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 44.0f, 0, 0},
          {true, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 43.9f, 0, 1},
          {true, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 0.0f, 9, 0},
          {true, 10.0f, 30.0f, 30.0, 100.0f, -20.0f, 5.0, 0.0f, 7, 1},
      };
      for (const Reach& c : cases) {
        Records r = kBase;
        r.state = 13, r.yaw = c.npc_yaw, r.player_x = c.player_x, r.player_z = c.player_z, r.player_y = c.player_y;
        world = World{};
        world.ahead = c.ahead;
        lay_out(r);
        cameras(rdram, 2).yaw() = c.camera_yaw;
        // A decoy: with it the first case would have a relative angle of 190, take side 270 and
        // fail.
        cameras(rdram, 0).yaw() = 200.0f;
        partner_action(rdram).partner_ability_id() = c.partner;
        partner_action(rdram).partner_ability_active() = 0;
        for (const auto& other : kCleftAiPlayerInReachCopies) {
          // Mirrored values make another room's thresholds tell: in the third case 980 in place of
          // 20 would choose side 90 and turn the expected 0 into 1.
          guest::store<double>(rdram, other.values.side_threshold, 1000.0 - c.side_threshold);
          guest::store<double>(rdram, other.values.bearing_tolerance, 200.0 - c.tolerance);
        }
        // The room's own two values go in after the loop, which has overwritten them too.
        guest::store<double>(rdram, row.values.side_threshold, c.side_threshold);
        guest::store<double>(rdram, row.values.bearing_tolerance, c.tolerance);
        const int32_t got =
            guest::call_copy<&cleft_ai_player_in_reach>(rdram, row.address, ScriptInstance(rdram, kScript),
                                                        NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
        EXPECT_EQ(got, c.want) << where << " player x " << c.player_x << " y " << c.player_y << " partner "
                               << int{c.partner};
        // The look-ahead is asked in every case, even when height or partner rules the player out,
        // with a chance of 0 and the roam distances, not the chase ones.
        const std::vector<std::string> calls = {"ahead 0 50.000000 6.000000"};
        EXPECT_EQ(world.calls, calls) << where;  // no random draw, nothing else called
        // The check only answers a question; the caller's state of 13 must still be there
        // afterwards.
        expect_records(read_back(r), r, where);  // nothing written
      }
    }
  });
}

// The behaviour through each room's own copies, the root and every handler the real
// ones: noticed in the first frame, revealed after 12 frames, turned and looking around
// after 8 more, and giving up after one wait of 15 frames (the draws all 0), as the
// game's timeline has it.
TEST_F(CleftStates, TheRootRunsTheTimelineThroughItsRoomsOwnCopies) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto addresses =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<CleftRootCopy>>(kCleftAIMainCopies));
    // Lies just past the range that lay_out clears and holds two words: the settings address and
    // the wind-up argument.
    constexpr addr_t kArgs = kAnimations + 0x48;
    // Maps a frame to the state it must end in. Noticing sets 12 and the reveal already counts in
    // that call, so it runs out in frame 11; the next timer of 8 counts first in frame 11 and runs
    // out in frame 18, where state 4 is passed within the call.
    const std::map<int, int32_t> changes = {{0, 2}, {11, 3}, {18, 5}, {33, 40}};
    for (const auto& row : kCleftAIMainCopies) {
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      // Every room's factor is 1 here, since this test is about the order of states and not about
      // the radius.
      for (const auto& factor : kCleftAiDormantStepCopies)
        guest::store<double>(rdram, factor.values.radius_factor, 1.0);
      Records r = kBase;
      // A state the timeline does not contain; the first call must replace it with 0 before it
      // dispatches.
      r.state = 99;
      lay_out(r);
      const ScriptInstance script(rdram, kScript);
      script.argPointer() = kArgs;
      guest::store<uint32_t>(rdram, kArgs, kSettings);
      guest::store<int32_t>(rdram, kArgs + 4, 9);
      // A placeholder that is not compared, because frame 0 has an entry in the map.
      int32_t state = -1;
      for (int frame = 0; frame < 34; ++frame) {
        world.calls.clear();
        // The player is visible in the first frame only. If he were still seen while the NPC looks
        // around, the chase would begin and the wait would not run out.
        world.sees = frame == 0;
        world.view_checked = false;
        world.draw = 0;
        guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, frame == 0);
        // A frame without an entry must keep the state of the frame before, so early changes fail
        // as well as late ones.
        const int32_t want = changes.count(frame) != 0 ? changes.at(frame) : state;
        EXPECT_EQ(ai_state(script), want) << "section " << row.section << " frame " << frame;
        state = ai_state(script);
        // One emote belongs to noticing and one to giving up; the frames between must have none.
        const bool emotes = frame == 0 || frame == 33;
        EXPECT_EQ(std::count_if(world.calls.begin(), world.calls.end(),
                                [](const std::string& call) { return call.starts_with("emote"); }),
                  emotes ? 1 : 0)
            << "section " << row.section << " frame " << frame;
      }
      const NpcRecord npc(rdram, kNpc);
      // The 15 was set on giving up and has not been counted yet, since state 40 first runs in the
      // next call. The height of 26 comes from the end of the reveal.
      EXPECT_EQ(npc.state_timer(), 15) << row.section;
      EXPECT_EQ(npc.collision_height(), 26) << row.section;
    }
  });
}

}  // namespace
}  // namespace cleft_states_test
}  // namespace game
