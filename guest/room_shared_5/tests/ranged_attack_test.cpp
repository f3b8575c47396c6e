// The ranged attacker's aim routine and attack states, every room's copy called through the
// lookup with its section resident. The services are recording stand-ins; each case
// compares the calls, in order, and the records left behind with what the game does,
// worked out by hand. The aim routine's two room constants are written at each
// copy's own addresses over decoys at every other room's, which would turn each outcome.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_5/ranged_attack.h"

namespace game {
namespace ranged_attack_test {
namespace {

using guest::addr_t;

// Made-up guest addresses for one attacker and its surroundings. SetUp zeroes everything from
// kScript to the end of the projectile NPCs, so a record added here has to stay inside that range
// and clear of its neighbours.
constexpr addr_t kScript = 0x80310000;
constexpr addr_t kArgs = 0x80310200;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310500;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;
constexpr addr_t kProjectileEnemies = 0x80311000;  // ids 5, 6, 7, 0x100 apart
constexpr addr_t kProjectileNpcs = 0x80311400;
// Also the value a launch is expected to leave in the projectile's thrower word, which is why the
// wind-up cases look for 4 there.
constexpr int32_t kThrowerId = 4;
constexpr int kProjectiles = 3;

// Builds one log entry. The parameters are doubles so that ints and floats alike print through %g,
// and snprintf ignores the ones a format doesn't use. Four values are the limit, so longer entries
// join two calls.
std::string text(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

// What the services answer, and the calls they saw.
struct World {
  // The defaults let a call through both sight tests, and the pick of -1 means no projectile. A
  // case changes only the answers it is about.
  bool ahead = true, sees = true;
  float bearing = 0.0f;
  int32_t pick = -1;  // the aim routine's answer where a stand-in serves it
  // One entry per service call, compared whole with the expected list, so a missing, extra or
  // reordered call fails the case. The angle wrap isn't logged.
  std::vector<std::string> log;
};
World world;

// Id 5 gives the base address, 6 the base plus 0x100, 7 the base plus 0x200. An id below 5 would
// wrap around as unsigned, so the lookups test is_projectile first.
addr_t projectile_enemy(int32_t id) { return kProjectileEnemies + 0x100u * static_cast<uint32_t>(id - 5); }
addr_t projectile_npc(int32_t id) { return kProjectileNpcs + 0x100u * static_cast<uint32_t>(id - 5); }
bool is_projectile(int32_t id) { return id >= 5 && id < 5 + kProjectiles; }

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  // Logged before the id is checked, so an unexpected id also shows up in the comparison of the
  // calls.
  world.log.push_back(text("npc %g", id));
  if (id != kThrowerId && !is_projectile(id)) {
    ADD_FAILURE() << "no NPC " << id;
    // The failure is already recorded. Returning a real record lets the routine run on to its end
    // instead of working on a made-up address.
    return NpcRecord(rdram, kNpc);
  }
  return NpcRecord(rdram, id == kThrowerId ? kNpc : projectile_npc(id));
}
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  world.log.push_back(text("enemy %g", id));
  if (!is_projectile(id)) {
    ADD_FAILURE() << "no projectile " << id;
    // Falls back to the first projectile's record, because the address formula holds only for ids
    // 5 to 7.
    return EnemyRecord(rdram, projectile_enemy(5));
  }
  return EnemyRecord(rdram, projectile_enemy(id));
}
// The aim routine's chase test. The three numbers go into the log, where the aim cases expect a
// chance of 0 and the radius 120 and look-ahead 30 from the settings record.
int32_t ahead(guest::Rdram, EnemyRecord enemy, int32_t chance, float radius, float look_ahead) {
  EXPECT_EQ(enemy.address(), kEnemy);
  world.log.push_back(text("ahead %g %g %g", chance, radius, look_ahead));
  return world.ahead ? 1 : 0;
}
// The throw decision's sight test. It logs the radius and look-ahead that the test passes as
// arguments, and the last flag, expected to be 1.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float look_ahead, uint8_t along) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.log.push_back(text("sees %g %g %g", radius, look_ahead, along));
  return world.sees ? 1 : 0;
}
float wrap(guest::Rdram, float angle) {
  // fmod keeps the sign of its input, so -5 stays -5 and needs the added 360 to become 355.
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// The turn from a to b, in [-180, 180).
float difference(guest::Rdram, float a, float b) {
  // The arguments are logged in order because the sign depends on it: from 270 to 265 is -5, from
  // 265 to 270 is 5.
  world.log.push_back(text("diff %g %g", a, b));
  float d = b - a;
  // A difference of exactly 180 becomes -180, so a half turn has one result whichever way it is
  // taken.
  while (d >= 180.0f)
    d -= 360.0f;
  while (d < -180.0f)
    d += 360.0f;
  return d;
}
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  // The points are only logged and the answer comes from the case. A bearing can therefore be
  // chosen freely, while wrong or swapped positions still show in the log.
  world.log.push_back(text("angle (%g %g)", x1, z1) + text(" (%g %g)", x2, z2));
  return world.bearing;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float a, float b, float c, int32_t frames,
           addr_t out) {
  // The NPC and the output address are checked here because they aren't in the log. The unnamed
  // int32_t argument isn't checked at all.
  EXPECT_EQ(npc, kNpc);
  EXPECT_NE(out, 0u);
  world.log.push_back(text("emote %g height %g frames %g", kind, height, frames) + text(" (%g %g %g)", a, b, c));
}
int32_t pick(guest::Rdram, ScriptInstance script) {
  EXPECT_EQ(script.address(), kScript);
  world.log.push_back("pick");
  return world.pick;
}

// The give-up's effect call as the log shows it. The height 26 equals the collision height SetUp
// gives the thrower, so the two numbers have to change together.
const std::string kEmote = "emote 2 height 26 frames 15 (1 2 -20)";

// The thrower and its projectiles before and after a call.
struct Thrower {
  // The defaults differ from what the routines write: timer 10 against 17, 20 or 42, state 12
  // against 30 or 33, and an animation outside the 0x00C3 table. A field a routine fails to write,
  // or writes by mistake, therefore shows.
  int16_t timer = 10, turning = 0;
  float yaw = 40.0f;
  int32_t state = 12;
  uint32_t animation = 0x00AA0005;
  std::vector<int32_t> launch = {0, 0, 0};   // the projectiles' launch words
  std::vector<int32_t> thrower = {0, 0, 0};  // their thrower words
};

class RangedAttack : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Covers all the records up to 0x80311700, so fields that no case sets start at zero.
    for (addr_t a = kScript; a < kProjectileNpcs + 0x100 * kProjectiles; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    // The script's argument pointer leads to a word that holds the settings' address, so the
    // settings are two steps away from the script.
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    enemy.npc_id() = kThrowerId;
    enemy.animations() = kAnimations;
    // Each entry carries its own index, so an expected animation tells which one was chosen:
    // 0x00C30008 is entry 8, the wind-up, 0x00C30009 entry 9, the launch, and 0x00C30000 entry 0.
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00C30000 + i;
    // 0x2A is 42, the timer expected after a wind-up starts. The 7 in the high half would appear
    // in the timer if the wrong half were read.
    enemy.vars(kRangedWindupWord) = 0x0007002A;    // 42 frames in the low half
    // 0x11 is 17, the timer expected on entering the recovery, with 3 as the marker in the high
    // half.
    enemy.vars(kRangedRecoveryWord) = 0x00030011;  // 17
    enemy.vars(kRangedProjectileCountWord) = kProjectiles;
    for (int32_t id = 5; id < 5 + kProjectiles; ++id) {
      EnemyRecord(rdram, projectile_enemy(id)).npc_id() = static_cast<int16_t>(id);
      // Each projectile has its own x, 105, 106 or 107, so the logged bearing call shows which one
      // the thrower turned to.
      NpcRecord(rdram, projectile_npc(id)).pos().x() = 100.0f + static_cast<float>(id);
      NpcRecord(rdram, projectile_npc(id)).pos().z() = -50.0f;
    }
    npc.pos().x() = 12.0f, npc.pos().y() = 0.0f, npc.pos().z() = -8.0f;
    npc.collision_height() = 26;
    settings.chase_radius() = 120.0f, settings.chase_look_ahead() = 30.0f;
    data::active_camera_index(rdram) = 2;
    // The aim cases rest on this yaw. A thrower yaw of 40 is 30 across the camera, and a yaw of 5
    // is -5, which wraps to 355.
    cameras(rdram, 2).yaw() = 10.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_y() = 0.0f;
    player_record(rdram).pos_z() = -4.0f;
    // Zero is neither 7 nor 9, the two abilities that stop a throw in the aim cases.
    partner_action(rdram).partner_ability_id() = 0;
  }
  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::enemy_ai_player_ahead.address, &guest::entry<&ahead>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
  }
  // Writes the fields a routine may change, and runs before every case so that nothing carries
  // over from the case or copy before.
  void place(const Thrower& t) {
    npc.state_timer() = t.timer, npc.turn_angle() = t.turning, npc.yaw() = t.yaw, npc.animation() = t.animation;
    ai_state(script) = t.state;
    for (int i = 0; i < kProjectiles; ++i) {
      EnemyRecord(rdram, projectile_enemy(5 + i)).vars(kProjectileLaunchWord) = t.launch[i];
      EnemyRecord(rdram, projectile_enemy(5 + i)).vars(kProjectileThrowerWord) = t.thrower[i];
    }
  }
  // Compares everything place writes except the turn angle, which only serves as an input.
  // Checking all three projectiles also catches a write to one that wasn't picked.
  void expect(const Thrower& t, const std::string& where) {
    EXPECT_EQ(npc.state_timer(), t.timer) << where;
    EXPECT_EQ(npc.yaw(), t.yaw) << where;
    EXPECT_EQ(npc.animation(), t.animation) << where;
    EXPECT_EQ(ai_state(script), t.state) << where;
    for (int i = 0; i < kProjectiles; ++i) {
      EXPECT_EQ(EnemyRecord(rdram, projectile_enemy(5 + i)).vars(kProjectileLaunchWord), t.launch[i]) << where;
      EXPECT_EQ(EnemyRecord(rdram, projectile_enemy(5 + i)).vars(kProjectileThrowerWord), t.thrower[i]) << where;
    }
  }
  // `call` on every copy of a family, in a child, each copy's section resident; `per_copy`
  // sets the copy's own data up after its section came in.
  template <auto Body, class Values, size_t N>
  void for_every_copy(const guest::CopyRow<Values> (&rows)[N], uint32_t size,
                      const std::type_identity_t<std::function<void(const guest::CopyRow<Values>&)>>& call) {
    // Only Body is given by the caller; Values and N are deduced from the rows. The
    // type_identity_t keeps `call` out of that deduction, without which a lambda could not be
    // passed for the std::function.
    EXPECT_CHILD_OK([&] {
      stand_in();
      // Fails if a row is added to or dropped from a table, so a room can't silently go untested.
      // A family with another number of copies needs this changed.
      ASSERT_EQ(N, 10u);
      const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
      for (const auto& row : rows) {
        // Stops the child at the first copy whose entry check fails, before that copy is called.
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections, size));
        call(row);
      }
    });
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// One aim case: the two room constants, the state of the scene, and the expected answer, which is
// a projectile's id or -1.
struct Aim {
  const char* name;
  bool ahead;
  double facing_split, aim_cone;
  float npc_yaw, bearing, player_y;
  int8_t ability;
  int32_t count;
  std::vector<int32_t> launch;
  int32_t result;
  std::vector<std::string> after_ahead;  // the calls after the chase test's
};

