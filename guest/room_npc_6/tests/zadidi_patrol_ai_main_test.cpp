// The patrolling melee guard's root, both rooms' copies called through the lookup with
// their sections resident: its room's patrol handler copies are recording stand-ins,
// compared with the state table as the game has it; the set-up is checked
// field by field; the strike test and the swing run for real.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_states_testing/behaviour_root.h"
#include "recomp/overlays.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/zadidi_melee.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"
#include "zadidi_melee_scene.h"

namespace game {
namespace zadidi_patrol_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kWalkStart,
  kWalkStep,
  kPauseStart,
  kPauseStep,
  kNextPoint,
  kAlertHopStart,
  kAlertHopStep,
  kPursueStart,
  kPursueStep,
  kGiveUpWait,
  kWaitResume,
  kCallees
};

struct ZadidiPatrol {
  using Copy = ZadidiPatrolRootCopy;
  static constexpr auto kRoot = &ZadidiPatrolAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kZadidiPatrolAIMainCopies; }
  static constexpr size_t kCopyCount = 2;
  static constexpr int kCallees = zadidi_patrol_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{
      kScript, kSettings, kTerritory, 65.0f, kEnemy, kArgs, testing::kPatrolLayoutShift};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<ZadidiPatrol>;
constexpr auto kStandIns = testing::recording_stand_ins<ZadidiPatrol>();

void ZadidiPatrol::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {copy.walk_start,
                                           copy.walk_step,
                                           copy.pause_start,
                                           copy.pause_step,
                                           copy.next_point,
                                           copy.alert_hop_start,
                                           copy.alert_hop_step,
                                           copy.pursue_start,
                                           copy.pursue_step,
                                           copy.give_up_wait,
                                           call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::find_enemy_by_npc_id.address,
                                     &guest::entry<&zadidi_melee_scene::find_companion>);
}

// The recovery's emotes: kind, NPC, height, the three placement values and the frames.
struct Emote {
  int32_t kind;
  addr_t npc;
  float height, a, b, c;
  int32_t frames;
  bool operator==(const Emote&) const = default;
};
std::vector<Emote> emotes;
void record_emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float a, float b, float c,
                  int32_t frames, addr_t out) {
  EXPECT_NE(out, 0u);
  emotes.push_back({kind, npc, height, a, b, c, frames});
}

class ZadidiPatrolRoot : public testing::BehaviourRootTest<ZadidiPatrol> {
 protected:
  // The guard and the melee scene around it, the player far off (no strike).
  void lay_out(int32_t state) {
    lay_out_ground_scene(state, kAnimations, kNpc);
    zadidi_melee_scene::lay_out<ZadidiPatrolRootCopy>(rdram, NpcRecord(rdram, kNpc), kZadidiPatrolAIMainCopies);
  }
};

