// The sentinel behaviour's root, every room's copy called through the lookup with its
// section resident: the flying set-up, every handler and the image-effect call are
// recording stand-ins at the addresses of that room's copies, and the calls of each state
// are compared with the state table as the game has it.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"
#include "room_npc_5/sentinel_behaviour.h"
#include "room_shared_7/ai_pause_start.h"
#include "script_interpreter/native.h"

namespace game {
namespace sentinel_ai_main_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80350000;
constexpr addr_t kEnemy = 0x80350400;
constexpr addr_t kTerritory = 0x80350600;
constexpr addr_t kNpc = 0x80350800;
constexpr addr_t kSettings = 0x80350C00;
constexpr addr_t kArgs = 0x80350D00;

// The values index kCallee and kStandIns, and they are what the tests compare in calls.order, so
// the order here must match kCallee entry for entry. kClearEffects takes the value just past the
// handlers, 15: it can appear in the recorded order without claiming a place in the table of
// handler addresses.
enum Callee {
  kCapture,
  kInit,
  kRoamStart,
  kRoamStep,
  kPauseStart,
  kPauseStep,
  kPursueStart,
  kPursueStep,
  kDescend,
  kRelease,
  kRise,
  kReturnDelay,
  kHold,
  kReturnStart,
  kReturnStep,
  kCallees,
  kClearEffects = kCallees
};
constexpr addr_t SentinelRootCopy::*kCallee[] = {
    &SentinelRootCopy::capture_start, &SentinelRootCopy::init,         &SentinelRootCopy::roam_start,
    &SentinelRootCopy::roam_step,     &SentinelRootCopy::pause_start,  &SentinelRootCopy::pause_step,
    &SentinelRootCopy::pursue_start,  &SentinelRootCopy::pursue_step,  &SentinelRootCopy::descend_step,
    &SentinelRootCopy::release_start, &SentinelRootCopy::rise_step,    &SentinelRootCopy::return_delay,
    &SentinelRootCopy::hold_player,   &SentinelRootCopy::return_start, &SentinelRootCopy::return_step};

// The traits through which the shared root-test templates learn about this root: which function it
// is, where its copies lie, how many handlers it has, the frame it is called with and how a
// handler's arguments are judged.
struct Sentinel {
  using Copy = SentinelRootCopy;
  // Inside the struct the name kCallees means the member, which is why its initialiser spells out
  // the namespace of the enumerator.
  static constexpr auto kRoot = &SentinelAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kSentinelAIMainCopies; }
  static constexpr int kCallees = sentinel_ai_main_test::kCallees;
  // The settings, territory and script addresses here are the ones the handlers must be given
  // back, so a root that passes a wrong pointer on shows up as a fault rather than as a crash in a
  // handler.
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 125.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    // The set-up is the one handler with an argument list of its own; the rest share a signature
    // and go through the common check. The registers r4 to r7 carry the first four integer
    // arguments in the MIPS calling convention.
    if (handler != kInit)
      return testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
    if (static_cast<addr_t>(ctx->r4) != kNpc || static_cast<addr_t>(ctx->r5) != kEnemy ||
        static_cast<addr_t>(ctx->r6) != kScript || static_cast<addr_t>(ctx->r7) != kSettings)
      faults.push_back("the set-up: not (npc, enemy, script, settings)");
  }
  // Only declared here, because its body needs kStandIns, and that table is itself generated from
  // this struct.
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<Sentinel>;
constexpr auto kStandIns = testing::recording_stand_ins<Sentinel>();

// It records into the same list as the handlers, so a case can demand that the effects are cleared
// between the roam's start and its step, and not merely that they are cleared. The expected
// instance, 17, is the one lay_out puts in the NPC.
void clear_effects(guest::Rdram, int32_t instance, int32_t type, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                   int32_t flags) {
  // Recorded before the arguments are judged, so a call with wrong arguments still appears in its
  // place in the order.
  calls.order.push_back(kClearEffects);
  if (instance != 17 || type != 0 || p1 != 0 || p2 != 0 || p3 != 0 || p4 != 0 || flags != 0)
    calls.faults.push_back("the image effects: not (instance, 0, 0, 0, 0, 0, 0)");
}

// The handler addresses come from the given room's row, so they differ from copy to copy, while
// the two services below have one address for every room.
void Sentinel::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<2, kNpc>>);
  recomp::overlays::replace_function(call::npc_sprite_apply_imgfx_simple.address, &guest::entry<&clear_effects>);
}

