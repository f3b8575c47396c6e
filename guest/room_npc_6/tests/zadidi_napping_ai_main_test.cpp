// The napping melee guard's root, every room's copy called through the lookup with its
// section resident: its room's handler copies and the base pursuit states are recording
// stand-ins, compared with the state table as the game has it; the set-up is
// checked field by field; the strike test and the swing run for real against a companion
// and a player laid out by hand.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "game_states_testing/behaviour_root.h"
#include "recomp/overlays.h"
#include "room_npc_6/zadidi_melee.h"
#include "room_npc_6/zadidi_napping.h"
#include "room_shared_8/look_around_states.h"
#include "script_interpreter/native.h"
#include "zadidi_melee_scene.h"

namespace game {
namespace zadidi_napping_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kNapStart,
  kNapStep,
  kWakeStep,
  kLookStart,
  kLookStep,
  kHomeStart,
  kHomeStep,
  kLieDown,
  kPursueBegin,
  kPursue,
  kLoseTrack,
  kWaitResume,
  kCallees
};

struct ZadidiNapping {
  using Copy = ZadidiNappingRootCopy;
  static constexpr auto kRoot = &ZadidiNappingAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kZadidiNappingAIMainCopies; }
  static constexpr size_t kCopyCount = 3;
  static constexpr int kCallees = zadidi_napping_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 40.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<ZadidiNapping>;
constexpr auto kStandIns = testing::recording_stand_ins<ZadidiNapping>();

void ZadidiNapping::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {copy.nap_start,
                                           copy.nap_step,
                                           copy.wake_step,
                                           copy.look_around_start,
                                           copy.look_around_step,
                                           copy.walk_home_start,
                                           copy.walk_home_step,
                                           copy.lie_down_step,
                                           call::enemy_ai_pursue_begin.address,
                                           call::enemy_ai_pursue.address,
                                           call::enemy_ai_lose_track.address,
                                           call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::find_enemy_by_npc_id.address,
                                     &guest::entry<&zadidi_melee_scene::find_companion>);
}

class ZadidiNappingRoot : public testing::BehaviourRootTest<ZadidiNapping> {
 protected:
  // The guard and the melee scene around it, the player far off (no strike).
  void lay_out(int32_t state) {
    lay_out_ground_scene(state, kAnimations, kNpc);
    zadidi_melee_scene::lay_out<ZadidiNappingRootCopy>(rdram, NpcRecord(rdram, kNpc), kZadidiNappingAIMainCopies);
  }
};

// Through the lookup, every handler address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(ZadidiNappingRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  using C = ZadidiNappingRootCopy;
  const FamilyEntry families[] = {{&C::nap_start, &guest::copy_entry<&zadidi_ai_nap_start>},
                                  {&C::nap_step, &guest::copy_entry<&zadidi_ai_nap_step>},
                                  {&C::wake_step, &guest::copy_entry<&zadidi_ai_wake_step>},
                                  {&C::look_around_start, &guest::copy_entry<&ai_look_around_start>},
                                  {&C::look_around_step, &guest::copy_entry<&zadidi_ai_look_around_step>},
                                  {&C::walk_home_start, &guest::copy_entry<&ai_countdown_to_return>},
                                  {&C::walk_home_step, &guest::copy_entry<&zadidi_ai_walk_home_step>},
                                  {&C::lie_down_step, &guest::copy_entry<&zadidi_ai_lie_down_step>}};
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair only when the first has just set its state;
// after a lost player the root itself goes on to the look-around and the walk home.
TEST_F(ZadidiNappingRoot, EveryCopyRunsTheHandlersOfItsState) {
  struct Case {
    int32_t state;
    std::map<int, int32_t> sets;
    std::vector<int> runs;
    int32_t state_after;
  };
  const std::vector<Case> cases = {
      {0, {{kNapStart, 1}}, {kNapStart}, 1},
      {1, {}, {kNapStep}, 1},
      {2, {{kWakeStep, 3}}, {kWakeStep}, 3},
      {3, {{kLookStart, 4}}, {kLookStart}, 4},
      {4, {}, {kLookStep}, 4},
      {12, {{kPursueBegin, 13}}, {kPursueBegin, kPursue}, 13},
      {12, {{kPursueBegin, 14}}, {kPursueBegin}, 14},
      {13, {{kPursue, 14}}, {kPursue}, 14},
      {14, {}, {kLoseTrack}, 3},
      {14, {{kLoseTrack, 0}}, {kLoseTrack}, 3},
      {40, {{kHomeStart, 41}}, {kHomeStart, kHomeStep}, 41},
      {40, {}, {kHomeStart}, 40},
      {41, {{kHomeStep, 12}}, {kHomeStep}, 12},
      {50, {{kLieDown, 0}}, {kLieDown}, 0},
      {99, {}, {kWaitResume}, 99},
      {5, {}, {}, 5},
      {11, {}, {}, 11},
      {29, {}, {}, 29},
      {34, {}, {}, 34},
      {49, {}, {}, 49},
      {98, {}, {}, 98},
      {100, {}, {}, 100},
      {-1, {}, {}, -1},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiNappingRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
      lay_out(c.state);
      enemy.vars(kZadidiStateAfterLook) = 50;
      calls = Calls{};
      calls.sets = c.sets;
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      expect_calls(c.runs, where);
      EXPECT_EQ(ai_state(script), c.state_after) << where;
      // Only the lost player's frame leaves the look-around's timer and walk home.
      EXPECT_EQ(npc.state_timer(), c.state == 14 ? 15 : 12) << where;
      EXPECT_EQ(enemy.vars(kZadidiStateAfterLook), c.state == 14 ? 40 : 50) << where;
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), 0) << where;
    }
  });
}

