// The sentinel behaviour's handlers, every room's copy called through the lookup with its
// section resident. The services are recording stand-ins at their addresses; each case
// compares the calls a handler makes, in order, and the records it leaves with what the
// game does, worked out by hand. The descent's two doubles are sentinels at each
// copy's own addresses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_5/sentinel_behaviour.h"

namespace game {
namespace sentinel_states_test {
namespace {

using guest::addr_t;

// SetUp clears everything from kScript to just past kView in one sweep, so kScript must stay the
// lowest of these addresses and kView the highest.
constexpr addr_t kScript = 0x80360000;
constexpr addr_t kEnemy = 0x80360400;
constexpr addr_t kTerritory = 0x80360600;
constexpr addr_t kAnimations = 0x80360700;
constexpr addr_t kNpc = 0x80360800;
constexpr addr_t kSettings = 0x80360C00;
constexpr addr_t kView = 0x80360D00;

// Formats one logged call; unused values are zero and printf ignores them, and longer calls are
// joined from several pieces. %g keeps six significant digits, so sound ids are printed with %.0f:
// 2147483665 would otherwise read 2.14748e+09 and ids close together would look alike.
std::string text(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

// What the services answer, and the calls they saw.
struct World {
  // Random answers are taken from the front in order. Both too few and too many fail: draw reports
  // an empty queue, and run reports a queue that still holds something after the call.
  std::deque<int32_t> draws;
  bool sees = true;
  float angle = 0.0f, turn = 0.0f, distance = 0.0f, sine = 0.0f;
  bool floor = false;
  float floor_y = 0.0f;
  // A case's World comes with an empty log, so copying it into the global sets the answers and
  // clears the previous case's calls in one step.
  std::vector<std::string> log;
};
World world;

NpcRecord find_sentinel(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 1);
  return NpcRecord(rdram, kNpc);
}
// The bound is logged before the queue is looked at, so an unexpected draw is visible in the list
// of calls too. It answers 0 after the failure so that the handler can finish and the rest be
// compared.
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
// The answer is fixed and does not follow from the points; the log is what shows which two points
// were passed, and in which order.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.log.push_back(text("angle (%g %g) (%g %g)", x1, z1, x2, z2));
  return world.angle;
}
// Also fixed, and deliberately independent of the bearing: a case can give a bearing of 150 from a
// yaw of 100 and still answer a turn of 20.
float turn(guest::Rdram, float from, float to) {
  world.log.push_back(text("turn %g %g", from, to));
  return world.turn;
}
// Unlike its neighbours this one really computes, since the handlers store its result as the yaw
// and the phase. fmod keeps the sign of its argument, so a negative remainder is lifted by 360:
// -30 becomes 330.
float wrap(guest::Rdram, float angle) {
  world.log.push_back(text("wrap %g", angle));
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  world.log.push_back(text("distance (%g %g) (%g %g)", x1, z1, x2, z2));
  return world.distance;
}
float sine(guest::Rdram, float degrees) {
  world.log.push_back(text("sine %g", degrees));
  return world.sine;
}
// Shares its answer with the other sine but logs under another name, so the expected calls tell
// which of the two services a handler used: the descent this one, the bob of the flight home the
// other.
float int_sine(guest::Rdram, int16_t degrees) {
  world.log.push_back(text("int sine %g", degrees));
  return world.sine;
}
// Logs the radius and the look-ahead because the handlers scale them differently: the pursuit
// passes the chase settings as they are, 140 and 35, the flight home half the roam ones, 45 and
// 12.5.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.log.push_back(text("sees %g %g %g", radius, ahead, along_yaw));
  return world.sees ? 1 : 0;
}
// Moves along x alone, whatever the heading. That is enough to show order: a step of 4 from x 10
// gives 14, so a distance logged from 14 was measured after the move.
void move(guest::Rdram, NpcRecord npc, float d, float heading) {
  world.log.push_back(text("move %g %g", d, heading));
  npc.pos().x() = npc.pos().x() + d;
}
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  // The mask has to be the one SetUp stored in the NPC's record.
  EXPECT_EQ(mask, 0x40000u);
  const float from = guest::load<float>(rdram, y), reach = guest::load<float>(rdram, length);
  world.log.push_back(text("floor from %g %g %g", guest::load<float>(rdram, x), from, guest::load<float>(rdram, z)) +
                      text(" length %g", reach));
  // A floor above the starting point counts as a hit, because the drop is then negative: from 20
  // with the floor at 26 it is -6. The descent's cases with the floor at 26 rely on this.
  if (!world.floor || from - world.floor_y > reach)
    return 0;
  guest::store<float>(rdram, length, from - world.floor_y);
  guest::store<float>(rdram, y, world.floor_y);
  return 1;
}
void imgfx(guest::Rdram, int32_t instance, int32_t type, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
           int32_t flags) {
  EXPECT_EQ(instance, 23);
  world.log.push_back(text("imgfx %g %g %g %g", type, p1, p2, p3) + text(" %g %g", p4, flags));
}
int32_t sound_at(guest::Rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  world.log.push_back(text("sound at %.0f %g", id, flags) + text(" (%g %g %g)", x, y, z));
  return 0;
}
// The id goes through an unsigned type first; its top bit is set, and as a signed number it would
// be logged as negative and not match the text of the call that placed the sound.
void halt(guest::Rdram, int32_t id) { world.log.push_back(text("halt %.0f", static_cast<uint32_t>(id))); }
void play(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  world.log.push_back(text("sound %.0f %.0f", static_cast<uint32_t>(id), flags));
}
// The two unnamed parameters are not compared; the height is logged since it should be the NPC's
// collision height, 28 here.
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float a, float b, float c, int32_t frames,
           addr_t) {
  EXPECT_EQ(npc, kNpc);
  world.log.push_back(text("emote %g height %g frames %g", kind, height, frames) + text(" (%g %g %g)", a, b, c));
}
// The locks and unlocks write to the same log as the other services, so the order between the
// input's lock and the partner's is checked along with their presence.
int32_t input_lock(guest::Rdram) {
  world.log.push_back("input lock");
  return 0;
}
int32_t input_unlock(guest::Rdram) {
  world.log.push_back("input unlock");
  return 0;
}
void partner_lock(guest::Rdram) { world.log.push_back("partner lock"); }
void partner_unlock(guest::Rdram) { world.log.push_back("partner unlock"); }

