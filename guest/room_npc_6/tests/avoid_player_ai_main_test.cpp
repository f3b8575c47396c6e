// The avoid-player behaviour's root, every room's copy called through the lookup with its
// section resident: the base handlers and the room's own handlers are recording
// stand-ins, and the calls of each state are compared with the state table as the
// game has it; the set-up is checked field by field.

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
#include "room_npc_6/avoid_player.h"
#include "script_interpreter/native.h"

namespace game {
namespace avoid_player_ai_main_test {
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
  kFleeStart,
  kFleeStep,
  kGiveUpWait,
  kWaitResume,
  kCallees
};

struct AvoidPlayer {
  using Copy = AvoidPlayerRootCopy;
  static constexpr auto kRoot = &AvoidPlayerAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kAvoidPlayerAIMainCopies; }
  static constexpr size_t kCopyCount = 2;  // flo_08's and omo_01's
  static constexpr int kCallees = avoid_player_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<AvoidPlayer>;
constexpr auto kStandIns = testing::recording_stand_ins<AvoidPlayer>();

using testing::Floor;
using testing::floor_answer;
using testing::probe_floor;

void AvoidPlayer::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {call::enemy_ai_roam_begin.address,
                                           call::enemy_ai_roam.address,
                                           call::enemy_ai_pause_begin.address,
                                           call::enemy_ai_pause.address,
                                           call::enemy_ai_notice_begin.address,
                                           call::enemy_ai_notice.address,
                                           copy.flee_start,
                                           copy.flee_step,
                                           copy.give_up_wait,
                                           call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
}

class AvoidPlayerRoot : public testing::BehaviourRootTest<AvoidPlayer> {
 protected:
  void lay_out(int32_t state) { lay_out_ground_scene(state, kAnimations, kNpc); }
};

// Through the lookup, every address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(AvoidPlayerRoot, EveryOwnCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {
      {&AvoidPlayerRootCopy::flee_start, &guest::copy_entry<&avoid_player_ai_flee_start>},
      {&AvoidPlayerRootCopy::flee_step, &guest::copy_entry<&avoid_player_ai_flee_step>},
      {&AvoidPlayerRootCopy::give_up_wait, &guest::copy_entry<&avoid_player_ai_give_up_wait>}};
  ASSERT_FALSE(std::empty(kAvoidPlayerAIMainCopies));
  expect_callees_in_root_section(families);
}

// Each state's handlers, the second of a pair whatever the first has set, and nothing
// for the states the table leaves empty.
TEST_F(AvoidPlayerRoot, EveryCopyRunsTheHandlersOfItsState) {
  const std::vector<StateDispatch> cases = {
      {0, {{kRoamBegin, 1}}, {kRoamBegin, kRoam}},
      {1, {{kRoam, 2}}, {kRoam}},
      {2, {}, {kPauseBegin, kPause}},
      {3, {{kPause, 12}}, {kPause}},
      {10, {{kNoticeBegin, 11}, {kNotice, 12}}, {kNoticeBegin, kNotice}},
      {11, {}, {kNotice}},
      {12, {{kFleeStart, 13}}, {kFleeStart, kFleeStep}},
      {12, {{kFleeStart, 5}}, {kFleeStart, kFleeStep}},  // the second whatever the first set
      {13, {{kFleeStep, 14}}, {kFleeStep}},
      {13, {{kFleeStep, 12}}, {kFleeStep}},
      {14, {{kGiveUpWait, 0}}, {kGiveUpWait}},
      {99, {}, {kWaitResume}},
      {4, {}, {}},
      {9, {}, {}},
      {15, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state); }, [&](const std::string& where) {
    EXPECT_TRUE(floor_answer.probes.empty()) << where;  // no set-up on a later call
  });
}

// The set-up of the first call and of a suspend request, then that frame's dispatch. The
// start-in-pursuit bit plays no part and stays as it was; no floor is probed.
TEST_F(AvoidPlayerRoot, SetUpPicksTheStartingStateWithoutThePursuitBit) {
  struct Setup {
    bool initial;
    uint32_t ai_bits, flag_bits;  // the suspend request, the start in pursuit
    int32_t flag_word;            // the territory's
    int32_t state, saved;
    uint32_t npc_flags;
    std::vector<int> runs;
  };
  constexpr uint32_t k2 = kEnemyAiRestartWaiting, k30 = kEnemyStartsPursuing;
  // NPC flags before: 0xA01 (0x800 and 0x200 set); after: 0x800 cleared, 0x8/0x200 by the word.
  const std::vector<Setup> setups = {
      {true, 0, 0, 0, 0, 77, 0x201, {kRoamBegin, kRoam}},
      {true, 0, k30, 5, 0, 77, 0x009, {kRoamBegin, kRoam}},
      {true, k2, 0, -1, 99, 0, 0x009, {kWaitResume}},
      {false, k2, k30, 0, 99, 0, 0x201, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<AvoidPlayerRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(s.state) +
                                " initial " + std::to_string(s.initial) + " bits " + std::to_string(s.flag_bits);
      lay_out(3);
      enemy.ai_flags() |= s.ai_bits;
      enemy.flags() |= s.flag_bits;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.flag_word;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;
      EXPECT_EQ(enemy.flags(), 0x00000100u | s.flag_bits) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(calls.order, s.runs) << where;
      EXPECT_TRUE(floor_answer.probes.empty()) << where;
      EXPECT_EQ(npc.pos().y(), -20.0f) << where;
    }
    // Without a request a later call leaves everything to the handlers.
    lay_out(3);
    calls = Calls{};
    call_root(row.address, false);
    EXPECT_EQ(npc.state_timer(), 12);
    EXPECT_EQ(npc.flags(), 0xA01u);
    EXPECT_EQ(calls.order, std::vector<int>{kPause});
  });
}

}  // namespace
}  // namespace avoid_player_ai_main_test
}  // namespace game
