// The flying behaviour's root, every room's copy called through the lookup with its
// section resident: the set-up and every handler it may run are recording stand-ins at
// the addresses of that room's copies, and the calls of each state are compared with the
// state table as the game has it.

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
#include "room_npc_1/flying_pursue.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"
#include "room_shared_7/ai_pause_start.h"
#include "script_interpreter/native.h"

namespace game {
namespace flying_ai_main_test {
namespace {

using guest::addr_t;

// Checks the flying root in two ways. The tables are compared first, so that each room's row names
// handlers placed in its own section, and the lookup must find the expected bodies at those
// addresses. The root is then called with the handlers replaced by recorders, which note the order
// of the calls, check the arguments and set the state a case asks for. The recorders and the root
// work on records laid out at the fixed guest addresses below, so the expected arguments are known
// in advance.
constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kArgs = 0x80300D00;

// Numbers the root's callees for the recorded order. The order must match kCallee, since the same
// index picks the address to replace and the recorder put there; kCallees is the count.
enum Callee {
  kInit,
  kRoamStart,
  kRoamStep,
  kPauseStart,
  kPauseStep,
  kFacePlayer,
  kAlertBob,
  kPursueStart,
  kPursueDelay,
  kPursueStep,
  kCallees
};
// The member of the copy's row that holds the address of each Callee, in the order of the enum.
constexpr addr_t FlyingRootCopy::*kCallee[] = {&FlyingRootCopy::init,           &FlyingRootCopy::roam_start,
                                               &FlyingRootCopy::roam_step,      &FlyingRootCopy::pause_start,
                                               &FlyingRootCopy::pause_step,     &FlyingRootCopy::face_player,
                                               &FlyingRootCopy::alert_bob_step, &FlyingRootCopy::pursue_start,
                                               &FlyingRootCopy::pursue_delay,   &FlyingRootCopy::pursue_step};

// Describes this root to the shared behaviour-root test code: its function, its copies, the number
// of its callees and how to check and replace them.
struct Flying {
  using Copy = FlyingRootCopy;
  static constexpr auto kRoot = &FlyingAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kFlyingAIMainCopies; }
  static constexpr int kCallees = flying_ai_main_test::kCallees;
  // The 120 is the height band that the root gives to the territory view, so a changed band shows
  // up as a fault in a handler's arguments.
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 120.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    // The set-up takes the NPC and the enemy first and no territory view, so its registers are
    // checked by hand; the other callees share one argument list and the common check.
    if (handler != kInit)
      return testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
    if (static_cast<addr_t>(ctx->r4) != kNpc || static_cast<addr_t>(ctx->r5) != kEnemy ||
        static_cast<addr_t>(ctx->r6) != kScript || static_cast<addr_t>(ctx->r7) != kSettings)
      faults.push_back("the set-up: not (npc, enemy, script, settings)");
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<Flying>;
constexpr auto kStandIns = testing::recording_stand_ins<Flying>();

void Flying::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  // The lookup of the NPC is replaced as well; the 6 is the same number that lay_out passes to the
  // frame.
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

// Tells whether a family has a row with both this section and this address. Asking for the pair
// matters, because rooms can share an address range and an address alone could match another
// room's copy.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names copies of its own room: the families' own rows where they are
// built, and the game's addresses of them for two rooms where they are not.
TEST(FlyingRootCopies, NameTheirOwnRoomsHandlerCopies) {
  // A fixed count stops the test if the table shrinks; over an empty table the loops below would
  // pass without checking anything.
  ASSERT_EQ(std::size(kFlyingAIMainCopies), 33u);
  for (const auto& row : kFlyingAIMainCopies) {
    const size_t s = row.section;
    const FlyingRootCopy& c = row.values;
    EXPECT_TRUE(placed(kFlyingAiRoamStepCopies, s, c.roam_step)) << s;
    EXPECT_TRUE(placed(kAiPauseStartCopies, s, c.pause_start)) << s;
    EXPECT_TRUE(placed(kAiFacePlayerStartCopies, s, c.face_player)) << s;
    EXPECT_TRUE(placed(kFlyingAiAlertBobStepCopies, s, c.alert_bob_step)) << s;
    EXPECT_TRUE(placed(kFlyingAiPursueStartCopies, s, c.pursue_start)) << s;
    EXPECT_TRUE(placed(kAiPursueDelayStepCopies, s, c.pursue_delay)) << s;
    EXPECT_TRUE(placed(kFlyingAiPursueStepCopies, s, c.pursue_step)) << s;
  }
  // For these two sections the addresses are written out, in the order set-up, roam start, pause
  // step, which is also the order of the array compared with them.
  const std::map<size_t, std::array<addr_t, 3>> unbuilt = {{320, {0x802425D8, 0x802413F0, 0x80241C88}},
                                                           {680, {0x8024219C, 0x80240FB4, 0x8024184C}}};
  for (const auto& row : kFlyingAIMainCopies) {
    if (const auto it = unbuilt.find(row.section); it != unbuilt.end()) {
      const std::array<addr_t, 3> named = {row.values.init, row.values.roam_start, row.values.pause_step};
      EXPECT_EQ(named, it->second) << row.section;
    }
  }
  // The pause start of a room with two: the one the pause start's table gives the flying root.
  for (const auto& row : kFlyingAIMainCopies) {
    if (row.section == 429) {
      EXPECT_EQ(row.values.pause_start, 0x802425F0u);
    }
  }
}

// One call of the root: the state it starts in, the state that chosen handlers write when they
// run, and the handlers expected, in order.
struct DispatchCase {
  int32_t state;
  std::map<int, int32_t> sets;
  std::vector<int> runs;
};

class FlyingRoot : public testing::BehaviourRootTest<Flying> {
 protected:
  // Lays out the records for one call. The flags start with bits beside the hold, so a test can
  // see that they are kept, and the draw offset starts at 5, so the -2 expected later must have
  // been written by the root.
  void lay_out(int32_t state, uint32_t hold, int8_t suspend) {
    lay_out_frame(state, 6, {-75, 310, 90, 0, 0});
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.ai_flags() = 0x2001 | hold;
    enemy.suspend_countdown() = suspend;
    NpcRecord(rdram, kNpc).draw_offset_y() = 5;
  }
};

// Through the lookup, every address a room's root calls is that room's copy of the
// family the state table names, registered in the root's own section.
TEST_F(FlyingRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<FlyingRootCopy>>(kFlyingAIMainCopies));
    // Pairs each address in the root's row with the body that must answer there, including the
    // three that the static comparison leaves to the written-out addresses.
    const std::pair<addr_t FlyingRootCopy::*, recomp_func_t*> families[] = {
        {&FlyingRootCopy::init, &guest::copy_entry<&flying_ai_init>},
        {&FlyingRootCopy::roam_start, &guest::copy_entry<&flying_ai_roam_start>},
        {&FlyingRootCopy::roam_step, &guest::copy_entry<&flying_ai_roam_step>},
        {&FlyingRootCopy::pause_start, &guest::copy_entry<&ai_pause_start>},
        {&FlyingRootCopy::pause_step, &guest::copy_entry<&flying_ai_pause_step>},
        {&FlyingRootCopy::face_player, &guest::copy_entry<&ai_face_player_start>},
        {&FlyingRootCopy::alert_bob_step, &guest::copy_entry<&flying_ai_alert_bob_step>},
        {&FlyingRootCopy::pursue_start, &guest::copy_entry<&flying_ai_pursue_start>},
        {&FlyingRootCopy::pursue_delay, &guest::copy_entry<&ai_pursue_delay_step>},
        {&FlyingRootCopy::pursue_step, &guest::copy_entry<&flying_ai_pursue_step>}};
    for (const auto& row : kFlyingAIMainCopies) {
      // The rows are checked one section at a time, and the lookup by address needs the row's own
      // section to be the resident one.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const auto& [callee, entry] : families) {
        const addr_t address = row.values.*callee;
        FuncEntry found{};
        // The table search takes an offset from the section's start, hence the subtraction; the
        // lookup by full address must then give the same entry.
        ASSERT_TRUE(recomp::overlays::find_function_entry(recomp::overlays::section_position(row.section),
                                                          address - sections.at(row.section), found))
            << "section " << row.section << " at " << address;
        EXPECT_EQ(found.function, entry) << "section " << row.section << " at " << address;
        EXPECT_EQ(recomp::overlays::find_function(address), entry) << "section " << row.section << " at " << address;
      }
    }
  });
}