// The sentinel and its script before and after a call.
struct Npc {
  // The same defaults serve as the start and as the expectation, so an expected record names just
  // the fields a handler changes, and a field written by mistake differs from its default.
  float x = 10.0f, y = 50.0f, z = -6.0f, yaw = 100.0f, speed = 4.0f, rotation = 0.0f, reference = 0.0f;
  // 0x00C00099 is none of the ten animations SetUp lists, so a handler that sets an animation is
  // always noticed. The flags start with 0x00200000 set, the bit that several handlers clear.
  uint32_t flags = 0x00240001, animation = 0x00C00099;
  // hold goes into the turn angle and is an input only: expect does not compare it, so expected
  // records leave it at 0.
  int16_t timer = 6, hold = 0;
  int32_t state = 12, counter = 5, enemy_flags = 0x1111, phase = 90, stored = 0;
};
// Takes a plain function pointer, so the lambdas passed to it cannot capture anything.
Npc with(void (*change)(Npc&)) {
  Npc n;
  change(n);
  return n;
}

// Needed by the declaration of run inside the fixture; Case itself is defined after the class, and
// run's body after that.
struct Case;

class SentinelStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Whatever a case does not set is therefore zero, not left-over memory.
    for (addr_t a = kScript; a < kView + 0x20; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 1;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    // The low digit of each animation is its index, so an expected 0x00C00008 reads as entry 8,
    // the one the aim sets, and 0x00C00009 as entry 9, set by the release.
    for (int i = 0; i < 10; ++i)
      enemy.animation(i) = 0x00C00000 + i;
    enemy.vars(kFlyingBobAmplitude) = 300;   // 3.0
    enemy.vars(kFlyingCruiseHeight) = 2000;  // hover 20.0
    enemy.vars(kFlyingBaseLevel) = 1000;     // 10.0
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    // The centre's x and z, which appear as (-30 70) in the calls that turn or fly the sentinel
    // home.
    territory.centre(0) = -30, territory.centre(2) = 70;
    npc.collision_mask() = 0x40000;
    npc.collision_height() = 28;
    npc.sprite_instance() = 23;
    // The flight home derives its numbers from these: twice the speed is 3, half the radius 45,
    // half the look-ahead 12.5.
    settings.roam_speed() = 1.5f, settings.roam_radius() = 90.0f, settings.roam_look_ahead() = 25.0f;
    settings.detect_interval() = 4;
    // The 7 frames are odd on purpose of the arithmetic: halved as an integer they give 3, the
    // base of the new timer, and the draw's bound is 4.
    settings.pursue_speed() = 5.5f, settings.pursue_turn() = 30, settings.pursue_frames() = 7;
    settings.chase_radius() = 140.0f, settings.chase_look_ahead() = 35.0f;
    // The pointer is aimed at the record's own address, so code that reaches the player through
    // the pointer and code that uses the record directly see the same position.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 16.0f;
    player_record(rdram).pos_y() = 20.0f;
    player_record(rdram).pos_z() = -9.0f;
  }
  // Must run inside the child process, before the copies are called; the replacements hold for the
  // whole process.
  void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_sentinel>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&turn>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::sine_of_int_degrees.address, &guest::entry<&int_sine>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::npc_sprite_apply_imgfx_simple.address, &guest::entry<&imgfx>);
    replace_function(call::sound_loop_set_position.address, &guest::entry<&sound_at>);
    replace_function(call::sound_halt.address, &guest::entry<&halt>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&play>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::player_begin_input_lock.address, &guest::entry<&input_lock>);
    replace_function(call::player_end_input_lock.address, &guest::entry<&input_unlock>);
    replace_function(call::partner_action_lock.address, &guest::entry<&partner_lock>);
    replace_function(call::partner_action_unlock.address, &guest::entry<&partner_unlock>);
  }
  // Writes every field of Npc, so a case starts from its own record whatever the previous one
  // changed. What SetUp wrote, such as the settings and the territory, is not written again.
  void place(const Npc& n) {
    npc.pos().x() = n.x, npc.pos().y() = n.y, npc.pos().z() = n.z;
    npc.yaw() = n.yaw, npc.move_speed() = n.speed, npc.rotation().y() = n.rotation, npc.target().y() = n.reference;
    npc.flags() = n.flags, npc.animation() = n.animation, npc.state_timer() = n.timer, npc.turn_angle() = n.hold;
    // The state and the counter live in the script, the flags, the phase and the stored height in
    // the enemy's variables; a handler's effects are spread over three records.
    ai_state(script) = n.state, ai_counter(script) = n.counter;
    enemy.vars(kSentinelFlags) = n.enemy_flags, enemy.vars(kFlyingBobPhase) = n.phase;
    enemy.vars(kFlyingStoredHeight) = n.stored;
  }
  // Floats are compared exactly. The inputs are chosen so that this works: 46.5, 52.5 and 63 are
  // exact in binary.
  void expect(const Npc& n, const std::string& where) {
    EXPECT_EQ(npc.pos().x(), n.x) << where;
    EXPECT_EQ(npc.pos().y(), n.y) << where;
    EXPECT_EQ(npc.pos().z(), n.z) << where;
    EXPECT_EQ(npc.yaw(), n.yaw) << where;
    EXPECT_EQ(npc.move_speed(), n.speed) << where;
    EXPECT_EQ(npc.rotation().y(), n.rotation) << where;
    EXPECT_EQ(npc.target().y(), n.reference) << where;
    EXPECT_EQ(npc.flags(), n.flags) << where;
    EXPECT_EQ(npc.animation(), n.animation) << where;
    EXPECT_EQ(npc.state_timer(), n.timer) << where;
    EXPECT_EQ(ai_state(script), n.state) << where;
    EXPECT_EQ(ai_counter(script), n.counter) << where;
    EXPECT_EQ(enemy.vars(kSentinelFlags), n.enemy_flags) << where;
    EXPECT_EQ(enemy.vars(kFlyingBobPhase), n.phase) << where;
    EXPECT_EQ(enemy.vars(kFlyingStoredHeight), n.stored) << where;
  }
  // Every case on every copy of a family, through the lookup with the copy's section
  // resident; `per_copy` sets the copy's own data up before its cases.
  template <auto Body, class Values, size_t N>
  void run(const guest::CopyRow<Values> (&rows)[N], const std::vector<Case>& cases,
           std::optional<uint32_t> size = std::nullopt,
           const std::type_identity_t<std::function<void(const guest::CopyRow<Values>&)>>& per_copy = {});

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// One call of a handler: the records before it, the services' answers, the calls expected in order
// and the records after it.
struct Case {
  const char* name;
  Npc before;
  World world;
  std::vector<std::string> calls;
  Npc after;
  // Written for every case, so the 9 of an escape case does not carry over into the next, where 0
  // stands for no such action.
  uint8_t partner = 0;  // the kind of the partner action in progress
};