// Through the lookup, every handler address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(ZadidiPatrolRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  using C = ZadidiPatrolRootCopy;
  const FamilyEntry families[] = {{&C::walk_start, &guest::copy_entry<&patrol_ai_walk_start>},
                                  {&C::walk_step, &guest::copy_entry<&patrol_ai_walk_step>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::pause_step, &guest::copy_entry<&patrol_ai_pause_step>},
                                  {&C::next_point, &guest::copy_entry<&patrol_ai_next_point>},
                                  {&C::alert_hop_start, &guest::copy_entry<&ai_alert_hop_start>},
                                  {&C::alert_hop_step, &guest::copy_entry<&ai_alert_hop_step>},
                                  {&C::pursue_start, &guest::copy_entry<&ai_pursue_start>},
                                  {&C::pursue_step, &guest::copy_entry<&ai_pursue_step>},
                                  {&C::give_up_wait, &guest::copy_entry<&ai_give_up_wait>}};
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair whatever the first has set; state 15 (after
// a give-up with the enemy's bit 0x80) and the gaps run nothing.
TEST_F(ZadidiPatrolRoot, EveryCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kWalkStart, 1}}, {kWalkStart, kWalkStep}},
      {0, {{kWalkStart, 7}}, {kWalkStart, kWalkStep}},
      {1, {{kWalkStep, 2}}, {kWalkStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {3, {{kPauseStep, 4}}, {kPauseStep}},
      {4, {{kNextPoint, 1}}, {kNextPoint}},
      {10, {{kAlertHopStart, 11}, {kAlertHopStep, 12}}, {kAlertHopStart, kAlertHopStep}},
      {10, {}, {kAlertHopStart, kAlertHopStep}},
      {11, {}, {kAlertHopStep}},
      {12, {{kPursueStart, 13}, {kPursueStep, 14}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 14}}, {kPursueStep}},
      {14, {{kGiveUpWait, 15}}, {kGiveUpWait}},
      {15, {}, {}},
      {99, {}, {kWaitResume}},
      {5, {}, {}},
      {9, {}, {}},
      {29, {}, {}},
      {34, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(
      cases, [&](int32_t state) { lay_out(state); }, [&](const std::string&) {});
}

// The standard set-up of the first call and of a suspend request, then the melee phase
// cleared; the first call's patrol walk starts in the same call.
TEST_F(ZadidiPatrolRoot, SetUpStartsThePatrolOrWaitsToResumeIt) {
  struct Setup {
    bool initial;
    bool request;
    int32_t flag_word;  // the patrol territory's, at +0x98
    int32_t state, saved;
    uint32_t npc_flags;
    std::vector<int> runs;
  };
  // NPC flags before: 0xA01 (0x800 and 0x200 set); after: 0x800 cleared, 0x8/0x200 by the word.
  const std::vector<Setup> setups = {
      {true, false, 0, 0, 77, 0x201, {kWalkStart, kWalkStep}},
      {true, false, 2, 0, 77, 0x009, {kWalkStart, kWalkStep}},
      {true, true, 0, 99, 0, 0x201, {kWaitResume}},
      {false, true, -4, 99, 0, 0x009, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiPatrolRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(s.initial) +
                                " request " + std::to_string(s.request) + " word " + std::to_string(s.flag_word);
      lay_out(33);  // in the middle of a recovery
      enemy.vars(kMeleePhaseWord) = 4;
      enemy.flags() |= 0x40000000;  // no start in pursuit for this root
      if (s.request)
        enemy.ai_flags() |= kEnemyAiRestartWaiting;
      testing::detection_block(rdram, ZadidiPatrol::kFrame).airborne() = s.flag_word;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.flag_word == 0 ? 1 : 0;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;
      EXPECT_EQ(enemy.flags(), 0x40000100u) << where;
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), 0) << where;
      expect_calls(s.runs, where);
    }
  });
}

// The strike test is asked in every state below 30, negative ones too, and not while a
// swing is on; a player 30 along +x is within reach (40) and arc (30) of side 90.
TEST_F(ZadidiPatrolRoot, SwingsFromEveryPatrolStateBelowThirty) {
  struct Case {
    int32_t state, phase;
    float dx;
    bool swings;
  };
  const std::vector<Case> cases = {
      {0, 0, 30.0f, true},  {1, 0, 30.0f, true},   {3, 0, 30.0f, true},   {11, 0, 30.0f, true},
      {13, 0, 30.0f, true}, {15, 0, 30.0f, true},  {29, 0, 30.0f, true},  {-1, 0, 30.0f, true},
      {1, 0, 41.0f, false}, {13, 2, 30.0f, false}, {99, 0, 30.0f, false},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiPatrolRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " phase " + std::to_string(c.phase) + " dx " + std::to_string(c.dx);
      lay_out(c.state);
      zadidi_melee_scene::place_player(rdram, c.dx, 0.0f, 0.0f);
      enemy.vars(kMeleePhaseWord) = c.phase;
      enemy.vars(kMeleeWindupWord) = 6;
      calls = Calls{};
      call_root(row.address, false);
      if (c.swings) {
        EXPECT_EQ(ai_state(script), kMeleeWindup) << where;
        EXPECT_EQ(enemy.vars(kMeleePhaseWord), 2) << where;
        EXPECT_EQ(npc.state_timer(), 5) << where;
        expect_calls({}, where);
      } else {
        EXPECT_EQ(enemy.vars(kMeleePhaseWord), c.phase) << where;
        EXPECT_NE(ai_state(script), kMeleeWindup) << where;
      }
    }
  });
}

