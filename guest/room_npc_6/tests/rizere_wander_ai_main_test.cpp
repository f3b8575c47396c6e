// The wandering Riz Ere's root, every room's copy called through the lookup with its
// section resident: the base handlers and the room's give-up copies are recording
// stand-ins, and the calls of each state are compared with the state table and the
// give-up chain as the game has them; the set-up is checked field by field.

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
#include "room_npc_6/rizere_behaviour.h"
#include "script_interpreter/native.h"

namespace game {
namespace rizere_wander_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kRoamBegin,
  kRoam,
  kPauseBegin,
  kPause,
  kNoticeBegin,
  kNotice,
  kPursueBegin,
  kPursue,
  kGiveUpStart,
  kFirstRun,
  kSecondRun,
  kRest,
  kWaitResume,
  kCallees
};

struct RizEreWander {
  using Copy = RizEreWanderRootCopy;
  static constexpr auto kRoot = &RizEreWanderAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kRizEreWanderAIMainCopies; }
  static constexpr int kCallees = rizere_wander_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 65.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<RizEreWander>;
constexpr auto kStandIns = testing::recording_stand_ins<RizEreWander>();

using testing::Floor;
using testing::floor_answer;
using testing::probe_floor;

void RizEreWander::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {call::enemy_ai_roam_begin.address,
                                           call::enemy_ai_roam.address,
                                           call::enemy_ai_pause_begin.address,
                                           call::enemy_ai_pause.address,
                                           call::enemy_ai_notice_begin.address,
                                           call::enemy_ai_notice.address,
                                           call::enemy_ai_pursue_begin.address,
                                           call::enemy_ai_pursue.address,
                                           copy.give_up_start,
                                           copy.give_up_first_run,
                                           copy.give_up_second_run,
                                           copy.give_up_rest,
                                           call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
}

class RizEreWanderRoot : public testing::BehaviourRootTest<RizEreWander> {
 protected:
  void lay_out(int32_t state) { lay_out_ground_scene(state, kAnimations, kNpc); }
};

// Through the lookup, every give-up address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(RizEreWanderRoot, EveryGiveUpCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {
      {&RizEreWanderRootCopy::give_up_start, &guest::copy_entry<&rizere_ai_give_up_start>},
      {&RizEreWanderRootCopy::give_up_first_run, &guest::copy_entry<&rizere_ai_give_up_first_run_step>},
      {&RizEreWanderRootCopy::give_up_second_run, &guest::copy_entry<&rizere_ai_give_up_second_run_step>},
      {&RizEreWanderRootCopy::give_up_rest, &guest::copy_entry<&rizere_ai_give_up_rest_step>}};
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair whatever the first has set, and the give-up
// chain only as far as each handler has just set the next state.
TEST_F(RizEreWanderRoot, EveryCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kRoamBegin, 1}}, {kRoamBegin, kRoam}},
      {0, {{kRoamBegin, 5}}, {kRoamBegin, kRoam}},
      {1, {{kRoam, 2}}, {kRoam}},
      {2, {}, {kPauseBegin, kPause}},
      {3, {{kPause, 0}}, {kPause}},
      {10, {{kNoticeBegin, 11}, {kNotice, 12}}, {kNoticeBegin, kNotice}},
      {11, {}, {kNotice}},
      {12, {{kPursueBegin, 13}}, {kPursueBegin, kPursue}},
      {12, {{kPursueBegin, 0}}, {kPursueBegin, kPursue}},
      {12, {{kPursueBegin, 13}, {kPursue, 14}}, {kPursueBegin, kPursue, kGiveUpStart}},
      {12,
       {{kPursueBegin, 13}, {kPursue, 14}, {kGiveUpStart, 15}, {kFirstRun, 16}, {kSecondRun, 17}},
       {kPursueBegin, kPursue, kGiveUpStart, kFirstRun, kSecondRun, kRest}},
      {13, {{kPursue, 14}, {kGiveUpStart, 15}}, {kPursue, kGiveUpStart, kFirstRun}},
      {13, {{kPursue, 15}}, {kPursue}},  // the chain starts at 14
      {13, {{kPursue, 12}}, {kPursue}},
      {14, {}, {kGiveUpStart}},
      {14, {{kGiveUpStart, 15}}, {kGiveUpStart, kFirstRun}},
      {14, {{kGiveUpStart, 16}}, {kGiveUpStart}},
      {15, {}, {kFirstRun}},
      {15, {{kFirstRun, 16}, {kSecondRun, 17}}, {kFirstRun, kSecondRun, kRest}},
      {16, {{kSecondRun, 17}}, {kSecondRun, kRest}},
      {16, {{kSecondRun, 0}}, {kSecondRun}},
      {17, {{kRest, 0}}, {kRest}},
      {99, {}, {kWaitResume}},
      {4, {}, {}},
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

// The set-up of the first call and of a suspend request, then that frame's dispatch.
TEST_F(RizEreWanderRoot, SetUpPicksTheStartingStateAndSnapsToTheFloor) {
  struct Setup {
    bool initial;
    uint32_t ai_bits, flag_bits;  // the suspend request, the start in pursuit
    int32_t flag_word;            // the territory's
    bool floor;
    int32_t state, saved;
    uint32_t npc_flags;
    std::vector<int> runs;
  };
  constexpr uint32_t k2 = kEnemyAiRestartWaiting, k30 = kEnemyStartsPursuing;
  // NPC flags before: 0xA01 (0x800 and 0x200 set); after: 0x800 cleared, 0x8/0x200 by the word.
  const std::vector<Setup> setups = {
      {true, 0, 0, 0, true, 0, 77, 0x201, {kRoamBegin, kRoam}},
      {true, 0, k30, 5, false, 12, 77, 0x009, {kPursueBegin, kPursue}},
      {true, k2, 0, -1, true, 99, 0, 0x009, {kWaitResume}},
      {false, k2, k30, 0, false, 99, 0, 0x201, {kWaitResume}},  // the request wins over the pursuit
      {false, k2, 0, 0, true, 99, 0, 0x201, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<RizEreWanderRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(s.state) +
                                " initial " + std::to_string(s.initial);
      lay_out(3);
      enemy.ai_flags() |= s.ai_bits;
      enemy.flags() |= s.flag_bits;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.flag_word;
      floor_answer.hit = s.floor;
      floor_answer.height = -31.5f;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;       // the request cleared ...
      EXPECT_EQ(enemy.flags(), 0x00000100u) << where;      // ... and the pursuit bit, whichever acted
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(calls.order, s.runs) << where;
      // From the NPC's top (y -20 plus height 26), 100 units down, with its mask.
      ASSERT_EQ(floor_answer.probes.size(), 1u) << where;
      EXPECT_EQ(floor_answer.probes[0], (std::array<float, 4>{14.5f, 6.0f, 3.0f, 100.0f})) << where;
      EXPECT_EQ(floor_answer.masks[0], 0x40000u) << where;
      EXPECT_EQ(npc.pos().y(), s.floor ? -31.5f : -20.0f) << where;
    }
    // Without a request a later call leaves everything to the handlers.
    lay_out(3);
    enemy.flags() |= k30;
    calls = Calls{};
    call_root(row.address, false);
    EXPECT_EQ(npc.state_timer(), 12);
    EXPECT_EQ(npc.flags(), 0xA01u);
    EXPECT_EQ(enemy.flags(), 0x100u | k30);
    EXPECT_EQ(calls.order, std::vector<int>{kPause});
  });
}

}  // namespace
}  // namespace rizere_wander_ai_main_test
}  // namespace game