// std::type_identity_t keeps the last parameter out of template deduction. Values is then deduced
// from the rows alone, and a lambda can be passed where the std::function is expected.
template <auto Body, class Values, size_t N>
void SentinelStates::run(const guest::CopyRow<Values> (&rows)[N], const std::vector<Case>& cases,
                         std::optional<uint32_t> size,
                         const std::type_identity_t<std::function<void(const guest::CopyRow<Values>&)>>& per_copy) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    ASSERT_EQ(N, 4u);
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections, size));
      // Done once per row, before its cases, as the data it writes depends on which copy is about
      // to be called.
      if (per_copy)
        per_copy(row);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
        place(c.before);
        // This has to come before the call, since it both supplies the answers and empties the log
        // that is compared afterwards.
        world = c.world;
        partner_action(rdram).partner_ability_id() = c.partner;
        guest::call_copy<Body>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
        EXPECT_EQ(world.log, c.calls) << where;
        // A leftover means the handler drew fewer random numbers than the case expects; the log
        // alone would show the missing call, but not the unused answer.
        EXPECT_TRUE(world.draws.empty()) << where << ": draws left over";
        expect(c.after, where);
      }
    }
  });
}

World answers(void (*change)(World&)) {
  World w;
  change(w);
  return w;
}

// The hang, then the aim: the turn toward the player capped at the settings' 30 degrees.
TEST_F(SentinelStates, PursueStartHangsThenAims) {
  // The calls common to every aim. The wrapped angle is added per case, because it is where the
  // capped and the free turn differ.
  const std::vector<std::string> aim = {"random 4", "angle (10 -6) (16 -9)", "turn 100 150"};
  const auto then = [&](std::string wrapped) {
    std::vector<std::string> all = aim;
    all.push_back(wrapped);
    return all;
  };
  // The timer is half of the 7 pursue frames, 3, plus the draw of 2. The flags lose 0x00200000,
  // which the pursue step sets again when it sends the behaviour back to aim.
  const auto aimed = [](float yaw) {
    Npc n;
    n.flags = 0x00040001, n.timer = 3 + 2, n.animation = 0x00C00008, n.speed = 5.5f, n.yaw = yaw, n.state = 13;
    return n;
  };
  const auto at = [](float turn) {
    return [turn] {
      World w;
      w.draws = {2}, w.angle = 150.0f, w.turn = turn;
      return w;
    }();
  };
  // The timer is counted down first and the aim follows at 0 or below: 6 becomes 5 with no calls
  // at all, while 1, 0 and -4 all aim. Within the limit the yaw becomes the bearing itself, 150,
  // and not 100 + 20. Past it the limit is added with the turn's sign: 100 + 30 = 130, or 100 - 30
  // = 70.
  const std::vector<Case> cases = {
      {"hanging", Npc{}, World{}, {}, with([](Npc& n) { n.timer = 5; })},
      {"a small turn", with([](Npc& n) { n.timer = 1; }), at(20.0f), then("wrap 150"), aimed(150.0f)},
      {"a turn at the limit", with([](Npc& n) { n.timer = 1; }), at(-30.0f), then("wrap 150"), aimed(150.0f)},
      {"a turn past the limit", with([](Npc& n) { n.timer = 0; }), at(45.0f), then("wrap 130"), aimed(130.0f)},
      {"a turn past the limit back", with([](Npc& n) { n.timer = -4; }), at(-180.0f), then("wrap 70"), aimed(70.0f)},
  };
  run<&sentinel_ai_pursue_start>(kSentinelAiPursueStartCopies, cases);
}

