// The guard, called directly on a laid-out NPC (no room's copy has a known address): the root's
// (re)initialisation and its dispatch to the room's handler copies (recorded by stand-ins
// at the addresses its record names), and each handler against its frames: the watch,
// the alarm hop's start, the chase, the give-up wait and the walk back to the post.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/player_record.h"
#include "game_states_testing/behaviour_root.h"
#include "room_npc_4/guard.h"

namespace game {
namespace guard_test {
namespace {

using guest::addr_t;
using testing::check_handler_arguments;
using testing::handler_calls;
using testing::HandlerCalls;
using testing::RootFrame;

constexpr addr_t kNpc = 0x80300800, kAnimations = 0x80300500, kNpcData = 0x80301000, kPlayer = 0x80301200;
constexpr addr_t kDoubles = 0x80301400;        // the room's divisor, factor and divisor
constexpr addr_t kHandlerCopies = 0x80450000;  // the room's handler copies, stood in for

// The order ties together the handler copy addresses, the fields of kRoot and the indices expected
// by the tests. kHandlers comes last and is the count.
enum : int {
  kWatchStart,
  kWatchStep,
  kHopStart,
  kHopStep,
  kPursueStart,
  kPursueStep,
  kGiveUp,
  kReturnStart,
  kReturnStep,
  kWaitResume,
  kHandlers
};

// Tells the shared root fixture where the scene's records lie, how many callees to record and how
// to check what each receives.
struct Family {
  using Copy = GuardRootCopy;
  static constexpr RootFrame kFrame{0x80300000, 0x80300C00, 0x80300600, 65.0f, 0x80300400, 0x80300D00};
  static constexpr int kCallees = kHandlers;
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    // The resume wait is flagged apart from the others because it is called with a shorter
    // argument list.
    check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
};

constexpr addr_t handler_copy(int i) { return kHandlerCopies + 0x100 * static_cast<addr_t>(i); }
constexpr GuardRootCopy kRoot{handler_copy(kWatchStart), handler_copy(kWatchStep),   handler_copy(kHopStart),
                              handler_copy(kHopStep),    handler_copy(kPursueStart), handler_copy(kPursueStep),
                              handler_copy(kGiveUp),     handler_copy(kReturnStart), handler_copy(kReturnStep)};

struct World {
  int32_t seen = 0;
  std::vector<uint8_t> looks;  // the facing selector of each detection test
  std::vector<int32_t> emotes, sounds;
  std::vector<float> moves;  // the distance of each move
  int footsteps = 0;
};
World world;
// Replaces the detection test. It checks the radius and look-ahead against the tuning of lay_out,
// notes the facing selector and answers whatever the test put in `seen`.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along) {
  EXPECT_EQ(view.address(), 0x80302000u);
  EXPECT_EQ(enemy.address(), Family::kFrame.enemy);
  EXPECT_EQ(radius, 90.0f);
  EXPECT_EQ(ahead, 15.0f);
  world.looks.push_back(along);
  return world.seen;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t dx, float dy, float a, float b, float c, int32_t frames,
           addr_t) {
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(dx, 0);
  // The height offset is the collision height of 26 given in lay_out.
  EXPECT_EQ(dy, 26.0f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, -20.0f);
  EXPECT_EQ(frames, 15);
  world.emotes.push_back(kind);
}
void sound(guest::Rdram, NpcRecord, int32_t id, uint32_t flags) {
  EXPECT_EQ(flags, 0x200000u);
  world.sounds.push_back(id);
}
// Moves the NPC for real, through the game's own heading function, besides noting the distance;
// the arrival test depends on the new position.
void move(guest::Rdram rdram, NpcRecord npc, float distance, float heading) {
  world.moves.push_back(distance);
  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  at.x() = npc.pos().x();
  at.z() = npc.pos().z();
  call::move_point_by_heading(rdram, at.x().address(), at.z().address(), distance, heading);
  npc.pos().x() = at.x();
  npc.pos().z() = at.z();
}
void footstep(guest::Rdram, NpcRecord, int32_t mode) {
  EXPECT_EQ(mode, 1);
  ++world.footsteps;
}

// Lets the tests reach the guard in two ways: through GuardAI_Main with its handlers replaced by
// recorders, or through step with one real handler body.
class Guard : public testing::BehaviourRootTest<Family> {
 protected:
  void SetUp() override {
    BehaviourRootTest::SetUp();
    // The angle and heading functions are not replaced, and they need the tables in guest memory.
    test_data::install_trigonometry_tables(rdram);
    const auto stand_ins = testing::recording_stand_ins<Family>();
    // Stops before kWaitResume, which is not one of the room's copies and is replaced at its own
    // address below.
    for (int i = 0; i < kWaitResume; ++i)
      recomp::overlays::replace_function(handler_copy(i), stand_ins[static_cast<size_t>(i)]);
    using recomp::overlays::replace_function;
    replace_function(call::enemy_ai_wait_resume.address, stand_ins[kWaitResume]);
    replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::npc_surface_spawn_fx.address, &guest::entry<&footstep>);
  }
  // The guard at (14.5, -20, 3) with its post at (100, 0, -50) facing 37; the tuning's
  // watch interval, walking speed 2.5, radius 90 and look-ahead 15; the player at (14.5, 0, 80).
  void lay_out(int32_t state) {
    // Called anew for each case, because the handlers change the scene they run on.
    lay_out_ground_scene(state, kAnimations, kNpc);
    enemy.ai_flags() = 0;
    enemy.settings() = kNpcData;
    EnemySettingsRecord(rdram, kNpcData).ai_flags() = 0;
    const EnemyTerritoryRecord territory(rdram, Family::kFrame.territory);
    territory.centre(0) = 100;
    territory.centre(2) = -50;
    // In this scene size_x holds the post's heading of 37, which the arrival test expects to find
    // in the yaw.
    territory.size_x() = 37;
    // A negative word means no override, so the speed comes from walk_speed.
    territory.speed_override() = -1;
    settings.watch_interval() = 0;
    settings.walk_speed() = 2.5f;
    settings.watch_radius() = 90.0f;
    settings.watch_look_ahead() = 15.0f;
    // Three doubles in a row: the watch start reads the first, while the return start is given the
    // addresses of the second and third.
    guest::store<double>(rdram, kDoubles, 4.0);
    guest::store<double>(rdram, kDoubles + 8, 1.5);
    guest::store<double>(rdram, kDoubles + 16, 8.0);
    player_record_ptr.pointer(rdram) = kPlayer;
    PlayerRecord(rdram, kPlayer).pos_x() = 14.5f;
    PlayerRecord(rdram, kPlayer).pos_z() = 80.0f;
    npc.collision_height() = 26;
    // Clears the recordings too, so counts and lists start empty after each lay_out.
    handler_calls<Family> = HandlerCalls{};
    world = World{};
  }
  // Runs one handler body natively with the fixture's script and settings, bypassing the root. The
  // view is only an address here, the one that `sees` checks.
  template <auto Body, class Copy>
  void step(const Copy& copy) {
    Body(rdram, copy, script, settings, AiTerritoryView(rdram, 0x80302000));
  }