// The aim routine: the chase test, the aim side by the thrower's yaw across the camera's
// (10 here), the cone, the height band and the partner's ability, then the first idle
// projectile.
TEST_F(RangedAttack, AimRoutinePicksTheFirstIdleProjectileInTheLineOfFire) {
  // The thrower's x and z from SetUp, then the player's.
  const std::string to_player = "angle (12 -8) (20 -4)";
  // The yaw 40 is 30 across the camera: below a split of 45 the aim is 90, else 270.
  const auto aimed = [&](float yaw, double aim, float b, std::vector<std::string> more) {
    // The three calls that follow a passed chase test: camera to thrower yaw, thrower to player,
    // aim to bearing. The cone, height and ability tests make no logged call, so a refusal by any
    // of them leaves just these three entries.
    std::vector<std::string> calls = {text("diff 10 %g", yaw), to_player, text("diff %g %g", aim, b)};
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
  };
  // Each projectile costs two lookups, enemy then NPC, and the search stops at the first idle one.
  // The length of the list therefore shows how far it went.
  const std::vector<std::string> first = {"enemy 5", "npc 5"};
  const std::vector<std::string> second = {"enemy 5", "npc 5", "enemy 6", "npc 6"};
  const std::vector<std::string> all = {"enemy 5", "npc 5", "enemy 6", "npc 6", "enemy 7", "npc 7"};
  // The limits, in numbers: 30 across the camera with a split of 30 isn't below it, so the aim is
  // 270. A bearing of 100 is 10 off an aim of 90 and still inside a cone of 10, while 100.5 is
  // outside. With a collision height of 26 the height band ends at 52, itself excluded, so -51.5
  // passes.
  const std::vector<Aim> cases = {
      {"player not ahead", false, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 3, {0, 0, 0}, -1, {}},
      {"aim 90, first idle", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 3, {0, 0, 0}, 5, aimed(40, 90, 90, first)},
      {"the first in flight", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 3, {2, 0, 0}, 6, aimed(40, 90, 90, second)},
      {"all in flight", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 3, {1, 3, 2}, -1, aimed(40, 90, 90, all)},
      {"the count stops the search",
       true,
       45.0,
       10.0,
       40.0f,
       90.0f,
       0.0f,
       0,
       2,
       {1, 3, 0},
       -1,
       aimed(40, 90, 90, second)},
      {"no projectiles", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 0, {0, 0, 0}, -1, aimed(40, 90, 90, {})},
      {"a negative count", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 0, -2, {0, 0, 0}, -1, aimed(40, 90, 90, {})},
      {"at the cone's edge", true, 45.0, 10.0, 40.0f, 100.0f, 0.0f, 0, 3, {0, 0, 0}, 5, aimed(40, 90, 100, first)},
      {"past the cone", true, 45.0, 10.0, 40.0f, 100.5f, 0.0f, 0, 3, {0, 0, 0}, -1, aimed(40, 90, 100.5f, {})},
      {"at the split: aim 270", true, 30.0, 10.0, 40.0f, 90.0f, 0.0f, 0, 3, {0, 0, 0}, -1, aimed(40, 270, 90, {})},
      {"aim 270 on target", true, 30.0, 10.0, 40.0f, 265.0f, 0.0f, 0, 3, {0, 0, 0}, 5, aimed(40, 270, 265, first)},
      {"yaw past the camera wraps", true, 45.0, 10.0, 5.0f, 90.0f, 0.0f, 0, 3, {0, 0, 0}, -1, aimed(5, 270, 90, {})},
      {"twice the height above", true, 45.0, 10.0, 40.0f, 90.0f, 52.0f, 0, 3, {0, 0, 0}, -1, aimed(40, 90, 90, {})},
      {"just inside the height band",
       true,
       45.0,
       10.0,
       40.0f,
       90.0f,
       -51.5f,
       0,
       3,
       {0, 0, 0},
       5,
       aimed(40, 90, 90, first)},
      {"ability 7", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 7, 3, {0, 0, 0}, -1, aimed(40, 90, 90, {})},
      {"ability 9", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 9, 3, {0, 0, 0}, -1, aimed(40, 90, 90, {})},
      {"ability 8", true, 45.0, 10.0, 40.0f, 90.0f, 0.0f, 8, 3, {0, 0, 0}, 5, aimed(40, 90, 90, first)},
  };
  for_every_copy<&ranged_ai_pick_projectile>(
      kRangedAiPickProjectileCopies, kRangedAiPickProjectileSize, [&](const guest::CopyRow<RangedPickCopy>& row) {
        for (const Aim& c : cases) {
          const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
          // Decoys everywhere else: aim 270 and no cone.
          for (const auto& other : kRangedAiPickProjectileCopies) {
            // With -1 here, 30 across the camera is never below the split, and no size of angle
            // fits the cone. A copy that read another room's constants would answer -1 where an id
            // is expected.
            guest::store<double>(rdram, other.values.facing_split, -1.0);
            guest::store<double>(rdram, other.values.aim_cone, -1.0);
          }
          // Has to come after the loop, which writes the decoys over this copy's own constants
          // too.
          guest::store<double>(rdram, row.values.facing_split, c.facing_split);
          guest::store<double>(rdram, row.values.aim_cone, c.aim_cone);
          place(Thrower{.yaw = c.npc_yaw, .launch = c.launch});
          enemy.vars(kRangedProjectileCountWord) = c.count;
          player_record(rdram).pos_y() = c.player_y;
          partner_action(rdram).partner_ability_id() = static_cast<uint8_t>(c.ability);
          // Also empties the log, which would otherwise still hold the previous case's calls.
          world = World{};
          world.ahead = c.ahead, world.bearing = c.bearing;
          EXPECT_EQ(guest::call_copy<&ranged_ai_pick_projectile>(rdram, row.address, script), c.result) << where;
          // Every case starts with these two calls. If the chase test misses, nothing may follow
          // them.
          std::vector<std::string> calls = {"npc 4", "ahead 0 120 30"};
          calls.insert(calls.end(), c.after_ahead.begin(), c.after_ahead.end());
          EXPECT_EQ(world.log, calls) << where;
          // The same values as were placed: picking a projectile only answers with its id and must
          // not launch or reserve it.
          expect(Thrower{.yaw = c.npc_yaw, .launch = c.launch}, where);
        }
      });
}

