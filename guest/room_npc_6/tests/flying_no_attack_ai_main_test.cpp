// The flying no-attack behaviour's root, every room's copy called through the lookup with
// its section resident: the set-up and every handler it may run are recording stand-ins
// at the addresses of that room's copies, and the calls of each state are compared with
// the state table as the game has it.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"
#include "room_npc_6/flying_no_attack.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace flying_no_attack_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kInit,
  kRoamStart,
  kRoamStep,
  kPauseStart,
  kPauseStep,
  kFacePlayer,
  kAlertBob,
  kPursueStart,
  kPursueStep,
  kGiveUpWait,
  kCallees
};
using C = FlyingNoAttackRootCopy;
constexpr addr_t C::*kCallee[] = {&C::init,           &C::roam_start,   &C::roam_step,   &C::pause_start,
                                  &C::pause_step,     &C::face_player,  &C::alert_bob_step, &C::pursue_start,
                                  &C::pursue_step,    &C::give_up_wait};

struct FlyingNoAttack {
  using Copy = FlyingNoAttackRootCopy;
  static constexpr auto kRoot = &FlyingNoAttackAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kFlyingNoAttackAIMainCopies; }
  static constexpr int kCallees = flying_no_attack_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 120.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    if (handler != kInit)
      return testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
    if (static_cast<addr_t>(ctx->r4) != kNpc || static_cast<addr_t>(ctx->r5) != kEnemy ||
        static_cast<addr_t>(ctx->r6) != kScript || static_cast<addr_t>(ctx->r7) != kSettings)
      faults.push_back("the set-up: not (npc, enemy, script, settings)");
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<FlyingNoAttack>;
constexpr auto kStandIns = testing::recording_stand_ins<FlyingNoAttack>();

void FlyingNoAttack::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

class FlyingNoAttackRoot : public testing::BehaviourRootTest<FlyingNoAttack> {
 protected:
  void lay_out(int32_t state, uint32_t hold, int8_t suspend) {
    lay_out_frame(state, 6, {120, -45, 80, 60, 1});
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.ai_flags() = 0x2001 | hold;
    enemy.suspend_countdown() = suspend;
    NpcRecord(rdram, kNpc).draw_offset_y() = 7;
  }
};

// Through the lookup, every address a room's root calls is that room's copy of the
// family the state table names, registered in the root's own section.
TEST_F(FlyingNoAttackRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {{&C::init, &guest::copy_entry<&flying_ai_init>},
                                  {&C::roam_start, &guest::copy_entry<&flying_ai_roam_start>},
                                  {&C::roam_step, &guest::copy_entry<&flying_ai_roam_step>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::pause_step, &guest::copy_entry<&flying_ai_pause_step>},
                                  {&C::face_player, &guest::copy_entry<&ai_face_player_start>},
                                  {&C::alert_bob_step, &guest::copy_entry<&flying_ai_alert_bob_step>},
                                  {&C::pursue_start, &guest::copy_entry<&ai_pursue_start>},
                                  {&C::pursue_step, &guest::copy_entry<&flying_no_attack_ai_pursue_step>},
                                  {&C::give_up_wait, &guest::copy_entry<&flying_no_attack_ai_give_up_wait>}};
  ASSERT_EQ(std::size(kFlyingNoAttackAIMainCopies), 7u);
  expect_callees_in_root_section(families);
}

// Every room's root runs the handlers of each state, the second of a pair whatever the
// first has set, and nothing for the states the table leaves empty.
TEST_F(FlyingNoAttackRoot, EveryCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kRoamStart, 1}}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStart, 7}}, {kRoamStart, kRoamStep}},
      {1, {{kRoamStep, 2}}, {kRoamStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {3, {}, {kPauseStep}},
      {10, {{kFacePlayer, 11}}, {kFacePlayer, kAlertBob}},
      {11, {{kAlertBob, 12}}, {kAlertBob}},
      {12, {{kPursueStart, 13}, {kPursueStep, 12}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 20}}, {kPursueStep}},
      {20, {{kGiveUpWait, 0}}, {kGiveUpWait}},
      {4, {}, {}},
      {9, {}, {}},
      {14, {}, {}},
      {19, {}, {}},
      {21, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state, 0, 0); }, [&](const std::string& where) {
    EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -2) << where;
  });
}

// The first call's set-up, which leaves state 0 whatever it set, and the hold.
TEST_F(FlyingNoAttackRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
  struct Hold {
    bool initial;
    int32_t state;
    uint32_t hold;
    int8_t suspend;
    std::vector<int> runs;
    uint32_t flags_after;
    int32_t state_after;
  };
  const std::vector<Hold> holds = {
      {true, 13, 0, 0, {kInit, kRoamStart, kRoamStep}, 0x2001, 0},
      {true, 13, kEnemyAiRestartWaiting, 4, {kInit}, 0x2001 | kEnemyAiRestartWaiting, 0},
      {false, 13, kEnemyAiRestartWaiting, 0, {kPursueStep}, 0x2001, 13},
      {false, 13, kEnemyAiRestartWaiting, -1, {}, 0x2001 | kEnemyAiRestartWaiting, 13},
      {false, 3, 0, 4, {kPauseStep}, 0x2001, 3},  // the byte alone holds nothing
  };
  for_every_copy([&](const guest::CopyRow<FlyingNoAttackRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    for (const Hold& h : holds) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(h.initial) +
                                " hold " + std::to_string(h.hold) + " suspend " + std::to_string(h.suspend);
      lay_out(h.state, h.hold, h.suspend);
      calls = Calls{};
      calls.sets = {{kInit, 7}};  // whatever the set-up leaves, the root starts at state 0
      EXPECT_EQ(call_root(row.address, h.initial), kScriptBlocked) << where;
      EXPECT_EQ(calls.order, h.runs) << where;
      EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
      EXPECT_EQ(enemy.ai_flags(), h.flags_after) << where;
      EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), h.state_after) << where;
      EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -2) << where;  // suspended or not
    }
  });
}

}  // namespace
}  // namespace flying_no_attack_ai_main_test
}  // namespace game