// The flight at the player: the capture within 2.5 speeds after the move, a new aim when
// the pursue time runs out, the release when the player is lost.
TEST_F(SentinelStates, PursueStepFliesAtThePlayer) {
  const Npc flying = with([](Npc& n) { n.state = 13, n.timer = 5; });
  // The move uses the sentinel's own speed and yaw, 4 and 100, and the distance starts from x 14,
  // the position after the move.
  const std::vector<std::string> flight = {"sees 140 35 1", "move 4 100", "distance (14 -6) (16 -9)"};
  const auto at = [](float d) {
    World w;
    w.distance = d;
    return w;
  };
  // At speed 4 the reach is 2.5 * 4 = 10, and it is inclusive: a distance of 10 captures and
  // clears the timer, 10.5 flies on with the timer going from 5 to 4. A timer of 1 runs out, so
  // the state returns to 12 and 0x00200000 is set in the flags.
  const std::vector<Case> cases = {
      {"lost", flying, answers([](World& w) { w.sees = false; }), {"sees 140 35 1"}, with([](Npc& n) {
         // Sight is tested before the move, so a lost player leaves x at 10 and the timer at 5.
         n.state = 16, n.timer = 5;
       })},
      {"within reach", flying, at(10.0f), flight, with([](Npc& n) { n.x = 14.0f, n.state = 14, n.timer = 0; })},
      {"flying on", flying, at(10.5f), flight, with([](Npc& n) { n.x = 14.0f, n.state = 13, n.timer = 4; })},
      {"time to aim again", with([](Npc& n) { n.state = 13, n.timer = 1, n.flags = 0x00040001; }), at(11.0f), flight,
       with([](Npc& n) { n.x = 14.0f, n.state = 12, n.timer = 0, n.flags = 0x00240001; })},
  };
  run<&sentinel_ai_pursue_step>(kSentinelAiPursueStepCopies, cases);
}