struct Step {
  const char* name;
  Thrower before;
  World world;
  std::vector<std::string> calls;
  Thrower after;
};

// Sets the two answers the attack states depend on; the others keep their defaults.
World answers(bool sees, int32_t pick) {
  World w;
  w.sees = sees, w.pick = pick;
  return w;
}

// The throw decision of state 12: the give-up when the chase test misses the player, the
// wind-up when a projectile is free and the sprite still, else nothing (the root chases).
TEST_F(RangedAttack, ThrowDecisionWindsUpGivesUpOrLeavesTheChase) {
  const Thrower before;
  Thrower gave_up, wound_up;
  // This give-up lasts 20 frames, not the 17 of the recovery word, which the give-up at the end of
  // a wind-up uses. Both lead to state 33.
  gave_up.timer = 20, gave_up.animation = 0x00C30000, gave_up.state = 33;
  // The launch words stay zero: starting a wind-up doesn't claim the projectile, which is picked
  // again when the countdown ends.
  wound_up.timer = 42, wound_up.animation = 0x00C30008, wound_up.state = 30;
  Thrower turning = before, busy = before;
  // Any nonzero turn angle stands for a sprite still turning, and holds the wind-up back even with
  // a projectile free.
  turning.turning = 5;
  busy.launch = {0, 4, 0};
  const std::vector<std::string> seen = {"npc 4", "sees 120 30 1", "pick"};
  const auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> calls = seen;
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
  };
  const std::vector<Step> cases = {
      {"not seen", before, answers(false, 6), {"npc 4", "sees 120 30 1", kEmote}, gave_up},
      {"no projectile", before, answers(true, -1), seen, before},
      {"a projectile free", before, answers(true, 6), then({"enemy 6"}), wound_up},
      {"the one picked in flight", busy, answers(true, 6), then({"enemy 6"}), busy},
      {"the sprite turning", turning, answers(true, 6), then({"enemy 6"}), turning},
  };
  for_every_copy<&ranged_ai_windup_start>(
      kRangedAiWindupStartCopies, kRangedAiWindupStartSize, [&](const guest::CopyRow<RangedWindupCopy>& row) {
        // Installed at the address this row names for its own aim routine. A copy that called
        // another address would leave \"pick\" out of the log.
        recomp::overlays::replace_function(row.values.pick_projectile, &guest::entry<&pick>);
        for (const Step& c : cases) {
          const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
          place(c.before);
          world = c.world;
          guest::call_copy<&ranged_ai_windup_start>(rdram, row.address, script, 120.0f, 30.0f,
                                                    AiTerritoryView(rdram, kView));
          EXPECT_EQ(world.log, c.calls) << where;
          expect(c.after, where);
        }
      });
}

