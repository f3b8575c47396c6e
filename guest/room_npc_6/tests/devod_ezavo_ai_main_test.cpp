// The Devod Ezavo's root, called through the lookup with its room's section resident: the
// room's handlers are recording stand-ins at the addresses its row names, and the calls of
// each state are compared with the state table as the game has it; the first
// call's set-up is checked field by field, and a suspend request is shown to hold nothing.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_6/devod_ezavo_hopping.h"
#include "script_interpreter/native.h"

namespace game {
namespace devod_ezavo_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kRoamStart,
  kPursueStart,
  kRoamStep,
  kPauseStart,
  kPauseStep,
  kPursueStep,
  kCountdown,
  kWaitResume,  // never called: the behaviour has no state 99
  kCallees
};

struct DevodEzavo {
  using Copy = DevodEzavoRootCopy;
  static constexpr auto kRoot = &DevodEzavoAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kDevodEzavoAIMainCopies; }
  static constexpr size_t kCopyCount = 3;
  static constexpr int kCallees = devod_ezavo_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<DevodEzavo>;
constexpr auto kStandIns = testing::recording_stand_ins<DevodEzavo>();

void DevodEzavo::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {
      copy.roam_start, copy.pursue_start, copy.roam_step, copy.pause_start,
      copy.pause_step, copy.pursue_step,  copy.countdown, call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

class DevodEzavoRoot : public testing::BehaviourRootTest<DevodEzavo> {
 protected:
  void lay_out(int32_t state) {
    lay_out_frame(state, 6, {-75, 310, 90, 40, 1});
    ai_counter(script) = 77;
    enemy.ai_flags() = 0x2001;
    enemy.flags() = 0x00000100;
    npc.flags() = 0x00040A01;
    npc.state_timer() = 12;
    npc.animation() = 0x00C40009;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The state table: the pairs run their second handler whatever the first has set, the
// single handlers never chain, and the states without a handler run nothing.
TEST_F(DevodEzavoRoot, TheCopyRunsTheHandlersOfItsState) {
  struct Dispatch {
    int32_t state;
    std::map<int, int32_t> sets;
    std::vector<int> runs;
  };
  const std::vector<Dispatch> cases = {
      {0, {{kRoamStart, 1}}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStart, 5}}, {kRoamStart, kRoamStep}},
      {1, {}, {kRoamStep}},
      {1, {{kRoamStep, 2}}, {kRoamStep}},
      {1, {{kRoamStep, 12}}, {kRoamStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {3, {{kPauseStep, 0}}, {kPauseStep}},
      {12, {{kPursueStart, 13}}, {kPursueStart, kPursueStep}},
      {12, {{kPursueStart, 99}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 12}}, {kPursueStep}},
      {13, {{kPursueStep, 14}}, {kPursueStep}},
      {14, {{kCountdown, 0}}, {kCountdown}},
      {4, {}, {}},
      {10, {}, {}},
      {11, {}, {}},
      {15, {}, {}},
      {30, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
      {-12, {}, {}},
  };
  for_every_copy([&](const guest::CopyRow<DevodEzavoRootCopy>& row) {
    for (const Dispatch& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " sets " + std::to_string(c.sets.size());
      lay_out(c.state);
      calls = Calls{};
      calls.sets = c.sets;
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      expect_calls(c.runs, where);
      // A later call sets nothing up.
      EXPECT_EQ(npc.flags(), 0x00040A01u) << where;
      EXPECT_EQ(npc.state_timer(), 12) << where;
      EXPECT_EQ(ai_counter(script), 77) << where;
    }
  });
}

// The first call's set-up, in state 0 or, on the enemy's start-in-pursuit bit, in state 12
// with the bit cleared; neither the enemy's suspend request nor its suspend byte is read.
TEST_F(DevodEzavoRoot, FirstCallSetsUpAndNoSuspendHolds) {
  struct Setup {
    bool initial;
    int32_t state;
    uint32_t enemy_flags;
    uint32_t ai_flags;
    int8_t suspend;
    std::vector<int> runs;
    uint32_t enemy_flags_after;
    int32_t state_after;
  };
  constexpr uint32_t kPursuit = 0x40000000;
  constexpr uint32_t kSuspend = 0x4;
  const std::vector<Setup> setups = {
      {true, 14, 0x100, 0x2001, 0, {kRoamStart, kRoamStep}, 0x100, 0},
      {true, 3, 0x100 | kPursuit, 0x2001, 0, {kPursueStart, kPursueStep}, 0x100, 12},
      {true, -5, 0x100, 0x2001 | kSuspend, 3, {kRoamStart, kRoamStep}, 0x100, 0},
      {true, 99, 0x100 | kPursuit, 0x2001 | kSuspend, 3, {kPursueStart, kPursueStep}, 0x100, 12},
      {false, 13, 0x100 | kPursuit, 0x2001 | kSuspend, 3, {kPursueStep}, 0x100 | kPursuit, 13},
      {false, 1, 0x100, 0x2001 | kSuspend, 0, {kRoamStep}, 0x100, 1},
  };
  for_every_copy([&](const guest::CopyRow<DevodEzavoRootCopy>& row) {
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(s.initial) +
                                " state " + std::to_string(s.state) + " flags " + std::to_string(s.enemy_flags);
      lay_out(s.state);
      enemy.flags() = s.enemy_flags;
      enemy.ai_flags() = s.ai_flags;
      enemy.suspend_countdown() = s.suspend;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      expect_calls(s.runs, where);
      EXPECT_EQ(enemy.flags(), s.enemy_flags_after) << where;
      EXPECT_EQ(enemy.ai_flags(), s.ai_flags) << where;
      EXPECT_EQ(enemy.suspend_countdown(), s.suspend) << where;
      EXPECT_EQ(ai_state(script), s.state_after) << where;
      // 0x800 and 0x200 cleared, 0x8 set; the timer and the work word cleared; the
      // animation kept.
      EXPECT_EQ(npc.flags(), s.initial ? 0x00040009u : 0x00040A01u) << where;
      EXPECT_EQ(npc.state_timer(), s.initial ? 0 : 12) << where;
      EXPECT_EQ(ai_counter(script), s.initial ? 0 : 77) << where;
      EXPECT_EQ(npc.animation(), 0x00C40009u) << where;
    }
  });
}

int32_t draw_five(guest::Rdram, int32_t bound) {
  EXPECT_EQ(bound, 5);
  return 5;
}
template <int32_t State>
void base_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  calls.order.push_back(100 + State);
  ai_state(script) = State;
  NpcRecord(rdram, kNpc).vertical_speed() = -2.0f;
}

// The root with its room's own hop starts behind it (the base starts, the draw and the
// flights are stand-ins): the first call's hop leaves at 13 under the gravity of 1.5, and
// on the start-in-pursuit bit the chasing hop at 10, each followed by its flight's frame.
TEST_F(DevodEzavoRoot, TheFirstCallLaunchesItsRoomsHop) {
  struct Launch {
    uint32_t enemy_flags;
    std::vector<int> runs;
    float take_off;
    int32_t state_after;
  };
  const std::vector<Launch> launches = {{0x100, {101, kRoamStep}, 13.0f, 1},
                                        {0x40000100, {113, kPursueStep}, 10.0f, 13}};
  for (const auto& row : kDevodEzavoAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      using recomp::overlays::replace_function;
      const auto sections = guest::testing::bind_copy_sections(
          std::span<const guest::CopyRow<DevodEzavoRootCopy>>(kDevodEzavoAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&DevodEzavoAI_Main>(row, sections));
      replace_function(row.values.roam_step, kStandIns[kRoamStep]);
      replace_function(row.values.pursue_step, kStandIns[kPursueStep]);
      replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
      replace_function(call::random_number.address, &guest::entry<&draw_five>);
      replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&base_start<1>>);
      replace_function(call::enemy_ai_pursue_begin.address, &guest::entry<&base_start<13>>);
      for (const Launch& l : launches) {
        const std::string where = "section " + std::to_string(row.section) + " flags " + std::to_string(l.enemy_flags);
        lay_out(7);
        enemy.flags() = l.enemy_flags;
        npc.jump_scale() = 0.5f;
        calls = Calls{};
        EXPECT_EQ(call_root(row.address, true), kScriptBlocked) << where;
        expect_calls(l.runs, where);
        EXPECT_EQ(npc.vertical_speed(), l.take_off) << where;
        EXPECT_EQ(npc.jump_scale(), 1.5f) << where;
        EXPECT_EQ(ai_state(script), l.state_after) << where;
      }
    });
  }
}

}  // namespace
}  // namespace devod_ezavo_ai_main_test
}  // namespace game
