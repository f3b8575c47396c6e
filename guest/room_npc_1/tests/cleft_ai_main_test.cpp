// The cleft behaviour's root, every room's copy called through the lookup with its
// section resident: each handler it may run is a recording stand-in at the address of
// that room's copy (taken from the handler's own table of members), which sets the state
// a case gives it, and the calls of each case are compared with the dispatch's links as
// the game has them.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/cleft.h"
#include "room_shared_8/ai_states.h"
#include "room_shared_8/look_around_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace cleft_ai_main_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kArgs = 0x80300D00;

// The callees, in the order of the copy record, then the chase's two base handlers.
enum Callee {
  kReach,
  kDormantStart,
  kDormantStep,
  kRevealStep,
  kRevealFinish,
  kRandomTurn,
  kLookAround,
  kWindupStart,
  kWindupStep,
  kChargeStep,
  kWaitThenMove,
  kWalkHome,
  kHomeWait,
  kHomeAnim,
  kCountdown,
  kPursueBegin,
  kPursue,
  kCallees
};
constexpr addr_t CleftRootCopy::*kRoomCallees[] = {
    &CleftRootCopy::player_in_reach,  &CleftRootCopy::dormant_start,       &CleftRootCopy::dormant_step,
    &CleftRootCopy::reveal_step,      &CleftRootCopy::reveal_finish_step,  &CleftRootCopy::look_around_start,
    &CleftRootCopy::look_around_step, &CleftRootCopy::charge_windup_start, &CleftRootCopy::charge_windup_step,
    &CleftRootCopy::charge_step,      &CleftRootCopy::countdown_to_return, &CleftRootCopy::walk_home_step,
    &CleftRootCopy::home_wait_step,   &CleftRootCopy::home_anim_step,      &CleftRootCopy::countdown_to_roam};

// What the stand-ins do and saw.
struct Calls {
  std::vector<int> order;
  std::map<int, int32_t> sets;  // the state a callee writes
  int32_t reach = 0;
  std::vector<std::string> faults;
};
Calls calls;

template <int I>
void stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.order.push_back(I);
  if (static_cast<addr_t>(ctx->r4) != kScript || static_cast<addr_t>(ctx->r5) != kSettings)
    calls.faults.push_back("callee " + std::to_string(I) + ": not (script, settings, view)");
  // The view the root built this call, from the territory as it stands.
  const AiTerritoryView view(rdram, static_cast<addr_t>(ctx->r6));
  const EnemyTerritoryRecord territory(rdram, kTerritory);
  if (view.chance() != 0 || view.shape() != territory.detect_shape() || view.centre_x() != territory.detect_centre(0) ||
      view.centre_z() != territory.detect_centre(2) || view.size_x() != territory.detect_size_x() ||
      view.size_z() != territory.detect_size_z() || view.height_band() != 40.0f || view.flags() != 0)
    calls.faults.push_back("callee " + std::to_string(I) + ": the view differs");
  if (const auto set = calls.sets.find(I); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
  ctx->r2 = I == kReach ? static_cast<uint64_t>(calls.reach) : 0;
}

NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return NpcRecord(rdram, kNpc);
}

template <size_t... I>
constexpr std::array<recomp_func_t*, sizeof...(I)> stand_ins(std::index_sequence<I...>) {
  return {&stand_in<static_cast<int>(I)>...};
}
constexpr auto kStandIns = stand_ins(std::make_index_sequence<kCallees>());

// One call of the root: the state it finds and what the callees do, and what it must run.
struct DispatchCase {
  const char* what;
  int32_t state;
  std::map<int, int32_t> sets;
  int32_t reach;
  int16_t timer;
  std::vector<int> runs;
  int32_t state_after;
};