// Every room's root runs the handlers of each state, the second of a pair whatever the
// first has set, and nothing for the states the table leaves empty.
TEST_F(FlyingRoot, EveryCopyRunsTheHandlersOfItsState) {
  // State 0 appears with and without a new state being set, and both expect the roam step: the
  // pair comes from the state at entry. If the root read the state again, the first case would
  // still pass by chance, but state 10 moving on to 12 must likewise run just its own pair.
  const std::vector<DispatchCase> cases = {
      {0, {{kRoamStart, 1}}, {kRoamStart, kRoamStep}},
      {0, {}, {kRoamStart, kRoamStep}},
      {1, {{kRoamStep, 2}}, {kRoamStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {3, {}, {kPauseStep}},
      {10, {{kFacePlayer, 11}, {kAlertBob, 12}}, {kFacePlayer, kAlertBob}},
      {11, {}, {kAlertBob}},
      {12, {{kPursueStart, 13}}, {kPursueStart}},
      {12, {{kPursueStart, 14}}, {kPursueStart}},
      {13, {{kPursueDelay, 14}}, {kPursueDelay}},
      {14, {{kPursueStep, 0}}, {kPursueStep}},
      {4, {}, {}},
      {9, {}, {}},
      {15, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
  };
  // One child a room: a stand-in stays at its address for the process, and one room's
  // root may lie where another room's handler does.
  for (const auto& row : kFlyingAIMainCopies) {
    // The section is bound, the copy's entry is confirmed and the handlers are replaced before any
    // case runs, all within this room's child.
    EXPECT_CHILD_OK([&] {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<FlyingRootCopy>>(kFlyingAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FlyingAI_Main>(row, sections, kFlyingAIMainSize));
      stand_in_at(row.values);
      for (const DispatchCase& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        // The layout is renewed for each case, because the case before it may have changed the
        // state and has overwritten the draw offset.
        lay_out(c.state, 0, 0);
        calls = Calls{};
        // A handler missing from this map leaves the state as it was.
        calls.sets = c.sets;
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        // Expected for the empty and out-of-range states too, since the offset is written before
        // the dispatch.
        EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -2) << where;
      }
    });
  }
}

// The first call's set-up and the hold, on one room's copy.
TEST_F(FlyingRoot, FirstCallSetsUpAndTheHoldStopsTheHandlers) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<FlyingRootCopy>>(kFlyingAIMainCopies));
    const auto& row = kFlyingAIMainCopies[20];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    stand_in_at(row.values);
    const EnemyRecord enemy(rdram, kEnemy);
    // A call's inputs are whether it is the first, the hold bit and the suspend byte; its results
    // are the handlers run and the enemy flags left behind.
    struct Hold {
      bool initial;
      uint32_t hold;
      int8_t suspend;
      std::vector<int> runs;
      uint32_t flags_after;
    };
    // In turn: a first call without a hold; a first call held by a running countdown, which runs
    // the set-up and nothing more; a hold released at a countdown of 0, which clears the bit and
    // runs the state; and a countdown without the hold bit, which stops nothing.
    const std::vector<Hold> holds = {
        {true, 0, 0, {kInit, kRoamStart, kRoamStep}, 0x2001},
        {true, kEnemyAiRestartWaiting, 4, {kInit}, 0x2001 | kEnemyAiRestartWaiting},
        {false, kEnemyAiRestartWaiting, 0, {kRoamStart, kRoamStep}, 0x2001},
        {false, 0, 4, {kRoamStart, kRoamStep}, 0x2001},
    };
    for (const Hold& h : holds) {
      const std::string where = "initial " + std::to_string(h.initial) + " hold " + std::to_string(h.hold);
      lay_out(0, h.hold, h.suspend);
      calls = Calls{};
      // The recorder stands in for the set-up's own write of the state, and 0 leads to the roam
      // start.
      calls.sets = {{kInit, 0}};
      EXPECT_EQ(call_root(row.address, h.initial), kScriptBlocked) << where;
      EXPECT_EQ(calls.order, h.runs) << where;
      EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
      // Whether the hold bit stays or goes, the flags 0x2001 must survive.
      EXPECT_EQ(enemy.ai_flags(), h.flags_after) << where;
      EXPECT_EQ(NpcRecord(rdram, kNpc).draw_offset_y(), -2) << where;  // suspended or not
    }
  });
}

}  // namespace
}  // namespace flying_ai_main_test
}  // namespace game
