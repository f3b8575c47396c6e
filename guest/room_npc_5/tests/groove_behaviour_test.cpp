// The groove behaviour, every room's copy called through the lookup with its section
// resident. The root's base handlers and its room's state-2 function and pause step are
// recording stand-ins; the pause step runs whole pauses against a model of the sway and
// spin written here, with each room's spin constants as sentinels at the copy's addresses.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_npc_5/groove_behaviour.h"
#include "room_shared_9/point_tests.h"
#include "script_interpreter/native.h"

namespace game {
namespace groove_behaviour_test {
namespace {

using guest::addr_t;

// Checks the groove root and its pause step on records laid out at fixed guest addresses. For the
// root, the callees are replaced by recorders that note their name, check their arguments and may
// write a new state, so a test can steer the dispatch and compare the order of calls. For the
// pause step the real code runs beside a small model, and both are compared after each call. Test
// bodies run in child processes, and the layout and the recorder are set afresh before each
// scenario.
constexpr addr_t kScript = 0x80340000;
constexpr addr_t kEnemy = 0x80340400;
constexpr addr_t kTerritory = 0x80340600;
constexpr addr_t kAnimations = 0x80340700;
constexpr addr_t kNpc = 0x80340800;
constexpr addr_t kSettings = 0x80340C00;
constexpr addr_t kArgs = 0x80340D00;

constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 65.0f, kEnemy, kArgs};

// What the recorders saw and how they should act. Tests assign a fresh object before a call and
// then fill in the settings, so nothing carries over from the case before.
struct Calls {
  // Callee names in the order they ran, with floor probes and facings written out with their
  // values.
  std::vector<std::string> order;
  // The state a named handler writes when it runs; a handler without an entry leaves the state
  // alone.
  std::map<std::string, int32_t> sets;
  // Argument mismatches are collected here, so the test can report them together with the section
  // and state.
  std::vector<std::string> faults;
  // False makes each floor probe miss, whatever the height below.
  bool floor = true;
  float floor_y = 0.0f;
};
// Global because the recorders are entered as plain functions and get no pointer to the fixture.
Calls calls;

// Shared body of the recorders that take script, settings and view. The name is noted before the
// checks, so a call with wrong arguments still appears in the order.
void handled(guest::Rdram rdram, const std::string& name, addr_t script, addr_t settings, addr_t view) {
  calls.order.push_back(name);
  if (script != kScript || settings != kSettings)
    calls.faults.push_back(name + ": not (script, settings, view)");
  testing::check_territory_view(rdram, view, kFrame, name, calls.faults);
  if (const auto set = calls.sets.find(name); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
}
// Each name makes a separate function with an entry of its own, so one body can replace many
// callees and still tell them apart.
template <const char* Name>
void base(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  handled(rdram, Name, script.address(), settings.address(), view.address());
}
// Installed directly at the room's addresses, so it takes the raw context and reads its three
// arguments from r4, r5 and r6, the first argument registers of the MIPS calling convention.
template <const char* Name>
void room_step(uint8_t* rdram, recomp_context* ctx) {
  handled(rdram, Name, static_cast<addr_t>(ctx->r4), static_cast<addr_t>(ctx->r5), static_cast<addr_t>(ctx->r6));
}
void wait_resume(guest::Rdram rdram, ScriptInstance script) {
  // This handler gets no settings or view to check. A wrong script changes the recorded name,
  // which makes the comparison of the order fail.
  calls.order.push_back(script.address() == kScript ? "wait resume" : "wait resume, another script");
  if (const auto set = calls.sets.find("wait resume"); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
}
// y and length are guest addresses used both ways: they bring the start height and the reach, and
// on a hit they return the floor height and the distance down to it.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  const float from = guest::load<float>(rdram, y), reach = guest::load<float>(rdram, length);
  calls.order.push_back("floor from " + std::to_string(guest::load<float>(rdram, x)) + " " + std::to_string(from) +
                        " " + std::to_string(guest::load<float>(rdram, z)) + " length " + std::to_string(reach));
  // A floor deeper than the reach is a miss and leaves both values as they were. From 60 with
  // reach 100, a floor at -40.5 is 100.5 away and missed, while one at 37.5 is hit at distance
  // 22.5.
  if (!calls.floor || from - calls.floor_y > reach)
    return 0;
  guest::store<float>(rdram, y, calls.floor_y);
  guest::store<float>(rdram, length, from - calls.floor_y);
  return 1;
}
void set_facing(guest::Rdram, NpcRecord npc, float angle) {
  EXPECT_EQ(npc.address(), kNpc);
  calls.order.push_back("face " + std::to_string(static_cast<int>(angle)));
  // The yaw is written as well, so the pause test can read back 270 at the end.
  npc.yaw() = angle;
}

// Named arrays, because a string literal cannot be a template argument; these have static storage
// and can.
constexpr char kRoamBegin[] = "roam begin", kRoam[] = "roam", kNoticeBegin[] = "notice begin", kNotice[] = "notice",
               kPursueBegin[] = "pursue begin", kPursue[] = "pursue", kLoseTrack[] = "lose track",
               kPauseStart[] = "pause start", kPauseStep[] = "pause step";

// Holds the record handles and the helpers for the root tests. Call lay_out before each scenario,
// since the root and the recorders write to the same guest memory.
class GrooveRoot : public guest::testing::GuestTest {
 protected:
  void lay_out(int32_t state) {
    // Zeroes everything from the script to just past the arguments, which covers all the records
    // above, so a field not set below reads as 0.
    for (addr_t a = kScript; a < kArgs + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    // A value other than 0, so the reset test can tell a counter left alone (5) from one cleared
    // by the reset request (0).
    ai_counter(script) = 5;
    enemy.flags() = 0x1;
    enemy.npc_id() = 5;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    enemy.animation(0) = 0x003C0001;
    // The reset request's bit, 0x4, is off here; the cases that need it use 0x2005.
    enemy.ai_flags() = 0x2001;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.detect_centre(0) = -15, territory.detect_centre(2) = 45;
    territory.detect_size_x() = 70, territory.detect_size_z() = 20, territory.detect_shape() = 0;
    territory.airborne() = 0;
    // Chosen so that the reset shows: on the ground it must become 0x00040201, airborne
    // 0x00040009, and on a repeat call it must not change.
    npc.flags() = 0x00040809;
    npc.animation() = 0x003C0099;
    npc.state_timer() = 12;
    npc.collision_mask() = 0x40000;
    // With y at 40 below, the NPC's head is at 60, where the floor probe has to start.
    npc.collision_height() = 20;
    npc.pos().x() = 3.0f, npc.pos().y() = 40.0f, npc.pos().z() = -2.0f;
  }
  int32_t call_root(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  // Replaces the root's callees. The base handlers have one address for all rooms, while the two
  // pause functions are replaced at the addresses the given copy names, so a root calling another
  // room's copy would not reach these recorders.
  static void stand_in_at(const GrooveRootCopy& copy) {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<5, kNpc>>);
    replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&base<kRoamBegin>>);
    replace_function(call::enemy_ai_roam.address, &guest::entry<&base<kRoam>>);
    replace_function(call::enemy_ai_notice_begin.address, &guest::entry<&base<kNoticeBegin>>);
    replace_function(call::enemy_ai_notice.address, &guest::entry<&base<kNotice>>);
    replace_function(call::enemy_ai_pursue_begin.address, &guest::entry<&base<kPursueBegin>>);
    replace_function(call::enemy_ai_pursue.address, &guest::entry<&base<kPursue>>);
    replace_function(call::enemy_ai_lose_track.address, &guest::entry<&base<kLoseTrack>>);
    replace_function(call::enemy_ai_wait_resume.address, &guest::entry<&wait_resume>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(copy.pause_start, &room_step<kPauseStart>);
    replace_function(copy.pause_step, &room_step<kPauseStep>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// Each room's root names its own room's copies of the state-2 function and the pause step.
TEST_F(GrooveRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  EXPECT_CHILD_OK([&] {
    // Fixes the size of the table, so a lost or added row is noticed.
    ASSERT_EQ(std::size(kZodaveVezAIMainCopies), 3u);
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<GrooveRootCopy>>(kZodaveVezAIMainCopies));
    for (const auto& row : kZodaveVezAIMainCopies) {
      // Must come before the lookups below, which are meant to find the functions of this row's
      // own section.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      EXPECT_EQ(recomp::overlays::find_function(row.values.pause_start), &guest::copy_entry<&ai_pause_start_face_270>)
          << row.section;
      EXPECT_EQ(recomp::overlays::find_function(row.values.pause_step), &guest::copy_entry<&groove_ai_pause_step>)
          << row.section;
      // The jump lies at the same offset from the root's start in each copy, which ties the row's
      // two addresses together.
      EXPECT_EQ(row.values.state_table_jump, row.address + 0x1DC) << row.section;
    }
  });
}

// Every room's root runs the handlers of each state on a repeat call.
TEST_F(GrooveRoot, EveryCopyRunsTheHandlersOfItsState) {
  // One root call: the state it starts in, the states the handlers write, and the handlers
  // expected to run, in order.
  struct Dispatch {
    int32_t state;
    std::map<std::string, int32_t> sets;
    std::vector<std::string> runs;
  };
  // The begin handlers are followed by their step whatever state they write: 0 with roam begin
  // writing 14 still runs roam and not lose track. Lose track depends on the state after pursue,
  // so 14 from pursue begin, changed to 12 by pursue, does not run it. Values beside the handled
  // ones, such as 4, 9, 15 and -1, run nothing.
  const std::vector<Dispatch> cases = {
      {0, {{kRoamBegin, 1}}, {kRoamBegin, kRoam}},
      {0, {{kRoamBegin, 14}}, {kRoamBegin, kRoam}},
      {1, {}, {kRoam}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}},
      {3, {}, {kPauseStep}},
      {10, {{kNoticeBegin, 11}}, {kNoticeBegin, kNotice}},
      {11, {}, {kNotice}},
      {12, {{kPursueBegin, 13}}, {kPursueBegin, kPursue}},
      {12, {{kPursueBegin, 13}, {kPursue, 14}}, {kPursueBegin, kPursue, kLoseTrack}},
      {12, {{kPursueBegin, 14}, {kPursue, 12}}, {kPursueBegin, kPursue}},
      {13, {{kPursue, 14}}, {kPursue, kLoseTrack}},
      {13, {{kPursue, 12}}, {kPursue}},
      {13, {}, {kPursue}},
      {14, {}, {kLoseTrack}},
      {99, {}, {"wait resume"}},
      {4, {}, {}},
      {9, {}, {}},
      {15, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  for (const auto& row : kZodaveVezAIMainCopies) {
    // A child for each row keeps one room's replaced functions out of the next room's run.
    EXPECT_CHILD_OK([&] {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<GrooveRootCopy>>(kZodaveVezAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ZodaveVezAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const Dispatch& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        calls = Calls{};
        // Set after the recorder is renewed, which would otherwise wipe it.
        calls.sets = c.sets;
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        EXPECT_EQ(npc.flags(), 0x00040809u) << where;  // no reset on a repeat call
        // An unchanged height shows that the NPC was not put on the floor.
        EXPECT_EQ(npc.pos().y(), 40.0f) << where;
      }
    });
  }
}

// The reset on an initial call or a reset request, with the two requests and the floor
// probe from the NPC's head down 100, on one room's copy.
TEST_F(GrooveRoot, TheResetTakesTheRequestsAndStandsTheNpcOnTheFloor) {
  // One reset scenario: the flags and floor going in, then the calls, state, counter, flags and
  // height expected after it.
  struct Reset {
    const char* name;
    bool initial;
    uint32_t flags, ai_flags;
    int32_t airborne;
    bool floor;
    float floor_y;
    std::vector<std::string> runs;  // after the probe
    int32_t state, counter;
    uint32_t flags_after, ai_flags_after, npc_flags_after;
    float y_after;
  };
  // Start height 60 is y 40 plus collision height 20.
  const std::string probe = "floor from 3.000000 60.000000 -2.000000 length 100.000000";
  // In flags, 0x40000000 asks for pursuit; in ai_flags, 0x4 asks for a reset. With both set on a
  // first call the reset request wins, yet the pursuit bit is cleared too. A floor at 52 shows
  // that the NPC can also be moved up, and a missed floor leaves y at 40.
  const std::vector<Reset> cases = {
      {"first call", true, 0x1, 0x2001, 0, true, 37.5f, {kRoamBegin, kRoam}, 1, 5, 0x1, 0x2001, 0x00040201, 37.5f},
      {"first call, airborne",
       true,
       0x1,
       0x2001,
       2,
       true,
       52.0f,
       {kRoamBegin, kRoam},
       1,
       5,
       0x1,
       0x2001,
       0x00040009,
       52.0f},
      {"first call, no floor in reach",
       true,
       0x1,
       0x2001,
       0,
       true,
       -40.5f,
       {kRoamBegin, kRoam},
       1,
       5,
       0x1,
       0x2001,
       0x00040201,
       40.0f},
      {"first call, no floor",
       true,
       0x1,
       0x2001,
       0,
       false,
       0.0f,
       {kRoamBegin, kRoam},
       1,
       5,
       0x1,
       0x2001,
       0x00040201,
       40.0f},
      {"first call, pursuit",
       true,
       0x40000001,
       0x2001,
       0,
       true,
       37.5f,
       {kPursueBegin, kPursue},
       13,
       5,
       0x1,
       0x2001,
       0x00040201,
       37.5f},
      {"first call, both requests",
       true,
       0x40000001,
       0x2005,
       0,
       true,
       37.5f,
       {"wait resume"},
       0,
       0,
       0x1,
       0x2001,
       0x00040201,
       37.5f},
      {"later reset request",
       false,
       0x1,
       0x2005,
       0,
       true,
       37.5f,
       {"wait resume"},
       0,
       0,
       0x1,
       0x2001,
       0x00040201,
       37.5f},
  };
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<GrooveRootCopy>>(kZodaveVezAIMainCopies));
    const auto& row = kZodaveVezAIMainCopies[1];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    stand_in_at(row.values);
    for (const Reset& c : cases) {
      // State 11 would run the notice handler, so the expected runs also prove that the reset
      // changed the state before the dispatch.
      lay_out(11);
      enemy.flags() = c.flags;
      enemy.ai_flags() = c.ai_flags;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = c.airborne;
      calls = Calls{};
      calls.floor = c.floor, calls.floor_y = c.floor_y;
      // The final states 1, 13 and 0 in the cases are the ones written here; the 0 after wait
      // resume therefore comes from the recorder.
      calls.sets = {{kRoamBegin, 1}, {kPursueBegin, 13}, {"wait resume", 0}};
      EXPECT_EQ(call_root(row.address, c.initial), kScriptBlocked) << c.name;
      std::vector<std::string> runs = {probe};
      // The probe has to be the first call of each case, before any handler.
      runs.insert(runs.end(), c.runs.begin(), c.runs.end());
      EXPECT_EQ(calls.order, runs) << c.name;
      EXPECT_EQ(ai_state(script), c.state) << c.name;
      EXPECT_EQ(ai_counter(script), c.counter) << c.name;
      EXPECT_EQ(enemy.flags(), c.flags_after) << c.name;
      EXPECT_EQ(enemy.ai_flags(), c.ai_flags_after) << c.name;
      EXPECT_EQ(npc.flags(), c.npc_flags_after) << c.name;
      EXPECT_EQ(npc.pos().y(), c.y_after) << c.name;
      // The layout put 12 in the timer and another animation on the NPC, so both checks need a
      // real write by the reset.
      EXPECT_EQ(npc.state_timer(), 0) << c.name;
      EXPECT_EQ(npc.animation(), 0x003C0001u) << c.name;
    }
    // A repeat call with only the pursuit request leaves it.
    lay_out(11);
    enemy.flags() = 0x40000001;
    calls = Calls{};
    call_root(row.address, false);
    EXPECT_EQ(calls.order, std::vector<std::string>{kNotice});
    EXPECT_EQ(enemy.flags(), 0x40000001u);
  });
}

// The pause as the game counts it: the phase, the frame counter, the animation
// and the rotation after each call, and whether the call faced the NPC to 270.
struct PauseModel {
  // Phase 0 is the start, 1 the sway, 2 the spin's set-up, 3 the spin and 4 the end. The starting
  // values here must agree with what the test puts in the guest records.
  int32_t phase = 0, frames = 0;
  uint32_t animation = 0x003C0099;
  float rotation = 7.0f;
  int32_t state = 3;

  // One call; true when it faced the NPC to 270.
  int step(double increment, double limit) {
    // Counts the facings of this call; the test expects as many "face 270" entries.
    int faced = 0;
    // No return here: the first call sets up the pause and also makes the first sway frame.
    if (phase == 0) {
      phase = 1, frames = 0, animation = 0x3C000C, rotation = 0.0f;
      ++faced;
    }
    if (phase == 1) {
      // The sway repeats every 16 frames in four poses of four frames: middle, one side, middle,
      // the other side. Frame 21 has remainder 5 and shows 0x3C000B.
      const int r = frames % 16;
      animation = r < 4 ? 0x3C000C : r < 8 ? 0x3C000B : r < 12 ? 0x3C000C : 0x3C000D;
      // The 65th sway call only selects phase 2; the spin begins on the next call.
      if (++frames >= 65)
        phase = 2;
    } else if (phase == 2 || phase == 3) {
      // Phase 2 prepares the spin and turns in the same call, so it costs no frame.
      if (phase == 2)
        phase = 3, frames = 0, rotation = 0.0f, animation = 0x3C000C;
      // The sum is made in double and then narrowed, so the rounding has to match the step's float
      // rotation exactly.
      rotation = static_cast<float>(rotation + increment);
      // Landing on the limit is kept. With 45 and 90 the rotation goes 45, 90, then 135 less 90,
      // which is 45 again.
      if (rotation > limit)
        rotation = static_cast<float>(rotation - limit);
      // The 46th spin call sets phase 4 and falls into the end below, so the pause takes 65 + 46 =
      // 111 calls.
      if (++frames >= 46)
        phase = 4;
    }
    if (phase == 4) {
      rotation = 0.0f, state = 0;
      ++faced;
    }
    return faced;
  }
};

// The same records and layout, but its tests do not call stand_in_at, since the real pause step
// must run.
class GroovePause : public GrooveRoot {};

// Whole pauses of 111 calls in every room, each with its own spin constants.
TEST_F(GroovePause, SwaysThenSpinsThenEndsFacing270) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::find_npc_by_id.address,
                                       &guest::entry<&testing::find_npc_stand_in<5, kNpc>>);
    recomp::overlays::replace_function(call::npc_set_angle_and_facing.address, &guest::entry<&set_facing>);
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<GroovePauseCopy>>(kGrooveAiPauseStepCopies));
    ASSERT_EQ(std::size(kGrooveAiPauseStepCopies), 3u);
    // Increments that pass the limit now and then, and one that lands on it exactly.
    const std::pair<double, double> constants[] = {{37.25, 100.0}, {45.0, 90.0}, {120.5, 360.0}};
    size_t k = 0;
    for (const auto& row : kGrooveAiPauseStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&groove_ai_pause_step>(row, sections));
      // Fills the constants of each copy, this one included, with values that would spoil the
      // rotation at once. The row's own constants are stored afterwards and must stay after this
      // loop; a step reading another room's constants then fails.
      for (const auto& other : kGrooveAiPauseStepCopies) {
        guest::store<double>(rdram, other.values.spin_increment, 1.0e6);
        guest::store<double>(rdram, other.values.spin_limit, -1.0);
      }
      // One pair per row, which relies on the count of three asserted above.
      const auto [increment, limit] = constants[k++];
      guest::store<double>(rdram, row.values.spin_increment, increment);
      guest::store<double>(rdram, row.values.spin_limit, limit);
      lay_out(3);
      enemy.vars(kGroovePausePhase) = 0;
      // A stale count, so the check after the first call shows that phase 0 restarted it.
      enemy.vars(kGroovePauseFrames) = 99;
      npc.rotation().y() = 7.0f;
      PauseModel model;
      int calls_made = 0;
      // The model's state ends the loop, and the cap of 200 stops it if the model should never
      // finish.
      while (model.state == 3 && calls_made < 200) {
        const std::string where = "section " + std::to_string(row.section) + " call " + std::to_string(calls_made);
        calls = Calls{};
        const int faced = model.step(increment, limit);
        guest::call_copy<&groove_ai_pause_step>(rdram, row.address, script, NpcAiSettings(rdram, kSettings),
                                                AiTerritoryView(rdram, 0));
        ++calls_made;
        EXPECT_EQ(enemy.vars(kGroovePausePhase), model.phase) << where;
        EXPECT_EQ(enemy.vars(kGroovePauseFrames), model.frames) << where;
        EXPECT_EQ(npc.animation(), model.animation) << where;
        EXPECT_EQ(npc.rotation().y(), model.rotation) << where;
        EXPECT_EQ(ai_state(script), model.state) << where;
        // Builds a list of that many equal entries, which is empty for a call without a facing.
        EXPECT_EQ(calls.order, std::vector<std::string>(static_cast<size_t>(faced), "face 270")) << where;
      }
      EXPECT_EQ(calls_made, 111) << row.section;
      EXPECT_EQ(npc.yaw(), 270.0f) << row.section;
    }
  });
}

