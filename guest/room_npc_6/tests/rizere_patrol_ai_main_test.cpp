// The patrolling Riz Ere's root, every room's copy called through the lookup with its
// section resident: its room's patrol and give-up copies are recording stand-ins, and the
// calls of each state are compared with the state table and the give-up chain as the
// game has them; the set-up is checked field by field.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_states_testing/behaviour_root.h"
#include "recomp/overlays.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/rizere_behaviour.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace rizere_patrol_ai_main_test {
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
  kGiveUpStart,
  kFirstRun,
  kSecondRun,
  kRest,
  kWaitResume,
  kCallees
};

struct RizErePatrol {
  using Copy = RizErePatrolRootCopy;
  static constexpr auto kRoot = &RizErePatrolAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kRizErePatrolAIMainCopies; }
  static constexpr size_t kCopyCount = 2;
  static constexpr int kCallees = rizere_patrol_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{
      kScript, kSettings, kTerritory, 65.0f, kEnemy, kArgs, testing::kPatrolLayoutShift};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<RizErePatrol>;
constexpr auto kStandIns = testing::recording_stand_ins<RizErePatrol>();

using testing::floor_answer;
using testing::probe_floor;

void RizErePatrol::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {copy.walk_start,        copy.walk_step,
                                           copy.pause_start,       copy.pause_step,
                                           copy.next_point,        copy.alert_hop_start,
                                           copy.alert_hop_step,    copy.pursue_start,
                                           copy.pursue_step,       copy.give_up_start,
                                           copy.give_up_first_run, copy.give_up_second_run,
                                           copy.give_up_rest,      call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
}

class RizErePatrolRoot : public testing::BehaviourRootTest<RizErePatrol> {
 protected:
  void lay_out(int32_t state) { lay_out_ground_scene(state, kAnimations, kNpc); }
};

// Through the lookup, every handler address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(RizErePatrolRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  using C = RizErePatrolRootCopy;
  const FamilyEntry families[] = {{&C::give_up_start, &guest::copy_entry<&rizere_ai_give_up_start>},
                                  {&C::give_up_first_run, &guest::copy_entry<&rizere_ai_give_up_first_run_step>},
                                  {&C::give_up_second_run, &guest::copy_entry<&rizere_ai_give_up_second_run_step>},
                                  {&C::give_up_rest, &guest::copy_entry<&rizere_ai_give_up_rest_step>},
                                  {&C::walk_start, &guest::copy_entry<&patrol_ai_walk_start>},
                                  {&C::walk_step, &guest::copy_entry<&patrol_ai_walk_step>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::pause_step, &guest::copy_entry<&patrol_ai_pause_step>},
                                  {&C::next_point, &guest::copy_entry<&patrol_ai_next_point>},
                                  {&C::alert_hop_start, &guest::copy_entry<&ai_alert_hop_start>},
                                  {&C::alert_hop_step, &guest::copy_entry<&ai_alert_hop_step>},
                                  {&C::pursue_start, &guest::copy_entry<&ai_pursue_start>},
                                  {&C::pursue_step, &guest::copy_entry<&ai_pursue_step>}};
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair whatever the first has set, and the give-up
// chain only as far as each handler has just set the next state; the pursuit hands over
// to the give-up states on the next frame only.
TEST_F(RizErePatrolRoot, EveryCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kWalkStart, 1}}, {kWalkStart, kWalkStep}},
      {0, {{kWalkStart, 7}}, {kWalkStart, kWalkStep}},
      {1, {{kWalkStep, 2}}, {kWalkStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {3, {{kPauseStep, 4}}, {kPauseStep}},
      {4, {{kNextPoint, 1}}, {kNextPoint}},
      {10, {{kAlertHopStart, 11}, {kAlertHopStep, 12}}, {kAlertHopStart, kAlertHopStep}},
      {11, {}, {kAlertHopStep}},
      {12, {{kPursueStart, 13}, {kPursueStep, 14}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 14}}, {kPursueStep}},
      {13, {{kPursueStep, 12}}, {kPursueStep}},
      {14, {}, {kGiveUpStart}},
      {14, {{kGiveUpStart, 15}}, {kGiveUpStart, kFirstRun}},
      {14,
       {{kGiveUpStart, 15}, {kFirstRun, 16}, {kSecondRun, 17}, {kRest, 0}},
       {kGiveUpStart, kFirstRun, kSecondRun, kRest}},
      {14, {{kGiveUpStart, 16}}, {kGiveUpStart}},
      {15, {}, {kFirstRun}},
      {15, {{kFirstRun, 16}, {kSecondRun, 17}}, {kFirstRun, kSecondRun, kRest}},
      {15, {{kFirstRun, 17}}, {kFirstRun}},
      {16, {{kSecondRun, 17}}, {kSecondRun, kRest}},
      {16, {{kSecondRun, 0}}, {kSecondRun}},
      {17, {{kRest, 0}}, {kRest}},
      {99, {}, {kWaitResume}},
      {5, {}, {}},
      {9, {}, {}},
      {18, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state); }, [&](const std::string& where) {
    EXPECT_TRUE(floor_answer.probes.empty()) << where;  // no set-up on a later call
  });
}

