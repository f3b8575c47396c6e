// The hovering spell caster's root, every room's copy called through the lookup with its
// section resident: every handler it may run is a recording stand-in at the address of
// that room's copy, and the calls of each frame are compared with the state table and its
// chains as the game has them; the first call's set-up is checked field by field.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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
#include "room_npc_4/spell_caster.h"
#include "room_npc_6/flying_zizozorad.h"
#include "script_interpreter/native.h"

namespace game {
namespace flying_zizozorad_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kHoverBegin,
  kCastBegin,
  kCountdown,
  kHover,
  kPlan,
  kStart,
  kFly,
  kWatch,
  kRelease,
  kRecover,
  kCooldown,
  kCallees
};
using C = FlyingZizozoradRootCopy;
constexpr addr_t C::*kCallee[] = {&C::hover_begin,    &C::cast_begin,   &C::cast_countdown, &C::hover_step,
                                  &C::relocate_plan,  &C::relocate_start, &C::relocate_step, &C::cast_watch,
                                  &C::cast_release,   &C::cast_recover, &C::cooldown_step};

struct FlyingZizozorad {
  using Copy = FlyingZizozoradRootCopy;
  static constexpr auto kRoot = &FlyingZizozoradAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kFlyingZizozoradAIMainCopies; }
  static constexpr int kCallees = flying_zizozorad_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 120.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<FlyingZizozorad>;
constexpr auto kStandIns = testing::recording_stand_ins<FlyingZizozorad>();

void FlyingZizozorad::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

class FlyingZizozoradRoot : public testing::BehaviourRootTest<FlyingZizozorad> {
 protected:
  void lay_out(int32_t state, uint32_t hold, int8_t suspend) {
    lay_out_frame(state, 6, {120, -45, 80, 60, 1});
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.ai_flags() = 0x2001 | hold;
    enemy.suspend_countdown() = suspend;
    NpcRecord(rdram, kNpc).draw_offset_y() = 7;
  }
};

// Through the lookup, every handler address a room's root calls is that room's copy of
// the family the state table names, registered in the root's own section: its own
// handlers' and the shared caster handlers' (both shapes of the watch start).
TEST_F(FlyingZizozoradRoot, EveryOwnCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {{&C::hover_begin, &guest::copy_entry<&spell_caster_watch_start>},
                                  {&C::cast_begin, &guest::copy_entry<&spell_caster_watch_start>},
                                  {&C::cast_countdown, &guest::copy_entry<&spell_caster_windup_wait>},
                                  {&C::hover_step, &guest::copy_entry<&flying_zizozorad_ai_hover_step>},
                                  {&C::relocate_plan, &guest::copy_entry<&flying_zizozorad_ai_relocate_plan>},
                                  {&C::relocate_start, &guest::copy_entry<&flying_zizozorad_ai_relocate_start>},
                                  {&C::relocate_step, &guest::copy_entry<&flying_zizozorad_ai_relocate_step>},
                                  {&C::cast_watch, &guest::copy_entry<&flying_zizozorad_ai_cast_watch>},
                                  {&C::cast_release, &guest::copy_entry<&flying_zizozorad_ai_cast_release>},
                                  {&C::cast_recover, &guest::copy_entry<&flying_zizozorad_ai_cast_recover>},
                                  {&C::cooldown_step, &guest::copy_entry<&flying_zizozorad_ai_cooldown_step>}};
  ASSERT_EQ(std::size(kFlyingZizozoradAIMainCopies), 2u);
  expect_callees_in_root_section(families);
}