// The wind-up's countdown, at whose end the projectile picked then is launched, or the
// give-up shown; the recovery follows either way.
TEST_F(RangedAttack, WindupEndsInALaunchOrAGiveUpAndTheRecovery) {
  // A thrower in its wind-up, state 30, with the given frames left.
  const auto at = [](int16_t timer) {
    Thrower t;
    t.timer = timer, t.state = 30;
    return t;
  };
  // Every end of the wind-up has the timer 17 and state 33; only the animation and the
  // projectiles' words differ.
  const auto recovering = [](uint32_t animation, std::vector<int32_t> launch, std::vector<int32_t> thrower) {
    Thrower t;
    t.timer = 17, t.state = 33, t.animation = animation, t.launch = launch, t.thrower = thrower;
    return t;
  };
  Thrower busy_first = at(1);
  // The 3 must still be there afterwards: a launch writes only to the projectile that was picked.
  busy_first.launch = {3, 0, 0};
  // The timer is lowered first and tested after: 5 becomes 4 and goes on, 1 becomes 0 and ends, 0
  // becomes -1 and ends too. -32768 wraps to 32767, which is above zero, so the count goes on. A
  // launch sets the picked projectile's launch word to 1 and its thrower word to 4.
  const std::vector<Step> cases = {
      {"counting", at(5), answers(true, 6), {"npc 4"}, at(4)},
      {"the 16-bit count wraps", at(-32768), answers(true, 6), {"npc 4"}, at(32767)},
      {"launch", at(1), answers(true, 6), {"npc 4", "pick", "enemy 6"}, recovering(0x00C30009, {0, 1, 0}, {0, 4, 0})},
      {"launch past zero",
       at(0),
       answers(true, 5),
       {"npc 4", "pick", "enemy 5"},
       recovering(0x00C30009, {1, 0, 0}, {4, 0, 0})},
      {"a second while the first flies",
       busy_first,
       answers(true, 6),
       {"npc 4", "pick", "enemy 6"},
       recovering(0x00C30009, {3, 1, 0}, {0, 4, 0})},
      {"give up", at(1), answers(true, -1), {"npc 4", "pick", kEmote}, recovering(0x00C30000, {0, 0, 0}, {0, 0, 0})},
  };
  for_every_copy<&ranged_ai_windup_step>(
      kRangedAiWindupStepCopies, kRangedAiWindupStepSize, [&](const guest::CopyRow<RangedWindupCopy>& row) {
        recomp::overlays::replace_function(row.values.pick_projectile, &guest::entry<&pick>);
        for (const Step& c : cases) {
          const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
          place(c.before);
          world = c.world;
          guest::call_copy<&ranged_ai_windup_step>(rdram, row.address, script);
          EXPECT_EQ(world.log, c.calls) << where;
          expect(c.after, where);
        }
      });
}