// The set-up of the first call and of a suspend request: the settle into sleep, or the idle
// wait that resumes with the walk home; either way the melee phase is cleared.
TEST_F(ZadidiNappingRoot, SetUpSettlesIntoSleepOrWaitsToWalkHome) {
  struct Setup {
    bool initial;
    bool request;
    int32_t flag_word;  // the territory's, at +0x34
    int32_t state, saved;
    uint32_t animation;
    uint32_t npc_flags;
    std::vector<int> runs;
  };
  // NPC flags before: 0xA01 (0x800 and 0x200 set); after: 0x800 cleared, 0x8/0x200 by the word.
  const std::vector<Setup> setups = {
      {true, false, 0, 0, 77, 0x00C3000A, 0x201, {kNapStart}},
      {true, false, 3, 0, 77, 0x00C3000A, 0x009, {kNapStart}},
      {true, true, 0, 99, 40, 0x00C30000, 0x201, {kWaitResume}},
      {false, true, -1, 99, 40, 0x00C30000, 0x009, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiNappingRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(s.initial) +
                                " request " + std::to_string(s.request) + " word " + std::to_string(s.flag_word);
      lay_out(32);  // in the middle of a strike
      enemy.vars(kMeleePhaseWord) = 3;
      if (s.request)
        enemy.ai_flags() |= kEnemyAiRestartWaiting;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.flag_word;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(npc.state_timer(), 30) << where;
      EXPECT_EQ(npc.animation(), s.animation) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;  // the request cleared
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), 0) << where;
      expect_calls(s.runs, where);
    }
  });
}

