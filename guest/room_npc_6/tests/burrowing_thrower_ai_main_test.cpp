// The burrowing thrower's root, called through the lookup with its room's section
// resident: the room's handlers are recording stand-ins at the addresses its row names,
// and the calls of each state are compared with the state table as the game has
// it; the first call's set-up and the hold are checked field by field.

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
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_6/burrowing_thrower.h"
#include "script_interpreter/native.h"

namespace game {
namespace burrowing_thrower_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kRoamStart,
  kRoamStep,
  kSurfaceStart,
  kSurfaceStep,
  kCheckPlayer,
  kLaunch,
  kBurrowStart,
  kBurrowStep,
  kWaitResume,  // never called: the behaviour has no state 99
  kCallees
};

struct BurrowingThrower {
  using Copy = BurrowingThrowerRootCopy;
  static constexpr auto kRoot = &RevudOduzAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kRevudOduzAIMainCopies; }
  static constexpr int kCallees = burrowing_thrower_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 65.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<BurrowingThrower>;
constexpr auto kStandIns = testing::recording_stand_ins<BurrowingThrower>();

using testing::Floor;
using testing::floor_answer;
using testing::probe_floor;

void BurrowingThrower::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {copy.roam_start,   copy.roam_step,    copy.surface_start,
                                           copy.surface_step, copy.check_player, copy.launch,
                                           copy.burrow_start, copy.burrow_step,  call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
}

class BurrowingThrowerRoot : public testing::BehaviourRootTest<BurrowingThrower> {
 protected:
  void lay_out(int32_t state) { lay_out_ground_scene(state, kAnimations, kNpc); }
};

// Each state's handlers: the second of a pair whatever the first has set, the second of a
// chain only when the first has just set its state; nothing for the states left empty.
TEST_F(BurrowingThrowerRoot, TheCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kRoamStart, 1}}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStart, 7}}, {kRoamStart, kRoamStep}},
      {1, {{kRoamStep, 12}}, {kRoamStep}},
      {12, {{kSurfaceStart, 0}}, {kSurfaceStart, kSurfaceStep}},
      {13, {}, {kSurfaceStep}},
      {13, {{kSurfaceStep, 14}}, {kSurfaceStep, kCheckPlayer}},
      {13, {{kSurfaceStep, 14}, {kCheckPlayer, 15}}, {kSurfaceStep, kCheckPlayer}},  // one step of a chain
      {14, {{kCheckPlayer, 15}}, {kCheckPlayer, kLaunch}},
      {14, {{kCheckPlayer, 20}}, {kCheckPlayer}},
      {15, {{kLaunch, 20}}, {kLaunch}},
      {20, {{kBurrowStart, 21}}, {kBurrowStart}},
      {21, {{kBurrowStep, 0}}, {kBurrowStep}},
      {2, {}, {}},
      {11, {}, {}},
      {16, {}, {}},
      {19, {}, {}},
      {22, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state); }, [&](const std::string& where) {
    EXPECT_TRUE(floor_answer.probes.empty()) << where;  // no set-up on a later call
  });
}

// The first call's own set-up, which no suspend request runs, and the hold.
TEST_F(BurrowingThrowerRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
  struct Hold {
    bool initial;
    int32_t state;
    uint32_t hold;
    int8_t suspend;
    std::vector<int> runs;
    uint32_t ai_flags_after;
    int32_t state_after;
  };
  constexpr uint32_t k2 = kEnemyAiRestartWaiting;
  const std::vector<Hold> holds = {
      {true, 14, 0, 0, {kRoamStart, kRoamStep}, 0x2019, 0},
      {true, 14, k2, 3, {}, 0x2019 | k2, 0},  // set up, then held
      {false, 14, k2, 3, {}, 0x2001 | k2, 14},
      {false, 14, k2, 0, {kCheckPlayer}, 0x2001, 14},
      {false, 20, 0, 3, {kBurrowStart}, 0x2001, 20},  // the byte alone holds nothing
  };
  for_every_copy([&](const guest::CopyRow<BurrowingThrowerRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const Hold& h : holds) {
      const std::string where = "initial " + std::to_string(h.initial) + " hold " + std::to_string(h.hold) +
                                " suspend " + std::to_string(h.suspend);
      lay_out(h.state);
      enemy.ai_flags() |= h.hold;
      enemy.suspend_countdown() = h.suspend;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, h.initial), kScriptBlocked) << where;
      EXPECT_EQ(calls.order, h.runs) << where;
      EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
      EXPECT_EQ(enemy.ai_flags(), h.ai_flags_after) << where;
      EXPECT_EQ(ai_state(script), h.state_after) << where;
      // The set-up clears only the floor-handling flag; no animation, no floor probe.
      EXPECT_EQ(npc.flags(), h.initial ? 0x201u : 0xA01u) << where;
      EXPECT_EQ(npc.state_timer(), h.initial ? 0 : 12) << where;
      EXPECT_EQ(npc.animation(), 0x00C40009u) << where;
      EXPECT_TRUE(floor_answer.probes.empty()) << where;
    }
  });
}

}  // namespace
}  // namespace burrowing_thrower_ai_main_test
}  // namespace game