const std::vector<DispatchCase>& dispatch_cases() {
  static const std::vector<DispatchCase> cases = {
      // After states 0, 4 and 20 the next handler runs whatever the state.
      {"0 runs 1 untested", 0, {}, 0, 0, {kDormantStart, kDormantStep}, 0},
      {"1 staying", 1, {}, 0, 0, {kDormantStep}, 1},
      {"1 to 5 in one call",
       1,
       {{kDormantStep, 2}, {kRevealStep, 3}, {kRevealFinish, 4}, {kRandomTurn, 5}},
       0,
       0,
       {kDormantStep, kRevealStep, kRevealFinish, kRandomTurn, kLookAround},
       5},
      {"2 to 4 only as far as set", 2, {{kRevealStep, 3}}, 0, 0, {kRevealStep, kRevealFinish}, 3},
      {"4 runs 5 untested", 4, {}, 0, 0, {kRandomTurn, kLookAround}, 4},
      {"5 stops whatever it sets", 5, {{kLookAround, 6}}, 0, 0, {kLookAround}, 6},
      {"12 to 14, the timer running out",
       12,
       {{kPursueBegin, 13}, {kPursue, 14}},
       0,
       1,
       {kReach, kPursueBegin, kPursue},
       40},
      {"13 staying", 13, {}, 0, 1, {kReach, kPursue}, 13},
      {"14 counting", 14, {}, 0, 3, {kReach}, 14},
      {"14 at 1 ends the chase", 14, {}, 0, 1, {kReach}, 40},
      {"14 at 0 counts past 0", 14, {}, 0, 0, {kReach}, 14},
      {"12 in reach charges", 12, {}, 1, 1, {kReach, kWindupStart, kWindupStep}, 20},
      {"14 in reach charges",
       14,
       {{kWindupStart, 21}, {kWindupStep, 22}},
       7,
       1,
       {kReach, kWindupStart, kWindupStep},
       22},
      {"21 stops", 21, {{kWindupStep, 22}}, 0, 0, {kWindupStep}, 22},
      {"22 stops at 4", 22, {{kChargeStep, 4}}, 0, 0, {kChargeStep}, 4},
      {"40 waiting", 40, {}, 0, 0, {kWaitThenMove}, 40},
      {"40 to 41", 40, {{kWaitThenMove, 41}}, 0, 0, {kWaitThenMove, kWalkHome}, 41},
      {"41 stops", 41, {{kWalkHome, 50}}, 0, 0, {kWalkHome}, 50},
      {"50 waiting", 50, {}, 0, 0, {kHomeWait}, 50},
      {"50 to 52",
       50,
       {{kHomeWait, 51}, {kHomeAnim, 52}, {kCountdown, 0}},
       0,
       0,
       {kHomeWait, kHomeAnim, kCountdown},
       0},
      {"51 to 52", 51, {{kHomeAnim, 52}}, 0, 0, {kHomeAnim, kCountdown}, 52},
      {"6", 6, {}, 1, 0, {}, 6},
      {"19", 19, {}, 1, 0, {}, 19},
      {"42", 42, {}, 1, 0, {}, 42},
      {"53", 53, {}, 1, 0, {}, 53},
      {"-1", -1, {}, 1, 0, {}, -1},
  };
  return cases;
}

class CleftRoot : public guest::testing::GuestTest {
 protected:
  void lay_out(int32_t state, int16_t timer, int32_t windup, uint32_t hold, int8_t suspend, int32_t airborne) {
    for (addr_t a = kScript; a < kArgs + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, kScript);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    guest::store<int32_t>(rdram, kArgs + 4, windup);
    ai_state(script) = state;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.npc_id() = 5;
    enemy.territory() = kTerritory;
    enemy.ai_flags() = 0x1001 | hold;
    enemy.suspend_countdown() = suspend;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.centre(0) = -999;  // the root reads none of the roaming area
    territory.detect_centre(0) = 120;
    territory.detect_centre(2) = -45;
    territory.detect_size_x() = 80;
    territory.detect_size_z() = 60;
    territory.detect_shape() = 1;
    territory.airborne() = airborne;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = 0x00400811;
    npc.state_timer() = timer;
  }