// The descent over the player with the room's rotation wrap and sink step (360 and 3.5 at
// each copy's own addresses), down to 24 above the floor under the player.
TEST_F(SentinelStates, DescendStepSinksOntoThePlayer) {
  const Npc over = with([](Npc& n) { n.state = 15, n.timer = 9, n.rotation = 100.0f; });
  // The position is the sentinel's before this frame moves it over the player, and the sound is
  // placed even in the frame that finds the player lost.
  const std::string sound = "sound at 2147483665 2 (10 50 -6)";
  // The probe starts from the player's position, not the sentinel's, and its reach is 1000.
  const std::string probe = "floor from 16 20 -9 length 1000";
  const auto seen = [](float sine, float floor) {
    World w;
    w.sine = sine, w.floor = true, w.floor_y = floor;
    return w;
  };
  // Over the player: x 16, z -9 + 2.
  const auto kept = [](float y, float rotation) {
    Npc n;
    n.x = 16.0f, n.z = -7.0f, n.y = y, n.rotation = rotation, n.state = 15, n.timer = 9;
    return n;
  };
  // A descent that is over leaves the rotation at 0, the record's default, although it started at
  // 100, and the height unchanged at 50. The state and the timer differ with the partner's action.
  const auto reached = [](float y, int32_t state, int16_t timer) {
    Npc n;
    n.x = 16.0f, n.z = -7.0f, n.y = y, n.flags = 0x00040001, n.state = state, n.timer = timer;
    return n;
  };
  // Each frame turns by 25. 350 + 25 = 375 passes the wrap and becomes 15, while -275 is left
  // alone; its remainder by 180 is -95, with the sign kept. The colour follows the sine: 255 -
  // 0.25 * 56 = 241, 255 - 56 = 199. With the floor at 26, the height of 50 is exactly 24 above it
  // and counts as reached. The locks are taken only when partner action 9 is not in progress; with
  // it the state goes to 16 and the timer keeps its 9.
  const std::vector<Case> cases = {
      {"lost", over, answers([](World& w) { w.sees = false; }), {sound, "sees 140 35 1"}, with([](Npc& n) {
         // Losing the player clears 0x0100 in the enemy's flags and resets the rotation from 100
         // to 0, but leaves the sentinel where it was, without any image effect.
         n.state = 16, n.timer = 9, n.enemy_flags = 0x1011, n.flags = 0x00040001;
       })},
      // 125 mod 180 = 125; 255 - 0.5 * 56 = 227; 50 - 0 is 50 > 24 above the floor: down 3.5.
      {"sinking",
       over,
       seen(0.5f, 0.0f),
       {sound, "sees 140 35 1", "int sine 125", "imgfx 6 227 227 227 255 0", probe},
       kept(46.5f, 125.0f)},
      {"a turn past the wrap",
       with([](Npc& n) { n.state = 15, n.timer = 9, n.rotation = 350.0f; }),
       seen(0.25f, 0.0f),
       {sound, "sees 140 35 1", "int sine 15", "imgfx 6 241 241 241 255 0", probe},
       kept(46.5f, 15.0f)},
      {"a negative turn",
       with([](Npc& n) { n.state = 15, n.timer = 9, n.rotation = -300.0f; }),
       seen(1.0f, 0.0f),
       {sound, "sees 140 35 1", "int sine -95", "imgfx 6 199 199 199 255 0", probe},
       kept(46.5f, -275.0f)},
      {"no floor under the player",
       over,
       [] {
         World w;
         return w;
       }(),
       {sound, "sees 140 35 1", "int sine 125", "imgfx 6 255 255 255 255 0", probe},
       kept(46.5f, 125.0f)},
      {"24 above the floor",
       over,
       seen(0.0f, 26.0f),
       {sound, "sees 140 35 1", "int sine 125", "imgfx 6 255 255 255 255 0", probe, "input lock", "partner lock"},
       reached(50.0f, 20, 0)},
      {"24 above, the partner escaping",
       over,
       seen(0.0f, 26.0f),
       {sound, "sees 140 35 1", "int sine 125", "imgfx 6 255 255 255 255 0", probe},
       reached(50.0f, 16, 9),
       9},
  };
  run<&sentinel_ai_descend_step>(kSentinelAiDescendStepCopies, cases, kSentinelAiDescendStepSize,
                                 [&](const guest::CopyRow<SentinelDescendCopy>& row) {
                                   // All copies' doubles are spoiled first and this copy's written
                                   // last; the other way round its own would be overwritten. A
                                   // copy that read another's sink step would rise to 550 instead
                                   // of sinking to 46.5.
                                   for (const auto& other : kSentinelAiDescendStepCopies) {
                                     guest::store<double>(rdram, other.values.rotation_wrap, 1.0e9);
                                     guest::store<double>(rdram, other.values.sink_step, -500.0);
                                   }
                                   guest::store<double>(rdram, row.values.rotation_wrap, 360.0);
                                   guest::store<double>(rdram, row.values.sink_step, 3.5);
                                 });
}