// Section and address must match in the same row. An address that belongs to another room's copy
// is refused even though the table contains it, which is the mix-up the copy test looks for.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names its own room's copies, and its room's own state-14 function.
TEST(SentinelRootCopies, NameTheirOwnRoomsHandlerCopies) {
  // The count is pinned first because the loops below walk the table itself: a lost row would
  // otherwise just mean fewer checks and a passing test.
  ASSERT_EQ(std::size(kSentinelAIMainCopies), 4u);
  for (const auto& row : kSentinelAIMainCopies) {
    const size_t s = row.section;
    const SentinelRootCopy& c = row.values;
    EXPECT_TRUE(placed(kFlyingAiInitCopies, s, c.init)) << s;
    EXPECT_TRUE(placed(kFlyingAiRoamStartCopies, s, c.roam_start)) << s;
    EXPECT_TRUE(placed(kFlyingAiRoamStepCopies, s, c.roam_step)) << s;
    EXPECT_TRUE(placed(kAiPauseStartCopies, s, c.pause_start)) << s;
    EXPECT_TRUE(placed(kFlyingAiPauseStepCopies, s, c.pause_step)) << s;
    EXPECT_TRUE(placed(kSentinelAiPursueStartCopies, s, c.pursue_start)) << s;
    EXPECT_TRUE(placed(kSentinelAiPursueStepCopies, s, c.pursue_step)) << s;
    EXPECT_TRUE(placed(kSentinelAiDescendStepCopies, s, c.descend_step)) << s;
    EXPECT_TRUE(placed(kSentinelAiReleaseStartCopies, s, c.release_start)) << s;
    EXPECT_TRUE(placed(kSentinelAiRiseStepCopies, s, c.rise_step)) << s;
    EXPECT_TRUE(placed(kSentinelAiReturnDelayStepCopies, s, c.return_delay)) << s;
    EXPECT_TRUE(placed(kSentinelAiHoldPlayerStepCopies, s, c.hold_player)) << s;
    EXPECT_TRUE(placed(kSentinelAiReturnStartCopies, s, c.return_start)) << s;
    EXPECT_TRUE(placed(kSentinelAiReturnStepCopies, s, c.return_step)) << s;
  }
  // The state-14 functions, built with their rooms' unique code, as the game places
  // them; and the pause start of a room with two: the one that names the sentinel.
  const std::map<size_t, addr_t> captures = {
      {569, 0x80241874}, {572, 0x80241754}, {576, 0x80242EB4}, {577, 0x80242B78}};
  // The lookup with at() throws for a section outside the map, so a row with an unexpected section
  // fails the test instead of being passed over.
  for (const auto& row : kSentinelAIMainCopies) {
    EXPECT_EQ(row.values.capture_start, captures.at(row.section)) << row.section;
    // placed() would accept either pause start of section 569, since both carry that section; only
    // the exact address tells which of the two the root uses.
    if (row.section == 569) {
      EXPECT_EQ(row.values.pause_start, 0x802408F8u);
    }
  }
}

class SentinelRoot : public testing::BehaviourRootTest<Sentinel> {
 protected:
  // Called before each root call, so no case inherits what the previous one left. The timer's 40
  // is a marker: it must still be 40 afterwards unless the root itself began a hang, which writes
  // 6.
  void lay_out(int32_t state) {
    lay_out_frame(state, 2, {25, -5, 60, 0, 0});
    npc.sprite_instance() = 17;
    npc.state_timer() = 40;
  }

  // These are views onto guest memory at fixed addresses, so reading them after a call shows what
  // the root wrote.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// Through the lookup, every handler a room's root calls is its family's copy in the root's
// own section (the state-14 function aside, which has no body here).
TEST_F(SentinelRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  // Run in a child process, so the section bindings made here end with it and cannot reach other
  // tests.
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<SentinelRootCopy>>(kSentinelAIMainCopies));
    const std::pair<addr_t SentinelRootCopy::*, recomp_func_t*> families[] = {
        {&SentinelRootCopy::init, &guest::copy_entry<&flying_ai_init>},
        {&SentinelRootCopy::roam_start, &guest::copy_entry<&flying_ai_roam_start>},
        {&SentinelRootCopy::roam_step, &guest::copy_entry<&flying_ai_roam_step>},
        {&SentinelRootCopy::pause_start, &guest::copy_entry<&ai_pause_start>},
        {&SentinelRootCopy::pause_step, &guest::copy_entry<&flying_ai_pause_step>},
        {&SentinelRootCopy::pursue_start, &guest::copy_entry<&sentinel_ai_pursue_start>},
        {&SentinelRootCopy::pursue_step, &guest::copy_entry<&sentinel_ai_pursue_step>},
        {&SentinelRootCopy::descend_step, &guest::copy_entry<&sentinel_ai_descend_step>},
        {&SentinelRootCopy::release_start, &guest::copy_entry<&sentinel_ai_release_start>},
        {&SentinelRootCopy::rise_step, &guest::copy_entry<&sentinel_ai_rise_step>},
        {&SentinelRootCopy::return_delay, &guest::copy_entry<&sentinel_ai_return_delay_step>},
        {&SentinelRootCopy::hold_player, &guest::copy_entry<&sentinel_ai_hold_player_step>},
        {&SentinelRootCopy::return_start, &guest::copy_entry<&sentinel_ai_return_start>},
        {&SentinelRootCopy::return_step, &guest::copy_entry<&sentinel_ai_return_step>}};
    for (const auto& row : kSentinelAIMainCopies) {
      // The lookup is given an address and nothing else, so the row's own section has to be
      // resident before its callees are looked up.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      for (const auto& [callee, entry] : families)
        EXPECT_EQ(recomp::overlays::find_function(row.values.*callee), entry)
            << "section " << row.section << " at " << row.values.*callee;
    }
  });
}