  const ScriptInstance script{rdram, Family::kFrame.script};
  const EnemyRecord enemy{rdram, Family::kFrame.enemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, Family::kFrame.settings};
};

// Checks which handlers run for each state word. A start state must run its step in the same call;
// states without a handler, negative ones included, must run nothing and still return
// kScriptBlocked.
TEST_F(Guard, RootRunsItsRoomsHandlersInPairs) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t state;
      std::vector<int> runs;
    };
    const Case cases[] = {{0, {kWatchStart, kWatchStep}},
                          {1, {kWatchStep}},
                          {10, {kHopStart, kHopStep}},
                          {11, {kHopStep}},
                          {12, {kPursueStart, kPursueStep}},
                          {13, {kPursueStep}},
                          {14, {kGiveUp}},
                          {15, {kReturnStart, kReturnStep}},
                          {16, {kReturnStep}},
                          {99, {kWaitResume}},
                          {5, {}},
                          {50, {}},
                          {150, {}},
                          {-1, {}}};
    for (const Case& c : cases) {
      lay_out(c.state);
      // Each start handler is paired with 77, a number that is not among the cases, and its step
      // is still expected to follow.
      handler_calls<Family>.sets = {{kWatchStart, 77}, {kHopStart, 77}, {kPursueStart, 77}, {kReturnStart, 77}};
      EXPECT_EQ(GuardAI_Main(rdram, kRoot, script, false), kScriptBlocked);
      expect_calls(c.runs, "state " + std::to_string(c.state));
    }
  });
}

