// The hopping behaviour's root, every room's copy called through the lookup with its
// section resident: every handler it may run is a recording stand-in at the address of
// that room's copy, and the calls of each state are compared with the state table as the
// game has it.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_5/hopping_behaviour.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace hopping_ai_main_test {
namespace {

using guest::addr_t;

// Guest addresses of the records a case fills in. kFrame hands five of them to the argument check,
// so lay_out and the check have to go on using the same constants.
constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kArgs = 0x80300D00;
// Stored at kArgs + 4 and looked for in the enemy's variable after each root call. A distinctive
// value, so a zero or another argument cannot pass for it.
constexpr int32_t kSecondArgument = 0x1234567;

// Indexes kCallee and kStandIns and names the handlers in the cases' sets and runs. kCallees stays
// last because it serves as the count.
enum Callee { kRoamStart, kRoamStep, kPauseStart, kPauseStep, kPursueStart, kPursueStep, kCountdown, kCallees };
constexpr addr_t HoppingRootCopy::*kCallee[] = {&HoppingRootCopy::roam_start,   &HoppingRootCopy::roam_step,
                                                &HoppingRootCopy::pause_start,  &HoppingRootCopy::pause_step,
                                                &HoppingRootCopy::pursue_start, &HoppingRootCopy::pursue_step,
                                                &HoppingRootCopy::countdown};

struct Hopping {
  using Copy = HoppingRootCopy;
  static constexpr auto kRoot = &HoppingAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kHoppingAIMainCopies; }
  static constexpr int kCallees = hopping_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs};
  // Mismatches are collected in faults instead of being asserted here, so each case can report
  // them along with its section and state.
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<Hopping>;
constexpr auto kStandIns = testing::recording_stand_ins<Hopping>();

// The handler addresses come from the row, so this has to run with the row of the room under test.
// The id 9 and kNpc given to the NPC lookup match the 9 that lay_out passes to lay_out_frame.
void Hopping::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<9, kNpc>>);
}

// Section and address must both match in one row. Rooms can share addresses, so the address alone
// would not tell whose copy it is.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names copies of its own room's handlers, and the trap name of its room.
TEST(HoppingRootCopies, NameTheirOwnRoomsHandlerCopies) {
  // Fixes the row count first, since the loops below would pass without checking anything on an
  // empty table.
  ASSERT_EQ(std::size(kHoppingAIMainCopies), 15u);
  for (const auto& row : kHoppingAIMainCopies) {
    const size_t s = row.section;
    const HoppingRootCopy& c = row.values;
    EXPECT_TRUE(placed(kHoppingAiRoamStartCopies, s, c.roam_start)) << s;
    EXPECT_TRUE(placed(kHoppingAiRoamStepCopies, s, c.roam_step)) << s;
    // The pause start and, further down, the countdown are looked up in tables without the hopping
    // prefix, unlike the other five handlers.
    EXPECT_TRUE(placed(kAiPauseStartCopies, s, c.pause_start)) << s;
    EXPECT_TRUE(placed(kHoppingAiPauseStepCopies, s, c.pause_step)) << s;
    EXPECT_TRUE(placed(kHoppingAiPursueStartCopies, s, c.pursue_start)) << s;
    EXPECT_TRUE(placed(kHoppingAiPursueStepCopies, s, c.pursue_step)) << s;
    EXPECT_TRUE(placed(kAiCountdownToRoamCopies, s, c.countdown)) << s;
    // The first six characters differ by room and are skipped; the rest must be the same for all
    // rows.
    EXPECT_EQ(std::string(c.name).substr(6), "_HoppingAI_Main") << s;
  }
  // Two rooms written out from the game's addresses of their copies.
  const std::map<size_t, std::array<addr_t, 8>> rooms = {
      {526, {0x80247A38, 0x802408A4, 0x80240AD4, 0x80240E0C, 0x80240ECC, 0x80241070, 0x80241150, 0x80241450}},
      {546, {0x80245980, 0x80241F14, 0x80242144, 0x8024247C, 0x8024253C, 0x802426E0, 0x802427C0, 0x80242AC0}}};
  // The seven handlers of section 546 lie 0x1670 above those of section 526 (0x80241F14 -
  // 0x802408A4), but the state table does not follow that shift, so it has to be written out
  // separately.
  for (const auto& row : kHoppingAIMainCopies) {
    if (const auto it = rooms.find(row.section); it != rooms.end()) {
      const HoppingRootCopy& c = row.values;
      // Same order as the arrays above: the state table first, then the handlers in the order of
      // Callee.
      const std::array<addr_t, 8> named = {c.state_table, c.roam_start,   c.roam_step,   c.pause_start,
                                           c.pause_step,  c.pursue_start, c.pursue_step, c.countdown};
      EXPECT_EQ(named, it->second) << row.section;
    }
  }
}

