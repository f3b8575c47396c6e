// The Zavirazovo's root, every room's copy called through the lookup with its section
// resident: the set-up and every handler it may run are recording stand-ins at the
// addresses of that room's copies, and the calls of each frame are compared with the
// state table and its successors as the game has them.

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
#include "room_npc_6/zavirazovo.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace zavirazovo_ai_main_test {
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
  kDiveStart,
  kDiveStep,
  kClimbStep,
  kCountdown,
  kCallees
};
using C = ZavirazovoRootCopy;
constexpr addr_t C::*kCallee[] = {&C::init,           &C::roam_start,  &C::roam_step,      &C::pause_start,
                                  &C::pause_step,     &C::face_player, &C::alert_bob_step, &C::dive_start,
                                  &C::dive_step,      &C::climb_step,  &C::countdown_to_roam};

struct Zavirazovo {
  using Copy = ZavirazovoRootCopy;
  static constexpr auto kRoot = &ZavirazovoAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kZavirazovoAIMainCopies; }
  static constexpr int kCallees = zavirazovo_ai_main_test::kCallees;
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
Calls& calls = testing::handler_calls<Zavirazovo>;
constexpr auto kStandIns = testing::recording_stand_ins<Zavirazovo>();

void Zavirazovo::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

class ZavirazovoRoot : public testing::BehaviourRootTest<Zavirazovo> {
 protected:
  void lay_out(int32_t state, uint32_t hold, int8_t suspend) {
    lay_out_frame(state, 6, {120, -45, 80, 60, 1});
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.ai_flags() = 0x2001 | hold;
    enemy.suspend_countdown() = suspend;
    NpcRecord(rdram, kNpc).draw_offset_y() = 7;
    NpcRecord(rdram, kNpc).collision_height() = -7;
    enemy.vars(kZavirazovoSavedHeight) = 5;
  }
};

// Through the lookup, every address a room's root calls is that room's copy of the
// family the state table names, registered in the root's own section.
TEST_F(ZavirazovoRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {{&C::init, &guest::copy_entry<&flying_ai_init>},
                                  {&C::roam_start, &guest::copy_entry<&flying_ai_roam_start>},
                                  {&C::roam_step, &guest::copy_entry<&flying_ai_roam_step>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::pause_step, &guest::copy_entry<&flying_ai_pause_step>},
                                  {&C::face_player, &guest::copy_entry<&ai_face_player_start>},
                                  {&C::alert_bob_step, &guest::copy_entry<&flying_ai_alert_bob_step>},
                                  {&C::dive_start, &guest::copy_entry<&zavirazovo_ai_dive_start>},
                                  {&C::dive_step, &guest::copy_entry<&zavirazovo_ai_dive_step>},
                                  {&C::climb_step, &guest::copy_entry<&zavirazovo_ai_climb_step>},
                                  {&C::countdown_to_roam, &guest::copy_entry<&ai_countdown_to_roam>}};
  ASSERT_EQ(std::size(kZavirazovoAIMainCopies), 4u);
  expect_callees_in_root_section(families);
}

// Every room's root runs the handler of the state and then each successor the handler
// before it has just set (after states 0 and 2 whatever they set), and nothing for the
// states the table leaves empty.
TEST_F(ZavirazovoRoot, EveryCopyRunsTheStateAndTheSuccessorsItSets) {
  const std::vector<StateDispatch> cases = {
      {0, {}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStart, 7}, {kRoamStep, 1}}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStep, 2}}, {kRoamStart, kRoamStep, kPauseStart, kPauseStep}},
      {0,
       {{kRoamStep, 2}, {kPauseStep, 10}, {kFacePlayer, 11}, {kAlertBob, 12}, {kDiveStart, 13}, {kDiveStep, 14},
        {kClimbStep, 15}, {kCountdown, 0}},
       {kRoamStart, kRoamStep, kPauseStart, kPauseStep, kFacePlayer, kAlertBob, kDiveStart, kDiveStep, kClimbStep,
        kCountdown}},
      {1, {{kRoamStep, 10}}, {kRoamStep}},
      {1, {{kRoamStep, 12}}, {kRoamStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {3, {{kPauseStep, 12}}, {kPauseStep}},
      {3, {{kPauseStep, 10}}, {kPauseStep, kFacePlayer}},
      {10, {{kFacePlayer, 11}}, {kFacePlayer, kAlertBob}},
      {11, {{kAlertBob, 12}}, {kAlertBob, kDiveStart}},
      {11, {{kAlertBob, 12}, {kDiveStart, 13}}, {kAlertBob, kDiveStart, kDiveStep}},
      {12, {{kDiveStart, 14}}, {kDiveStart}},
      {13, {{kDiveStep, 14}, {kClimbStep, 15}}, {kDiveStep, kClimbStep, kCountdown}},
      {13, {}, {kDiveStep}},
      {14, {{kClimbStep, 0}}, {kClimbStep}},
      {15, {{kCountdown, 0}}, {kCountdown}},
      {15, {{kCountdown, 15}}, {kCountdown}},
      {4, {}, {}},
      {9, {}, {}},
      {16, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state, 0, 0); }, [&](const std::string& where) {
    EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -3) << where;
  });
}

// The first call's set-up, which leaves state 0 whatever it set, and the hold.
TEST_F(ZavirazovoRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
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
      {false, 13, kEnemyAiRestartWaiting, 0, {kDiveStep}, 0x2001, 13},
      {false, 13, kEnemyAiRestartWaiting, -1, {}, 0x2001 | kEnemyAiRestartWaiting, 13},
      {false, 3, 0, 4, {kPauseStep}, 0x2001, 3},  // the byte alone holds nothing
  };
  for_every_copy([&](const guest::CopyRow<ZavirazovoRootCopy>& row) {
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
      EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -3) << where;  // suspended or not
      // The first call keeps the NPC's own height, sign and all, for the dives.
      EXPECT_EQ(enemy.vars(kZavirazovoSavedHeight), h.initial ? -7 : 5) << where;
    }
  });
}

}  // namespace
}  // namespace zavirazovo_ai_main_test
}  // namespace game