TEST_F(Guard, RootKeepsThePostHeadingAndServesItsStartRequests) {
  EXPECT_CHILD_OK([&] {
    lay_out(13);
    // The heading is cut to whole degrees when it is kept: 359.9 becomes 359 here, and 0.5 becomes
    // 0 further down.
    npc.yaw() = 359.9f;
    // The extra 0x100 shows that serving the request clears the chase bit alone.
    enemy.flags() = kEnemyStartsPursuing | 0x100;
    EXPECT_EQ(GuardAI_Main(rdram, kRoot, script, true), kScriptBlocked);
    expect_calls({kPursueStart, kPursueStep}, "an immediate chase");
    EXPECT_EQ(enemy.flags(), 0x100u);
    EXPECT_EQ(enemy.vars(0), 359);
    EXPECT_EQ(npc.state_timer(), 0);
    EXPECT_EQ(npc.animation(), 0x00C30000u);
    EXPECT_EQ(npc.flags(), 0x00000201u);
    // A suspend request parks it to resume in the walk back; the chase bit is not looked at.
    lay_out(13);
    npc.yaw() = 0.5f;
    enemy.flags() = kEnemyStartsPursuing;
    enemy.ai_flags() = 0x4;
    GuardAI_Main(rdram, kRoot, script, true);
    expect_calls({kWaitResume}, "a suspend request");
    EXPECT_EQ(ai_state(script), kAiWaitResume);
    // The counter holds the state to go on with after the wait, here the start of the walk back.
    EXPECT_EQ(ai_counter(script), kGuardReturnStart);
    EXPECT_EQ(enemy.ai_flags(), 0u);
    EXPECT_EQ(enemy.flags(), kEnemyStartsPursuing);
    EXPECT_EQ(enemy.vars(0), 0);
    // The chase bit on a later call is not looked at.
    lay_out(1);
    enemy.flags() = kEnemyStartsPursuing;
    GuardAI_Main(rdram, kRoot, script, false);
    expect_calls({kWatchStep}, "a later call");
    EXPECT_EQ(enemy.flags(), kEnemyStartsPursuing);
  });
}

TEST_F(Guard, WatchNoticesThePlayerAndChoosesTheHopOrTheChase) {
  EXPECT_CHILD_OK([&] {
    // The same scene runs with and without the alert hop flag in the enemy's settings; only the
    // state chosen after the notice may differ.
    for (const uint16_t hop : {uint16_t{0}, kAiAlertHop}) {
      lay_out(1);
      EnemySettingsRecord(rdram, kNpcData).ai_flags() = hop;
      step<&guard_ai_watch_step>(guest::NoCopyValues{});
      EXPECT_EQ(ai_state(script), 1) << "not seen";
      EXPECT_EQ(npc.yaw(), 0.0f);
      // The first call saw nothing and left state and yaw alone. From here the detection succeeds,
      // so the second call must turn the guard, show the emote, play the sound and change the
      // state.
      world.seen = 1;
      step<&guard_ai_watch_step>(guest::NoCopyValues{});
      EXPECT_EQ(ai_state(script), hop ? kGuardAlertHopStart : kGuardPursueStart);
      EXPECT_EQ(npc.yaw(), 180.0f);  // the player straight toward +z
      EXPECT_EQ(world.emotes, std::vector<int32_t>{0});
      EXPECT_EQ(world.sounds, std::vector<int32_t>{0x2F4});
      // One look for each of the two calls: an interval of 0 looks every time. The watch passes
      // selector 0, while the chase is expected to pass 1.
      EXPECT_EQ(world.looks, (std::vector<uint8_t>{0, 0}));
    }
    lay_out(1);
    world.seen = 1;
    settings.watch_interval() = -1;
    step<&guard_ai_watch_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), 1) << "a negative interval never looks";
    EXPECT_TRUE(world.looks.empty());
  });
}