// Three frames of the hold, then the script's turn or the partner's escape.
TEST_F(SentinelStates, HoldStepHandsOverOrLetsGo) {
  const auto holding = [](int16_t timer) {
    Npc n;
    n.state = 20, n.timer = timer;
    return n;
  };
  // The timer counts up, and nothing is decided before it reaches 3: with the partner's action at
  // 9 the first two frames still only count. The hand-over clears the timer and makes no unlock
  // call, so the locks taken by the descent stay in force; the escape undoes both, input first,
  // and leaves the timer at 3.
  const std::vector<Case> cases = {
      {"the first frame", holding(0), World{}, {}, holding(1), 9},
      {"the second frame", holding(1), World{}, {}, holding(2), 9},
      {"handed over", holding(2), World{}, {}, with([](Npc& n) { n.state = 100, n.timer = 0; })},
      {"the partner escaping",
       holding(2),
       World{},
       {"input unlock", "partner unlock"},
       with([](Npc& n) { n.state = 16, n.timer = 3; }),
       9},
  };
  run<&sentinel_ai_hold_player_step>(kSentinelAiHoldPlayerStepCopies, cases, kSentinelAiHoldPlayerStepSize);
}

// The release: the claim, the image effects and, only while it plays, the capture sound.
TEST_F(SentinelStates, ReleaseStartUndoesTheCapture) {
  const auto released = [](int32_t flags) {
    Npc n;
    n.enemy_flags = flags, n.timer = 20, n.animation = 0x00C00009, n.state = 17;
    return n;
  };
  // 0x1000 in the enemy's flags decides whether the sound is halted, and both 0x1000 and 0x0100
  // are cleared: 0x1111 and 0x0111 each end as 0x0011. The image effects are cleared in either
  // case.
  const std::vector<Case> cases = {
      {"with the sound",
       with([](Npc& n) { n.state = 16, n.enemy_flags = 0x1111; }),
       World{},
       {"imgfx 0 0 0 0 0 0", "halt 2147483665"},
       released(0x0011)},
      {"without it",
       with([](Npc& n) { n.state = 16, n.enemy_flags = 0x0111; }),
       World{},
       {"imgfx 0 0 0 0 0 0"},
       released(0x0011)},
  };
  run<&sentinel_ai_release_start>(kSentinelAiReleaseStartCopies, cases, kSentinelAiReleaseStartSize);
}

