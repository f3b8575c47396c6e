// The floating patroller's root, every room's copy called through the lookup with its
// section resident: its room's patrol copies and own handlers are recording stand-ins, and
// the calls of each state, the first call's set-up and the height word are compared with
// the state table and the frame as the game has them.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "game_states_testing/behaviour_root.h"
#include "recomp/overlays.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/zid_patrol.h"
#include "room_shared_7/ai_pause_start.h"
#include "script_interpreter/native.h"

namespace game {
namespace zid_patrol_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee { kWalkStart, kWalkStep, kPauseStart, kPauseStep, kNextPoint, kCallees };

struct ZidPatrol {
  using Copy = ZidPatrolRootCopy;
  static constexpr auto kRoot = &ZidPatrolAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kZidPatrolAIMainCopies; }
  static constexpr size_t kCopyCount = 2;
  static constexpr int kCallees = zid_patrol_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{
      kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs, testing::kPatrolLayoutShift};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<ZidPatrol>;
constexpr auto kStandIns = testing::recording_stand_ins<ZidPatrol>();

void ZidPatrol::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {copy.walk_start, copy.walk_step, copy.pause_start, copy.pause_step,
                                           copy.next_point};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
}

class ZidPatrolRoot : public testing::BehaviourRootTest<ZidPatrol> {
 protected:
  void lay_out(int32_t state) {
    lay_out_ground_scene(state, kAnimations, kNpc);
    calls = Calls{};
  }
};

// Through the lookup, every handler address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(ZidPatrolRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  using C = ZidPatrolRootCopy;
  const FamilyEntry families[] = {{&C::walk_step, &guest::copy_entry<&zid_ai_walk_step>},
                                  {&C::pause_step, &guest::copy_entry<&zid_ai_pause_step>},
                                  {&C::walk_start, &guest::copy_entry<&patrol_ai_walk_start>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::next_point, &guest::copy_entry<&patrol_ai_next_point>}};
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair whatever the first has set; after them, in
// every state, the NPC's height truncated toward zero in the enemy's first word.
TEST_F(ZidPatrolRoot, EveryCopyRunsTheHandlersOfItsStateAndLeavesTheHeight) {
  struct Case {
    int32_t state;
    std::map<int, int32_t> sets;
    std::vector<int> runs;
    float y;
    int32_t word;
  };
  const std::vector<Case> cases = {
      {0, {{kWalkStart, 1}}, {kWalkStart, kWalkStep}, -3.7f, -3},
      {0, {{kWalkStart, 4}}, {kWalkStart, kWalkStep}, 12.9f, 12},
      {1, {{kWalkStep, 2}}, {kWalkStep}, 0.5f, 0},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}, -0.5f, 0},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}, 250.0f, 250},
      {3, {{kPauseStep, 4}}, {kPauseStep}, 7.0f, 7},
      {4, {{kNextPoint, 1}}, {kNextPoint}, -99.99f, -99},
      {5, {}, {}, 31.2f, 31},
      {99, {}, {}, -31.2f, -31},  // no suspended state in this root
      {-1, {}, {}, 1.0f, 1},
  };
  for_every_copy([&](const guest::CopyRow<ZidPatrolRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
      lay_out(c.state);
      calls.sets = c.sets;
      npc.pos().y() = c.y;
      enemy.vars(kZidHeightWord) = 0x5555;
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      expect_calls(c.runs, where);
      EXPECT_EQ(enemy.vars(kZidHeightWord), c.word) << where;
      EXPECT_EQ(npc.state_timer(), 12) << where;  // no set-up on a later call
    }
  });
}

// The first call's set-up: state 0, timer 0, the NPC back on the floor's handling and
// nothing else; a suspend request has no set-up of its own in this root.
TEST_F(ZidPatrolRoot, OnlyTheFirstCallSetsUp) {
  for_every_copy([&](const guest::CopyRow<ZidPatrolRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const uint32_t request : {0u, kEnemyAiRestartWaiting}) {
      const std::string where = "section " + std::to_string(row.section) + " request " + std::to_string(request);
      lay_out(3);
      enemy.ai_flags() |= request;
      enemy.flags() |= kEnemyStartsPursuing;
      testing::detection_block(rdram, ZidPatrol::kFrame).airborne() = 1;
      EXPECT_EQ(call_root(row.address, true), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), 0) << where;
      EXPECT_EQ(ai_counter(script), 77) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.flags(), 0x201u) << where;  // only 0x800 cleared
      EXPECT_EQ(npc.animation(), 0x00C40009u) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u | request) << where;
      EXPECT_EQ(enemy.flags(), 0x100u | kEnemyStartsPursuing) << where;
      expect_calls({kWalkStart, kWalkStep}, where);

      // A later call with the request set runs the state it finds.
      lay_out(3);
      enemy.ai_flags() |= request;
      call_root(row.address, false);
      EXPECT_EQ(npc.state_timer(), 12) << where;
      EXPECT_EQ(npc.flags(), 0xA01u) << where;
      expect_calls({kPauseStep}, where);
    }
  });
}

}  // namespace
}  // namespace zid_patrol_ai_main_test
}  // namespace game