// State 31 starts the recovery at once; state 32 turns to the first projectile each frame
// and starts the recovery once that one is idle, whichever was thrown.
TEST_F(RangedAttack, RecoveryStartAndTheWatchOfTheFirstProjectile) {
  Thrower recovering;
  // The animation keeps its default, so starting the recovery from state 31 must leave it alone,
  // unlike the end of the watch, which sets entry 0.
  recovering.timer = 17, recovering.state = 33;
  Thrower in_flight, second_flying;
  in_flight.state = 32, in_flight.launch = {2, 0, 0};
  // The second projectile is the one thrown here, yet the watch ends, because only the first one's
  // launch word counts.
  second_flying.state = 32, second_flying.launch = {0, 2, 0};
  Thrower turned = in_flight, turned_idle = recovering;
  turned.yaw = 222.0f;
  // The yaw is 222 here as well: the turn is made even in the frame that ends the watch.
  turned_idle.yaw = 222.0f, turned_idle.animation = 0x00C30000, turned_idle.launch = {0, 2, 0};
  World toward;
  toward.bearing = 222.0f;
  // (105 -50) is where SetUp puts projectile 5. Projectile 6 would show as 106.
  const std::vector<std::string> watch = {"npc 4", "enemy 5", "npc 5", "angle (12 -8) (105 -50)"};
  for_every_copy<&ranged_ai_recover_start>(kRangedAiRecoverStartCopies, kRangedAiRecoverStartSize,
                                           [&](const guest::CopyRow<guest::NoCopyValues>& row) {
                                             place(Thrower{});
                                             world = World{};
                                             guest::call_copy<&ranged_ai_recover_start>(rdram, row.address, script);
                                             EXPECT_EQ(world.log, std::vector<std::string>{"npc 4"}) << row.section;
                                             expect(recovering, "section " + std::to_string(row.section));
                                           });
  const std::vector<Step> cases = {
      {"the first in flight", in_flight, toward, watch, turned},
      {"the first idle, the second flying", second_flying, toward, watch, turned_idle},
  };
  for_every_copy<&ranged_ai_watch_projectile>(
      kRangedAiWatchProjectileCopies, kRangedAiWatchProjectileSize,
      [&](const guest::CopyRow<guest::NoCopyValues>& row) {
        for (const Step& c : cases) {
          const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
          place(c.before);
          world = c.world;
          guest::call_copy<&ranged_ai_watch_projectile>(rdram, row.address, script);
          EXPECT_EQ(world.log, c.calls) << where;
          expect(c.after, where);
        }
      });
}

}  // namespace
}  // namespace ranged_attack_test
}  // namespace game