// The climb of 2.5 a frame to 20 over the floor, then the turn home, the emote and the wait.
TEST_F(SentinelStates, RiseStepClimbsToItsHoverHeight) {
  // The angle of 222 is what the turn home should leave in the yaw.
  const auto floor_at = [](float y) {
    World w;
    w.floor = true, w.floor_y = y, w.angle = 222.0f;
    return w;
  };
  const Npc rising = with([](Npc& n) { n.state = 17, n.timer = 20; });
  // The wait of 10 frames set here is what the return delay, state 18, counts down.
  const auto home = [](float y) {
    Npc n;
    n.y = y, n.yaw = 222.0f, n.timer = 10, n.state = 18;
    return n;
  };
  const std::string turn_home = "angle (10 -6) (-30 70)";
  const std::string shown = "emote 2 height 28 frames 10 (1 2 -20)";
  // The climb comes before the probe, so the probe starts 2.5 higher than the record. The goal is
  // 40 + 20 = 60: 57.5 rises to exactly 60 and is done, while 70 rises to 72.5 and is set back
  // down to 60. Without a floor there is no goal to compare with, so the sentinel keeps climbing
  // in state 17.
  const std::vector<Case> cases = {
      {"climbing", rising, floor_at(40.0f), {"floor from 10 52.5 -6 length 1000"}, with([](Npc& n) {
         n.state = 17, n.timer = 20, n.y = 52.5f;
       })},
      {"at the height",
       with([](Npc& n) { n.state = 17, n.y = 57.5f; }),
       floor_at(40.0f),
       {"floor from 10 60 -6 length 1000", turn_home, shown},
       home(60.0f)},
      {"above the height",
       with([](Npc& n) { n.state = 17, n.y = 70.0f; }),
       floor_at(40.0f),
       {"floor from 10 72.5 -6 length 1000", turn_home, shown},
       home(60.0f)},
      {"no floor in reach",
       rising,
       [] {
         World w;
         return w;
       }(),
       {"floor from 10 52.5 -6 length 1000"},
       with([](Npc& n) { n.state = 17, n.timer = 20, n.y = 52.5f; })},
  };
  run<&sentinel_ai_rise_step>(kSentinelAiRiseStepCopies, cases, kSentinelAiRiseStepSize);
}

// The delay makes no service calls. It counts the timer down and then tests for 0 or below, so a
// timer of 1 ends in this frame, and one already at 0 goes to -1 and still moves on to state 30.
TEST_F(SentinelStates, ReturnDelayCountsDownToTheReturn) {
  const auto waiting = [](int16_t timer, int32_t state) {
    Npc n;
    n.state = state, n.timer = timer;
    return n;
  };
  const std::vector<Case> cases = {
      {"waiting", waiting(10, 18), World{}, {}, waiting(9, 18)},
      {"the last frame", waiting(1, 18), World{}, {}, waiting(0, 30)},
      {"run out", waiting(0, 18), World{}, {}, waiting(-1, 30)},
  };
  run<&sentinel_ai_return_delay_step>(kSentinelAiReturnDelayStepCopies, cases, kSentinelAiReturnDelayStepSize);
}

// The flight home set up: twice the roam speed, the bob from 0, 30 frames' grace.
TEST_F(SentinelStates, ReturnStartSetsTheFlightHomeUp) {
  const std::vector<Case> cases = {
      {"set up", with([](Npc& n) { n.state = 30, n.y = 50.127f; }), World{}, {}, with([](Npc& n) {
         // The height is stored in hundredths and truncated: 50.127 gives 5012, where rounding
         // would give 5013. The product is formed in double from the float, as the expectation
         // spells out. The flags lose 0x00200000 and the enemy's flags 0x0100.
         n.state = 31, n.y = 50.127f, n.speed = 3.0f, n.flags = 0x00040001, n.enemy_flags = 0x1011, n.phase = 0,
         n.counter = 30, n.stored = static_cast<int32_t>(static_cast<double>(50.127f) * 100.0);
       })},
  };
  run<&sentinel_ai_return_start>(kSentinelAiReturnStartCopies, cases);
}