// A pause found ended ends at once; a phase past the end changes nothing.
TEST_F(GroovePause, APhaseOfFourEndsAtOnceAndOthersDoNothing) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::find_npc_by_id.address,
                                       &guest::entry<&testing::find_npc_stand_in<5, kNpc>>);
    recomp::overlays::replace_function(call::npc_set_angle_and_facing.address, &guest::entry<&set_facing>);
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<GroovePauseCopy>>(kGrooveAiPauseStepCopies));
    for (const auto& row : kGrooveAiPauseStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&groove_ai_pause_step>(row, sections));
      // Phase 4 is the end; 5 and -1 lie on either side of the known phases and must leave
      // everything as it was.
      for (const int32_t phase : {4, 5, -1}) {
        lay_out(3);
        enemy.vars(kGroovePausePhase) = phase;
        enemy.vars(kGroovePauseFrames) = 30;
        npc.rotation().y() = 12.5f;
        calls = Calls{};
        guest::call_copy<&groove_ai_pause_step>(rdram, row.address, script, NpcAiSettings(rdram, kSettings),
                                                AiTerritoryView(rdram, 0));
        const bool ends = phase == 4;
        EXPECT_EQ(calls.order, ends ? std::vector<std::string>{"face 270"} : std::vector<std::string>{}) << phase;
        EXPECT_EQ(npc.rotation().y(), ends ? 0.0f : 12.5f) << phase;
        EXPECT_EQ(ai_state(script), ends ? 0 : 3) << phase;
        // Ending does not put the phase back to 0, and the count and animation also stay as laid
        // out.
        EXPECT_EQ(enemy.vars(kGroovePausePhase), phase) << phase;
        EXPECT_EQ(enemy.vars(kGroovePauseFrames), 30) << phase;
        EXPECT_EQ(npc.animation(), 0x003C0099u) << phase;
      }
    }
  });
}

}  // namespace
}  // namespace groove_behaviour_test
}  // namespace game