// Every room's root runs the handlers of each state, the hang after a sighting in the
// roaming and pausing states, and answers 2 in state 100.
TEST_F(SentinelRoot, EveryCopyRunsTheHandlersOfItsState) {
  struct Dispatch {
    int32_t state;
    std::map<int, int32_t> sets;
    std::vector<int> runs;
    int16_t timer = 40;
    int32_t result = 0;
  };
  // The pairs separate unconditional steps from conditional ones. State 2 runs the pause step even
  // when the start leaves state 0, while state 12 runs the pursue step only when the start leaves
  // 13. In state 0, a start that leaves 12 and a step that then leaves 1 keep the timer at 40: the
  // hang is decided after the step. State 20 answers 2 in the very call whose handler sets 100.
  // States with no handler, such as 4 or 101, make no calls and answer 0.
  const std::vector<Dispatch> cases = {
      {0, {}, {kRoamStart, kClearEffects, kRoamStep}},
      {0, {{kRoamStep, 12}}, {kRoamStart, kClearEffects, kRoamStep}, 6},
      {0, {{kRoamStart, 12}, {kRoamStep, 1}}, {kRoamStart, kClearEffects, kRoamStep}},
      {1, {{kRoamStep, 12}}, {kRoamStep}, 6},
      {1, {{kRoamStep, 10}}, {kRoamStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStep, 12}}, {kPauseStart, kPauseStep}, 6},
      {3, {{kPauseStep, 12}}, {kPauseStep}, 6},
      {12, {{kPursueStart, 13}}, {kPursueStart, kPursueStep}},
      {12, {}, {kPursueStart}},
      {13, {{kPursueStep, 12}}, {kPursueStep}},
      {14, {{kCapture, 15}}, {kCapture, kDescend}},
      {14, {}, {kCapture}},
      {15, {}, {kDescend}},
      {16, {{kRelease, 17}}, {kRelease, kRise}},
      {16, {{kRelease, 3}}, {kRelease, kRise}},
      {17, {}, {kRise}},
      {18, {}, {kReturnDelay}},
      {20, {}, {kHold}},
      {20, {{kHold, 100}}, {kHold}, 40, 2},
      {30, {{kReturnStart, 31}}, {kReturnStart, kReturnStep}},
      {30, {{kReturnStart, 0}}, {kReturnStart, kReturnStep}},
      {31, {{kReturnStep, 12}}, {kReturnStep}},  // no hang: the delay's timer stands
      {4, {}, {}},
      {10, {}, {}},
      {11, {}, {}},
      {19, {}, {}},
      {21, {}, {}},
      {29, {}, {}},
      {32, {}, {}},
      {99, {}, {}},
      {100, {}, {}, 40, 2},
      {101, {}, {}},
      {-1, {}, {}},
  };
  for (const auto& row : kSentinelAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<SentinelRootCopy>>(kSentinelAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SentinelAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const Dispatch& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        // The reset also empties the sets, so the case's own have to be assigned after it.
        calls = Calls{};
        calls.sets = c.sets;
        EXPECT_EQ(call_root(row.address, false), c.result) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        EXPECT_EQ(npc.state_timer(), c.timer) << where;
      }
      // The first call sets up whatever the state was, then runs state 0.
      lay_out(18);
      // State 18 would run the return delay; its absence from the expected order shows that the
      // set-up call drops the old state. The roam step leaves 12, so the timer of 6 shows that the
      // hang applies on a first call too.
      calls = Calls{};
      calls.sets = {{kRoamStep, 12}};
      EXPECT_EQ(call_root(row.address, true), 0);
      EXPECT_EQ(calls.order, (std::vector<int>{kInit, kRoamStart, kClearEffects, kRoamStep}));
      EXPECT_TRUE(calls.faults.empty()) << (calls.faults.empty() ? "" : calls.faults.front());
      EXPECT_EQ(npc.state_timer(), 6);
    });
  }
}

}  // namespace
}  // namespace sentinel_ai_main_test
}  // namespace game