// Every room's root runs the handler of the state and then each successor of its chain the
// handler before it has just set (after state 10 whatever it set), and nothing for the
// states the table leaves empty.
TEST_F(FlyingZizozoradRoot, EveryCopyRunsTheStateAndTheChainsItSets) {
  const std::vector<StateDispatch> cases = {
      {10, {}, {kHoverBegin, kHover}},
      {10, {{kHoverBegin, 3}}, {kHoverBegin, kHover}},  // the hover whatever the begin set
      {11, {{kHover, 15}}, {kHover}},
      {15, {}, {kPlan}},
      {15, {{kPlan, 16}}, {kPlan, kStart}},
      {15, {{kPlan, 16}, {kStart, 17}}, {kPlan, kStart, kFly}},
      {15, {{kPlan, 17}}, {kPlan}},
      {16, {{kStart, 17}, {kFly, 10}}, {kStart, kFly}},
      {17, {{kFly, 10}}, {kFly}},
      {20, {{kCastBegin, 21}}, {kCastBegin}},
      {21, {{kWatch, 22}}, {kWatch}},
      {22, {{kCountdown, 23}}, {kCountdown}},
      {23, {{kRelease, 24}}, {kRelease, kRecover}},
      {23, {{kRelease, 50}}, {kRelease}},
      {24, {{kRecover, 50}}, {kRecover}},
      {50, {{kCooldown, 10}}, {kCooldown}},
      {9, {}, {}},
      {12, {}, {}},
      {18, {}, {}},
      {25, {}, {}},
      {49, {}, {}},
      {51, {}, {}},
      {0, {}, {}},
      {-1, {}, {}},
      {INT32_MIN, {}, {}},
  };
  expect_dispatch(cases, [&](int32_t state) { lay_out(state, 0, 0); }, [&](const std::string& where) {
    EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -5) << where;
  });
}

// The first call's set-up and the hold.
TEST_F(FlyingZizozoradRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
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
      {true, 21, 0, 0, {kHoverBegin, kHover}, 0x2001, 10},
      {true, 21, kEnemyAiRestartWaiting, 4, {}, 0x2001 | kEnemyAiRestartWaiting, 10},
      {false, 21, kEnemyAiRestartWaiting, 0, {kWatch}, 0x2001, 21},
      {false, 21, kEnemyAiRestartWaiting, -1, {}, 0x2001 | kEnemyAiRestartWaiting, 21},
      {false, 50, 0, 4, {kCooldown}, 0x2001, 50},  // the byte alone holds nothing
  };
  for_every_copy([&](const guest::CopyRow<FlyingZizozoradRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const Hold& h : holds) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(h.initial) +
                                " hold " + std::to_string(h.hold) + " suspend " + std::to_string(h.suspend);
      lay_out(h.state, h.hold, h.suspend);
      npc.flags() = 0x00000201;
      npc.pos().y() = 36.789f;
      npc.state_timer() = 9;
      enemy.flags() = 0x00000100;
      enemy.vars(kCasterHoverPhase) = 70;
      enemy.vars(2) = 5;
      enemy.vars(kCasterBaseHeight) = 1;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, h.initial), kScriptBlocked) << where;
      EXPECT_EQ(calls.order, h.runs) << where;
      EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
      EXPECT_EQ(enemy.ai_flags(), h.flags_after) << where;
      EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), h.state_after) << where;
      EXPECT_EQ(npc.draw_offset_y(), -5) << where;  // suspended or not
      // The first call: flying flags, the caster's flag on both, the bob from the start,
      // and the NPC's height as the base, in hundredths truncated.
      EXPECT_EQ(npc.flags(), h.initial ? 0x00200009u : 0x00000201u) << where;
      EXPECT_EQ(enemy.flags(), h.initial ? 0x00200100u : 0x00000100u) << where;
      EXPECT_EQ(enemy.vars(kCasterHoverPhase), h.initial ? 0 : 70) << where;
      EXPECT_EQ(enemy.vars(2), h.initial ? 0 : 5) << where;
      EXPECT_EQ(enemy.vars(kCasterBaseHeight), h.initial ? 3678 : 1) << where;
      EXPECT_EQ(npc.state_timer(), h.initial ? 0 : 9) << where;
    }
  });
}

}  // namespace
}  // namespace flying_zizozorad_ai_main_test
}  // namespace game