// The swing's states chain in one call while each has just set the next: with every
// frame word 1 the whole swing, from the wind-up to the pursuit state, is one call; with
// longer words each state counts its first frame in the call that starts it.
TEST_F(ZadidiPatrolRoot, SwingStatesRunOnInTheSameCall) {
  struct Case {
    int32_t state;
    int16_t turning, timer;
    int32_t windup, strike, recovery;
    int32_t state_after, phase_after;
    int16_t timer_after;
  };
  const std::vector<Case> cases = {
      {30, 0, 12, 1, 1, 1, 12, 0, 0},   // wind-up, strike and recovery in one call
      {30, 0, 12, 1, 1, 3, 33, 4, 2},   // the recovery counts its first frame
      {30, 0, 12, 1, 4, 3, 32, 3, 3},   // the strike counts its first frame
      {30, 0, 12, 4, 1, 1, 31, 2, 3},   // the wind-up counts its first frame
      {30, 9, 12, 1, 1, 1, 30, 1, 12},  // turning: phase 1 and nothing else
      {31, 0, 1, 9, 1, 1, 12, 0, 0},    // the wind-up's last frame runs on to the end
      {32, 0, 1, 9, 9, 2, 33, 4, 1},   {33, 0, 1, 9, 9, 9, 12, 0, 0},
  };
  for_every_copy([&](const guest::CopyRow<ZadidiPatrolRootCopy>& row) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " words " + std::to_string(c.windup) + std::to_string(c.strike) +
                                std::to_string(c.recovery) + " turning " + std::to_string(c.turning);
      lay_out(c.state);
      npc.turn_angle() = c.turning;
      npc.state_timer() = c.timer;
      enemy.vars(kMeleePhaseWord) = c.state == 30 ? 0 : c.state - 29;
      enemy.vars(kMeleeWindupWord) = c.windup;
      enemy.vars(kMeleeStrikeWord) = c.strike;
      enemy.vars(kMeleeRecoveryWord) = c.recovery;
      calls = Calls{};
      call_root(row.address, false);
      EXPECT_EQ(ai_state(script), c.state_after) << where;
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), c.phase_after) << where;
      EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
      expect_calls({}, where);
    }
  });
}

// A recovery of 8 frames or more begins with an emote of kind 3 lasting one frame less,
// over the guard (height 26); a shorter one shows none.
TEST_F(ZadidiPatrolRoot, LongRecoveryBeginsWithAnEmote) {
  for_every_copy([&](const guest::CopyRow<ZadidiPatrolRootCopy>& row) {
    recomp::overlays::replace_function(effects::spawn_effect_10.address, &guest::entry<&record_emote>);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const int32_t recovery : {7, 8, 20}) {
      lay_out(kMeleeStrike);
      npc.state_timer() = 1;
      enemy.vars(kMeleePhaseWord) = 3;
      enemy.vars(kMeleeRecoveryWord) = recovery;
      emotes.clear();
      call_root(row.address, false);
      const std::vector<Emote> expected =
          recovery < 8 ? std::vector<Emote>{} : std::vector<Emote>{{3, kNpc, 26.0f, 1.0f, 2.0f, -20.0f, recovery - 1}};
      EXPECT_EQ(emotes, expected) << "section " << row.section << " recovery " << recovery;
      EXPECT_EQ(npc.state_timer(), recovery - 1) << "section " << row.section;  // counted once in the same call
    }
  });
}

}  // namespace
}  // namespace zadidi_patrol_ai_main_test
}  // namespace game