class HoppingRoot : public testing::BehaviourRootTest<Hopping> {
 protected:
  // Starts each case from values that a first call overwrites and a repeat call must leave:
  // counter 7, timer 33 and NPC flags 0x40A01. hold is added to the AI flags, and suspend is the
  // countdown that decides whether the hold lasts.
  void lay_out(int32_t state, uint32_t hold, int8_t suspend, uint32_t enemy_flags = 0x1) {
    // Comes first, so that the stores below have the last word on the records.
    lay_out_frame(state, 9, {-75, 310, 90, 40, 1});
    const ScriptInstance script(rdram, kScript);
    guest::store<int32_t>(rdram, kArgs + 4, kSecondArgument);
    ai_counter(script) = 7;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.flags() = enemy_flags;
    enemy.ai_flags() = 0x2001 | hold;
    enemy.suspend_countdown() = suspend;
    const NpcRecord npc(rdram, kNpc);
    // The first call's set-up turns this into 0x40009: it clears 0xA00 and sets 0x8.
    npc.flags() = 0x00040A01;
    npc.state_timer() = 33;
  }
};

// Through the lookup, every address a room's root calls is that room's copy of the
// family the state table names, registered in the root's own section.
TEST_F(HoppingRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<HoppingRootCopy>>(kHoppingAIMainCopies));
    const std::pair<addr_t HoppingRootCopy::*, recomp_func_t*> families[] = {
        {&HoppingRootCopy::roam_start, &guest::copy_entry<&hopping_ai_roam_start>},
        {&HoppingRootCopy::roam_step, &guest::copy_entry<&hopping_ai_roam_step>},
        {&HoppingRootCopy::pause_start, &guest::copy_entry<&ai_pause_start>},
        {&HoppingRootCopy::pause_step, &guest::copy_entry<&hopping_ai_pause_step>},
        {&HoppingRootCopy::pursue_start, &guest::copy_entry<&hopping_ai_pursue_start>},
        {&HoppingRootCopy::pursue_step, &guest::copy_entry<&hopping_ai_pursue_step>},
        {&HoppingRootCopy::countdown, &guest::copy_entry<&ai_countdown_to_roam>}};
    for (const auto& row : kHoppingAIMainCopies) {
      // Has to precede the lookup by address, which depends on the section that is resident.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const auto& [callee, entry] : families) {
        const addr_t address = row.values.*callee;
        FuncEntry found{};
        // Looks the callee up by its offset within the root's own section. A miss ends the child
        // here, as found would hold nothing to compare.
        ASSERT_TRUE(recomp::overlays::find_function_entry(recomp::overlays::section_position(row.section),
                                                          address - sections.at(row.section), found))
            << "section " << row.section << " at " << address;
        EXPECT_EQ(found.function, entry) << "section " << row.section << " at " << address;
        // The same handler must also be reached by plain address, which is how the root calls it.
        EXPECT_EQ(recomp::overlays::find_function(address), entry) << "section " << row.section << " at " << address;
      }
    }
  });
}

struct DispatchCase {
  int32_t state;
  std::map<int, int32_t> sets;
  std::vector<int> runs;
};

// Every room's root runs the handlers of each state: the second of the pairs 0 and 12
// whatever the first has set, the pause step after the pause start only on state 3, and
// nothing for the states the table leaves empty.
TEST_F(HoppingRoot, EveryCopyRunsTheHandlersOfItsState) {
  // In state 2 the pause step depends on what the start leaves: 3 runs both, while 12, or an
  // untouched 2, runs the start alone. In state 0 the roam step follows even when the start leaves
  // 7.
  const std::vector<DispatchCase> cases = {
      {0, {{kRoamStart, 1}}, {kRoamStart, kRoamStep}},
      {0, {{kRoamStart, 7}}, {kRoamStart, kRoamStep}},
      {1, {{kRoamStep, 2}}, {kRoamStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 12}}, {kPauseStart}},
      {2, {}, {kPauseStart}},
      {3, {}, {kPauseStep}},
      {12, {{kPursueStart, 13}}, {kPursueStart, kPursueStep}},
      {12, {{kPursueStart, 0}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 14}}, {kPursueStep}},
      {14, {{kCountdown, 0}}, {kCountdown}},
      {4, {}, {}},
      {10, {}, {}},
      {11, {}, {}},
      {15, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
  };
  // One child a room: a stand-in stays at its address for the process, and one room's
  // root may lie where another room's handler does.
  for (const auto& row : kHoppingAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<HoppingRootCopy>>(kHoppingAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&HoppingAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const DispatchCase& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state, 0, 0);
        calls = Calls{};
        // Set after the reset above, which would otherwise wipe it.
        calls.sets = c.sets;
        // The root reports itself blocked for each case, including states such as 99 and -1 that
        // run no handler.
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        const EnemyRecord enemy(rdram, kEnemy);
        EXPECT_EQ(enemy.vars(kHoppingSecondArgument), kSecondArgument) << where;
        EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;  // no set-up on a repeat call
        EXPECT_EQ(NpcRecord(rdram, kNpc).flags(), 0x00040A01u) << where;
        EXPECT_EQ(ai_counter(ScriptInstance(rdram, kScript)), 7) << where;
      }
    });
  }
}