// The strike test, asked in the pursuit states only and while no swing is on: the player
// within the companion's reach (40) and half-arc (30) of the strike side, below twice the
// guard's height (52) away in y and with no partner ability 7 or 9 in use. The guard
// stands at (14.5, -20, 3); bearings by hand: +x is 90, +z 180, -x 270.
TEST_F(ZadidiNappingRoot, SwingsOnlyAtAPlayerWithinReachAndArc) {
  struct Case {
    const char* name;
    int32_t state;
    int32_t phase;
    float dx, dy, dz;
    double strike_side;  // above the guard's yaw relative to the camera's (0): side 90
    uint8_t ability;
    bool swings;
  };
  const std::vector<Case> cases = {
      {"30 along +x", 12, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, true},
      {"at the reach", 13, 0, 40.0f, 0.0f, 0.0f, 180.0, 0, true},
      {"beyond the reach", 12, 0, 41.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"bearing 135, past the arc", 12, 0, 20.0f, 0.0f, 20.0f, 180.0, 0, false},
      {"bearing 270 on side 90", 12, 0, -30.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"bearing 270 on side 270", 12, 0, -30.0f, 0.0f, 0.0f, 0.0, 0, true},
      {"51 above", 14, 0, 30.0f, 51.0f, 0.0f, 180.0, 0, true},
      {"52 above", 12, 0, 30.0f, 52.0f, 0.0f, 180.0, 0, false},
      {"52 below", 12, 0, 30.0f, -52.0f, 0.0f, 180.0, 0, false},
      {"ability 7", 12, 0, 30.0f, 0.0f, 0.0f, 180.0, 7, false},
      {"ability 9", 12, 0, 30.0f, 0.0f, 0.0f, 180.0, 9, false},
      {"ability 8", 12, 0, 30.0f, 0.0f, 0.0f, 180.0, 8, true},
      {"a swing already on", 12, 4, 30.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"looking around", 4, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"asleep", 1, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"walking home", 41, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, false},
      {"state 10", 10, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, true},
      {"state 29", 29, 0, 30.0f, 0.0f, 0.0f, 180.0, 0, true},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiNappingRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + ": " + c.name;
      lay_out(c.state);
      guest::store<double>(rdram, row.values.strike_side, c.strike_side);
      zadidi_melee_scene::place_player(rdram, c.dx, c.dy, c.dz);
      partner_action(rdram).partner_ability_id() = c.ability;
      enemy.vars(kMeleePhaseWord) = c.phase;
      enemy.vars(kMeleeWindupWord) = 0x00070005;  // 5 frames in the low half
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      if (c.swings) {
        // The wind-up begun and its first frame counted in the same call.
        EXPECT_EQ(ai_state(script), kMeleeWindup) << where;
        EXPECT_EQ(enemy.vars(kMeleePhaseWord), 2) << where;
        EXPECT_EQ(npc.state_timer(), 4) << where;
        EXPECT_EQ(npc.animation(), 0x00C30008u) << where;
        expect_calls({}, where);
      } else {
        EXPECT_NE(ai_state(script), kMeleeWindup) << where;
        EXPECT_EQ(enemy.vars(kMeleePhaseWord), c.phase) << where;
      }
    }
  });
}

// A whole swing, frame by frame: wind-up word 3, strike word 2, recovery word 4. While the
// sprite turns the guard waits in state 30 (phase 1); the wind-up and the strike each count
// their first frame in the call that starts them; the recovery starts counting on the call
// after the strike ends; then the pursuit begins again.
TEST_F(ZadidiNappingRoot, SwingRunsWindUpStrikeAndRecoveryInTheirFrames) {
  struct Frame {
    int16_t turning;
    int32_t state, phase;
    int16_t timer;
    uint32_t animation;
    std::vector<int> runs;
  };
  const std::vector<Frame> frames = {
      {20, 30, 1, 12, 0x00C40009, {}},  // turning: nothing else
      {0, 31, 2, 2, 0x00C30008, {}},    // wind-up set to 3 and counted once
      {0, 31, 2, 1, 0x00C30008, {}},
      {0, 32, 3, 1, 0x00C30009, {}},  // strike set to 2 and counted once
      {0, 33, 4, 4, 0x00C30000, {}},  // recovery set to 4
      {0, 33, 4, 3, 0x00C30000, {}},
      {0, 33, 4, 2, 0x00C30000, {}},
      {0, 33, 4, 1, 0x00C30000, {}},
      {0, 12, 0, 0, 0x00C30000, {}},  // the pursuit next
      {0, 12, 0, 0, 0x00C30000, {kPursueBegin}},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiNappingRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    lay_out(kMeleeAttackStart);
    enemy.vars(kMeleeWindupWord) = 0x00010003;
    enemy.vars(kMeleeStrikeWord) = 0x00010002;
    enemy.vars(kMeleeRecoveryWord) = 4;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Frame& f = frames[i];
      const std::string where = "section " + std::to_string(row.section) + " frame " + std::to_string(i);
      npc.turn_angle() = f.turning;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), f.state) << where;
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), f.phase) << where;
      EXPECT_EQ(npc.state_timer(), f.timer) << where;
      EXPECT_EQ(npc.animation(), f.animation) << where;
      expect_calls(f.runs, where);
    }
  });
}

}  // namespace
}  // namespace zadidi_napping_ai_main_test
}  // namespace game