  int32_t call_root(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }

  static void stand_in_at(const CleftRootCopy& copy) {
    using recomp::overlays::replace_function;
    for (int i = 0; i < kPursueBegin; ++i)
      replace_function(copy.*kRoomCallees[i], kStandIns[static_cast<size_t>(i)]);
    replace_function(call::enemy_ai_pursue_begin.address, kStandIns[kPursueBegin]);
    replace_function(call::enemy_ai_pursue.address, kStandIns[kPursue]);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc_stand_in>);
  }
};

// The copy of a family at an address in a section, or none.
template <class Values, size_t N>
const guest::CopyRow<Values>* placed_at(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return &row;
  }
  return nullptr;
}

// The one copy of a handler family in a section.
template <class Values, size_t N>
addr_t copy_in(const guest::CopyRow<Values> (&rows)[N], size_t section) {
  addr_t found = 0;
  for (const auto& row : rows) {
    if (row.section == section)
      found = row.address;
  }
  return found;
}

// Each room's root names its own room's copy of every handler, as the handlers' own
// tables of members place them (the steps of states 4 and 40 under their owner's names,
// the look-around start and the countdown to the walk home, the cleft's copies of which
// go on to state 5 and divide by the room's own divisor).
TEST(CleftRootCopies, NameTheirOwnRoomsHandlerCopies) {
  ASSERT_EQ(std::size(kCleftAIMainCopies), 6u);
  for (const auto& row : kCleftAIMainCopies) {
    const size_t s = row.section;
    const CleftRootCopy& c = row.values;
    EXPECT_EQ(c.player_in_reach, copy_in(kCleftAiPlayerInReachCopies, s)) << s;
    EXPECT_EQ(c.dormant_start, copy_in(kCleftAiDormantStartCopies, s)) << s;
    EXPECT_EQ(c.dormant_step, copy_in(kCleftAiDormantStepCopies, s)) << s;
    EXPECT_EQ(c.reveal_step, copy_in(kCleftAiRevealStepCopies, s)) << s;
    EXPECT_EQ(c.reveal_finish_step, copy_in(kCleftAiRevealFinishStepCopies, s)) << s;
    EXPECT_EQ(c.look_around_step, copy_in(kCleftAiLookAroundStepCopies, s)) << s;
    EXPECT_EQ(c.charge_windup_start, copy_in(kCleftAiChargeWindupStartCopies, s)) << s;
    EXPECT_EQ(c.charge_windup_step, copy_in(kCleftAiChargeWindupStepCopies, s)) << s;
    EXPECT_EQ(c.charge_step, copy_in(kCleftAiChargeStepCopies, s)) << s;
    EXPECT_EQ(c.walk_home_step, copy_in(kCleftAiWalkHomeStepCopies, s)) << s;
    EXPECT_EQ(c.home_wait_step, copy_in(kCleftAiHomeWaitStepCopies, s)) << s;
    EXPECT_EQ(c.home_anim_step, copy_in(kCleftAiHomeAnimStepCopies, s)) << s;
    const auto* turn = placed_at(kAiLookAroundStartCopies, s, c.look_around_start);
    ASSERT_NE(turn, nullptr) << s;
    EXPECT_EQ(turn->values.next_state, static_cast<uint32_t>(kCleftLookAround)) << s;
    const auto* walk = placed_at(kAiCountdownToReturnCopies, s, c.countdown_to_return);
    ASSERT_NE(walk, nullptr) << s;
    // The same divisor as the game's countdown gives the cleft rooms' copies.
    const std::map<size_t, addr_t> divisors = {{356, 0x802465E0}, {357, 0x80242D60}, {358, 0x80242C50},
                                               {359, 0x80242BB0}, {561, 0x80241B00}, {563, 0x80244348}};
    EXPECT_EQ(walk->values.divisor, divisors.at(s)) << s;
    // The countdown's family has two copies in iwa_01; the root calls the one after its handlers.
    EXPECT_NE(placed_at(kAiCountdownToRoamCopies, s, c.countdown_to_roam), nullptr) << s;
    EXPECT_EQ(c.state_table_jump, row.address + 0x16C) << s;
  }
}