TEST_F(Guard, WatchStartAndReturnStartSetTheWalkingSpeed) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t word;
      float watch, walk;
    };
    // Divisor 4 for the watch; factor 1.5 and divisor 8 for the walk back.
    const Case cases[] = {{-1, 2.5f, 3.75f}, {0, 2.5f, 0.0f}, {12, 3.0f, 1.5f}};
    // A word of 12 gives 12 / 4 = 3 for the watch and 12 / 8 = 1.5 for the walk back. With -1 both
    // use the walking speed, 2.5 and 2.5 * 1.5 = 3.75. A word of 0 is no override for the watch
    // but gives 0 / 8 = 0 for the walk.
    for (const Case& c : cases) {
      lay_out(0);
      EnemyTerritoryRecord(rdram, Family::kFrame.territory).speed_override() = c.word;
      enemy.vars(0) = 37;
      npc.yaw() = 90.0f;
      step<&guard_ai_watch_start>(GuardWatchStartCopy{kDoubles});
      EXPECT_EQ(npc.move_speed(), c.watch) << c.word;
      EXPECT_EQ(npc.animation(), 0x00C30000u);
      EXPECT_EQ(ai_state(script), kGuardWatch);
      EXPECT_EQ(npc.yaw(), 90.0f) << "kept without the enemy's flag";
      // A leftover count, so that the 0 expected below proves the return start clears it; the walk
      // back times its looks by this counter.
      ai_counter(script) = 9;
      step<&guard_ai_return_start>(GuardReturnStartCopy{kDoubles + 8, kDoubles + 16});
      EXPECT_EQ(npc.move_speed(), c.walk) << c.word;
      EXPECT_EQ(npc.animation(), 0x00C30001u);
      EXPECT_EQ(ai_counter(script), 0);
      EXPECT_EQ(ai_state(script), kGuardReturn);
    }
    lay_out(0);
    // With this flag the watch start turns the guard to the heading kept in work word 0. The loop
    // above had the same word set without the flag and expected the yaw to stay at 90.
    enemy.flags() = 0x00100000;
    enemy.vars(0) = 37;
    step<&guard_ai_watch_start>(GuardWatchStartCopy{kDoubles});
    EXPECT_EQ(npc.yaw(), 37.0f) << "the kept post heading";
  });
}

TEST_F(Guard, ChaseAndGiveUpCountTheirTimersToExactlyZero) {
  EXPECT_CHILD_OK([&] {
    lay_out(13);
    world.seen = 1;
    npc.move_speed() = 4.0f;
    // Two frames of chase: the first call leaves 1 and stays in the state, the second reaches 0
    // and goes back to the chase's start. Both still move the guard and ask for a footstep.
    npc.state_timer() = 2;
    step<&guard_ai_pursue_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), 13);
    step<&guard_ai_pursue_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), kGuardPursueStart);
    EXPECT_EQ(world.moves, (std::vector<float>{4.0f, 4.0f}));
    EXPECT_EQ(world.footsteps, 2);
    EXPECT_EQ(world.looks, (std::vector<uint8_t>{1, 1}));
    world.seen = 0;
    // The call before left the state at the chase's start, so it is put back by hand before the
    // next step.
    ai_state(script) = 13;
    step<&guard_ai_pursue_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), kGuardGiveUpWait);
    EXPECT_EQ(npc.state_timer(), 25);
    EXPECT_EQ(npc.animation(), 0x00C30000u);
    EXPECT_EQ(world.emotes, std::vector<int32_t>{2});
    EXPECT_EQ(world.moves.size(), 2u) << "no move when the player is lost";
    // The timer of 25 must last exactly 25 calls: 24 that stay in the wait and one that moves on.
    for (int call = 1; call <= 25; ++call) {
      step<&guard_ai_give_up_wait>(guest::NoCopyValues{});
      EXPECT_EQ(ai_state(script), call < 25 ? kGuardGiveUpWait : kGuardReturnStart) << call;
    }
    // A timer of 0 first wraps to -1 and runs 65,536 calls.
    ai_state(script) = kGuardGiveUpWait;
    // The guard's wait ends only on an exact 0, unlike the melee states, whose count_down also
    // ends at or below it.
    npc.state_timer() = 0;
    step<&guard_ai_give_up_wait>(guest::NoCopyValues{});
    EXPECT_EQ(npc.state_timer(), -1);
    EXPECT_EQ(ai_state(script), kGuardGiveUpWait);
    // The alarm hop's start.
    npc.pos().y() = -20.0f;
    npc.flags() = 0x1;
    step<&guard_ai_alert_hop_start>(guest::NoCopyValues{});
    EXPECT_EQ(npc.vertical_speed(), 10.0f);
    EXPECT_EQ(npc.jump_scale(), 2.0f);
    EXPECT_EQ(npc.target().y(), -20.0f);
    EXPECT_EQ(npc.flags(), 0x801u);
    EXPECT_EQ(ai_state(script), kGuardAlertHop);
  });
}