// The set-up of the first call and of a suspend request, then that frame's dispatch. The
// start-in-pursuit bit is cleared only when it chose the starting state.
TEST_F(RizErePatrolRoot, SetUpPicksTheStartingStateAndSnapsToTheFloor) {
  struct Setup {
    bool initial;
    uint32_t ai_bits, flag_bits;  // the suspend request, the start in pursuit
    int32_t flag_word;            // the territory's, at +0x98
    bool floor;
    int32_t state, saved;
    uint32_t npc_flags, enemy_flags;
    std::vector<int> runs;
  };
  constexpr uint32_t k2 = kEnemyAiRestartWaiting, k30 = kEnemyStartsPursuing;
  // NPC flags before: 0xA01 (0x800 and 0x200 set); after: 0x800 cleared, 0x8/0x200 by the word.
  const std::vector<Setup> setups = {
      {true, 0, 0, 0, true, 0, 77, 0x201, 0x100, {kWalkStart, kWalkStep}},
      {true, 0, k30, 5, false, 12, 77, 0x009, 0x100, {kPursueStart, kPursueStep}},
      {true, k2, 0, -1, true, 99, 0, 0x009, 0x100, {kWaitResume}},
      {true, k2, k30, 0, true, 99, 0, 0x201, 0x100 | k30, {kWaitResume}},  // the request wins, bit 30 stays
      {false, k2, k30, 0, false, 99, 0, 0x201, 0x100 | k30, {kWaitResume}},
      {false, k2, 0, 1, true, 99, 0, 0x009, 0x100, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<RizErePatrolRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(s.state) +
                                " initial " + std::to_string(s.initial) + " flags " + std::to_string(s.flag_bits);
      lay_out(3);
      enemy.ai_flags() |= s.ai_bits;
      enemy.flags() |= s.flag_bits;
      testing::detection_block(rdram, RizErePatrol::kFrame).airborne() = s.flag_word;
      // The wander layout's flag word of the same record is not this root's.
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.flag_word == 0 ? 1 : 0;
      floor_answer.hit = s.floor;
      floor_answer.height = -31.5f;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;  // the request cleared
      EXPECT_EQ(enemy.flags(), s.enemy_flags) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      expect_calls(s.runs, where);
      // From the NPC's top (y -20 plus height 26), 100 units down, with its mask.
      ASSERT_EQ(floor_answer.probes.size(), 1u) << where;
      EXPECT_EQ(floor_answer.probes[0], (std::array<float, 4>{14.5f, 6.0f, 3.0f, 100.0f})) << where;
      EXPECT_EQ(floor_answer.masks[0], 0x40000u) << where;
      EXPECT_EQ(npc.pos().y(), s.floor ? -31.5f : -20.0f) << where;
    }
    // Without a request a later call leaves everything to the handlers, bit 30 included.
    lay_out(3);
    enemy.flags() |= k30;
    calls = Calls{};
    call_root(row.address, false);
    EXPECT_EQ(npc.state_timer(), 12);
    EXPECT_EQ(npc.flags(), 0xA01u);
    EXPECT_EQ(enemy.flags(), 0x100u | k30);
    EXPECT_EQ(calls.order, std::vector<int>{kPauseStep});
  });
}

}  // namespace
}  // namespace rizere_patrol_ai_main_test
}  // namespace game