// The first call's set-up, the start in pursuit and the hold, on one room's copy.
TEST_F(HoppingRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<HoppingRootCopy>>(kHoppingAIMainCopies));
    const auto& row = kHoppingAIMainCopies[8];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    stand_in_at(row.values);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    // The first four fields are the input; the rest is what the root must run and leave behind.
    struct Hold {
      bool initial;
      uint32_t enemy_flags;
      uint32_t hold;
      int8_t suspend;
      std::vector<int> runs;
      int32_t state_after;
      uint32_t enemy_flags_after, ai_flags_after, npc_flags_after;
      int16_t timer_after;
      int32_t counter_after;
    };
    // From state 3 (a repeat runs the pause step), NPC flags 0x40A01, AI flags 0x2001.
    const std::vector<Hold> holds = {
        {true, 0x1, 0, 0, {kRoamStart, kRoamStep}, 0, 0x1, 0x2019, 0x00040009, 0, 0},
        {true, 0x40000001, 0, 0, {kPursueStart, kPursueStep}, 12, 0x1, 0x2019, 0x00040009, 0, 0},
        {true, 0x40000001, kEnemyAiRestartWaiting, 4, {}, 12, 0x1, 0x201D, 0x00040009, 0, 0},
        {true, 0x1, kEnemyAiRestartWaiting, -1, {}, 0, 0x1, 0x201D, 0x00040009, 0, 0},
        {false, 0x40000001, kEnemyAiRestartWaiting, 0, {kPauseStep}, 3, 0x40000001, 0x2001, 0x00040A01, 33, 7},
        {false, 0x40000001, kEnemyAiRestartWaiting, 2, {}, 3, 0x40000001, 0x2005, 0x00040A01, 33, 7},
        {false, 0x1, 0, 4, {kPauseStep}, 3, 0x1, 0x2001, 0x00040A01, 33, 7},
    };
    // On a first call enemy flag 0x40000000 selects state 12 and is cleared, and the AI flags gain
    // 0x18 (0x2001 to 0x2019). The waiting bit, 0x4, stops the handlers while the countdown is not
    // 0, so 4 and -1 both hold; at 0 the bit is cleared and the handlers run in that same call.
    // Without the bit a countdown of 4 holds nothing.
    for (const Hold& h : holds) {
      const std::string where = "initial " + std::to_string(h.initial) + " flags " + std::to_string(h.enemy_flags) +
                                " hold " + std::to_string(h.hold) + " suspend " + std::to_string(h.suspend);
      // State 3 is neither of the states a first call sets, 0 and 12, so a missing write would
      // show.
      lay_out(3, h.hold, h.suspend, h.enemy_flags);
      // No sets are given, so the state compared below is the one the root itself wrote.
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, h.initial), kScriptBlocked) << where;
      EXPECT_EQ(calls.order, h.runs) << where;
      EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
      EXPECT_EQ(ai_state(script), h.state_after) << where;
      EXPECT_EQ(enemy.flags(), h.enemy_flags_after) << where;
      EXPECT_EQ(enemy.ai_flags(), h.ai_flags_after) << where;
      EXPECT_EQ(npc.flags(), h.npc_flags_after) << where;
      EXPECT_EQ(npc.state_timer(), h.timer_after) << where;
      EXPECT_EQ(ai_counter(script), h.counter_after) << where;
      EXPECT_EQ(enemy.vars(kHoppingSecondArgument), kSecondArgument) << where;  // suspended or not
    }
  });
}

}  // namespace
}  // namespace hopping_ai_main_test
}  // namespace game