TEST_F(Guard, WalkBackLooksEveryIntervalAndArrivesAtItsPost) {
  EXPECT_CHILD_OK([&] {
    // An interval of 5 looks on the walk's frames 1, 6 and 11.
    lay_out(16);
    settings.watch_interval() = 5;
    npc.move_speed() = 0.5f;
    // The look falls on the frame that finds the counter at its start, so 0 makes the very first
    // frame look, and the next looks come five frames apart.
    ai_counter(script) = 0;
    std::vector<int> looked;
    for (int frame = 1; frame <= 12; ++frame) {
      const size_t before = world.looks.size();
      step<&guard_ai_return_step>(guest::NoCopyValues{});
      if (world.looks.size() != before)
        looked.push_back(frame);
    }
    EXPECT_EQ(looked, (std::vector<int>{1, 6, 11}));
    // Nothing is seen during these frames, so each of the 12 also takes a step, whether it looked
    // or not.
    EXPECT_EQ(world.moves.size(), 12u);
    // Noticed on the way: no step that frame.
    world.seen = 1;
    // Resetting the counter makes the next frame a looking one, so the notice is sure to come on
    // this call.
    ai_counter(script) = 0;
    const float x = npc.pos().x();
    step<&guard_ai_return_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), kGuardPursueStart);
    EXPECT_EQ(npc.pos().x(), x);
    EXPECT_EQ(world.moves.size(), 12u);
    // Arrival: a speed above the distance puts it on the post; with the sprite still
    // turning it keeps the post heading there.
    for (const int16_t turning : {int16_t{0}, int16_t{180}}) {
      lay_out(16);
      settings.watch_interval() = -1;
      // One unit short of the post at x 100 with a speed of 1.5, so this frame's step would
      // overshoot and counts as arrival.
      npc.pos().x() = 99.0f;
      npc.pos().z() = -50.0f;
      npc.move_speed() = 1.5f;
      npc.turn_angle() = turning;
      step<&guard_ai_return_step>(guest::NoCopyValues{});
      EXPECT_EQ(ai_state(script), kGuardWatchStart) << turning;
      EXPECT_EQ(npc.pos().x(), 100.0f) << turning;
      // Without a turn under way the guard still takes its step: heading 0 leads toward -z, so x
      // stays at 100 and z goes from -50 to -51.5. While turning it takes no step and faces the
      // post's heading.
      if (turning == 0) {
        EXPECT_EQ(npc.yaw(), 0.0f);
        EXPECT_NEAR(npc.pos().z(), -51.5f, 0.001f) << "one step toward -z";
      } else {
        EXPECT_EQ(npc.yaw(), 37.0f);
        EXPECT_EQ(npc.pos().z(), -50.0f);
      }
    }
    // A distance equal to the speed is no arrival.
    lay_out(16);
    settings.watch_interval() = -1;
    // Now 1.5 units away, the same as the speed. Arrival needs the distance to be strictly
    // smaller, so the walk goes on.
    npc.pos().x() = 98.5f;
    npc.pos().z() = -50.0f;
    npc.move_speed() = 1.5f;
    step<&guard_ai_return_step>(guest::NoCopyValues{});
    EXPECT_EQ(ai_state(script), kGuardReturn);
  });
}

}  // namespace
}  // namespace guard_test
}  // namespace game