// Every room's root, reached through the lookup with its section resident, runs the
// handler copies of its own room along the dispatch's links, and returns 0.
TEST_F(CleftRoot, EveryCopyDispatchesToItsOwnRoomsHandlers) {
  EXPECT_CHILD_OK([&] {
    const auto addresses =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<CleftRootCopy>>(kCleftAIMainCopies));
    for (const auto& row : kCleftAIMainCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CleftAI_Main>(row, addresses, kCleftAIMainSize));
      stand_in_at(row.values);
      for (const DispatchCase& c : dispatch_cases()) {
        const std::string where = "section " + std::to_string(row.section) + ", " + c.what;
        lay_out(c.state, c.timer, 7, 0, 0, 0);
        calls = Calls{};
        calls.sets = c.sets;
        calls.reach = c.reach;
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), c.state_after) << where;
      }
    }
  });
}

// The first call's set-up, the hold and the second argument, on one room's copy.
TEST_F(CleftRoot, FirstCallSetsUpAndTheHoldStopsEverything) {
  EXPECT_CHILD_OK([&] {
    const auto addresses =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<CleftRootCopy>>(kCleftAIMainCopies));
    const auto& row = kCleftAIMainCopies[3];
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    stand_in_at(row.values);
    const NpcRecord npc(rdram, kNpc);
    const EnemyRecord enemy(rdram, kEnemy);
    struct HoldCase {
      uint32_t hold;
      int8_t suspend;
      int32_t airborne;
      bool runs;
    };
    for (const HoldCase& h :
         {HoldCase{0, 0, 1, true}, HoldCase{0, 3, 0, true}, HoldCase{kEnemyAiRestartWaiting, 0, 0, true},
          HoldCase{kEnemyAiRestartWaiting, -2, 1, false}}) {
      const std::string where = "hold " + std::to_string(h.hold) + " suspend " + std::to_string(h.suspend);
      lay_out(22, 9, 0x00020005, h.hold, h.suspend, h.airborne);
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, true), kScriptBlocked) << where;
      // State 0, the timer cleared, 0x800 gone, 0x8 or 0x200 by the territory's word.
      EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), 0) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.flags(), h.airborne != 0 ? 0x00400019u : 0x00400211u) << where;
      EXPECT_EQ(enemy.vars(kCleftWindupVar), 0x00020005) << where;
      const std::vector<int> want = h.runs ? std::vector<int>{kDormantStart, kDormantStep} : std::vector<int>{};
      EXPECT_EQ(calls.order, want) << where;
      // A held enemy keeps its hold bit; one let go loses it and nothing else.
      EXPECT_EQ(enemy.ai_flags(), h.runs ? 0x1001u : 0x1001u | kEnemyAiRestartWaiting) << where;
    }
    // Later calls read the argument anew and leave the flags; the view follows the territory.
    lay_out(1, 0, 11, 0, 0, 1);
    npc.flags() = 0x00000A01;
    EnemyTerritoryRecord(rdram, kTerritory).detect_size_x() = 5;
    calls = Calls{};
    call_root(row.address, false);
    EXPECT_EQ(enemy.vars(kCleftWindupVar), 11);
    EXPECT_EQ(npc.flags(), 0x00000A01u);
    EXPECT_EQ(calls.order, std::vector<int>(1, kDormantStep));
    EXPECT_TRUE(calls.faults.empty());
  });
}

}  // namespace
}  // namespace cleft_ai_main_test
}  // namespace game