// A frame of the flight home: the bob over the floor, the look at half the roam circle
// after the grace, the flight to the centre and the pause on arrival.
TEST_F(SentinelStates, ReturnStepBobsLooksAndFliesHome) {
  // The bob at phase 90 with the stand-in's sine 1: over a floor at 40, (20 + 40) + 3; with
  // none, 3 + (10 + 20). The phase goes on to 102.
  const auto world_of = [](bool floor, bool sees, std::deque<int32_t> draws, float d) {
    World w;
    w.floor = floor, w.floor_y = 40.0f, w.sees = sees, w.draws = draws, w.sine = 1.0f, w.angle = 200.0f, w.distance = d;
    return w;
  };
  const Npc home = with([](Npc& n) { n.state = 31, n.speed = 3.0f; });
  // Every frame of the flight home begins with these calls. The probe starts from the height
  // before the bob is applied, 50, and the phase moves on by 12.
  const std::vector<std::string> bob = {"sine 90", "floor from 10 50 -6 length 1000", "wrap 102"};
  const auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> all = bob;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The new yaw, 200, already steers this frame's move, and the arrival is judged from x 13, after
  // the step of 3.
  const std::vector<std::string> fly = {"angle (10 -6) (-30 70)", "move 3 200", "distance (13 -6) (-30 70)"};
  const auto flown = [](float y, int32_t counter) {
    Npc n;
    n.state = 31, n.speed = 3.0f, n.x = 13.0f, n.y = y, n.yaw = 200.0f, n.phase = 102, n.counter = counter;
    return n;
  };
  // The counter is the grace: at 5 it only falls to 4 and no look is made, even though the player
  // could be seen. At 0 or below a look is made and the counter restarts from the detect interval,
  // 4, so a failed look ends the frame at 3. A held sentinel bobs and counts but neither turns nor
  // moves.
  const std::vector<Case> cases = {
      {"in the grace, over a floor", home, world_of(true, true, {}, 50.0f), then(fly), flown(63.0f, 4)},
      {"in the grace, no floor", home, world_of(false, true, {}, 50.0f), then(fly), flown(33.0f, 4)},
      {"a look that fails", with([](Npc& n) { n.state = 31, n.speed = 3.0f, n.counter = 0; }),
       world_of(true, false, {}, 50.0f), then({"sees 45 12.5 0", fly[0], fly[1], fly[2]}), flown(63.0f, 3)},
      {"noticed", with([](Npc& n) { n.state = 31, n.speed = 3.0f, n.counter = -2; }), world_of(true, true, {}, 50.0f),
       then({"sees 45 12.5 0", "emote 0 height 28 frames 12 (1 2 -20)", "sound 756 2097152"}), with([](Npc& n) {
         // Noticing ends the frame before the flight, so x and yaw are unchanged; the counter
         // holds the full interval of 4, and the bobbed height, 63, is also kept as the reference.
         n.state = 12, n.speed = 3.0f, n.y = 63.0f, n.reference = 63.0f, n.phase = 102, n.counter = 4;
       })},
      {"held", with([](Npc& n) { n.state = 31, n.speed = 3.0f, n.hold = 2; }), world_of(true, true, {}, 50.0f), bob,
       with([](Npc& n) { n.state = 31, n.speed = 3.0f, n.y = 63.0f, n.phase = 102, n.counter = 4; })},
      {"arrived", home, world_of(true, true, {1000}, 6.0f), then({fly[0], fly[1], fly[2], "random 1000"}),
       with([](Npc& n) {
         // The counter of 3 comes from the draw of 1000, not from the grace, which would have left
         // 4. It is then the pause, state 2, that takes over.
         n.state = 2, n.speed = 3.0f, n.x = 13.0f, n.y = 63.0f, n.yaw = 200.0f, n.phase = 102, n.counter = 3;
       })},
  };
  run<&sentinel_ai_return_step>(kSentinelAiReturnStepCopies, cases);
}

}  // namespace
}  // namespace sentinel_states_test
}  // namespace game
