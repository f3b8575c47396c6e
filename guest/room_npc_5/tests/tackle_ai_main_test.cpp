// The tackle behaviour's root, every room's copy called through the lookup with its
// section resident: the base handlers, the room's tackle steps, the draws and the emote
// are recording stand-ins, and each case compares the calls and the records the root
// leaves with what the game does.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_npc_5/tackle_behaviour.h"
#include "script_interpreter/native.h"

namespace game {
namespace tackle_ai_main_test {
namespace {

using guest::addr_t;

// Every record the root reads lies between kScript and the end of kArgs, because lay_out clears
// just that span. A block placed outside it would carry values over from one case to the next.
constexpr addr_t kScript = 0x80330000;
constexpr addr_t kEnemy = 0x80330400;
constexpr addr_t kTerritory = 0x80330600;
constexpr addr_t kAnimations = 0x80330700;
constexpr addr_t kNpc = 0x80330800;
constexpr addr_t kSettings = 0x80330C00;
constexpr addr_t kArgs = 0x80330D00;

// The calls seen, the states a handler leaves, the draws it answers.
constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs};

struct Calls {
  std::vector<std::string> order;
  // Keyed by handler name: the state that handler writes before it returns. A handler with no
  // entry leaves the state as it found it.
  std::map<std::string, int32_t> sets;
  std::deque<int32_t> draws;
  std::vector<std::string> faults;
};
Calls calls;

void handled(guest::Rdram rdram, const std::string& name, addr_t script, addr_t settings, addr_t view) {
  calls.order.push_back(name);
  if (script != kScript || settings != kSettings)
    calls.faults.push_back(name + ": not (script, settings, view)");
  testing::check_territory_view(rdram, view, kFrame, name, calls.faults);
  // The state goes to kScript and not to the `script` argument, so a root that passes a wrong
  // pointer shows up as a fault without the write landing in some other record.
  if (const auto set = calls.sets.find(name); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
}
// The name is a template argument so that each handler gets a function of its own, with nothing in
// the call itself needed to tell them apart.
template <const char* Name>
void base(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  handled(rdram, Name, script.address(), settings.address(), view.address());
}
// The room's steps are installed under the raw recompiled signature, so the three arguments are
// read from r4 to r6, the first argument registers of the MIPS calling convention.
template <const char* Name>
void step(uint8_t* rdram, recomp_context* ctx) {
  handled(rdram, Name, static_cast<addr_t>(ctx->r4), static_cast<addr_t>(ctx->r5), static_cast<addr_t>(ctx->r6));
}
// Logs a different text for a wrong script, so the comparison of `order` fails without a separate
// check.
void wait_resume(guest::Rdram, ScriptInstance script) {
  calls.order.push_back(script.address() == kScript ? "wait resume" : "wait resume, another script");
}
// The bound is part of the logged text, so a case pins down both that a draw happened and its
// range.
int32_t draw(guest::Rdram, int32_t bound) {
  calls.order.push_back("random " + std::to_string(bound));
  if (calls.draws.empty()) {
    // A non-fatal failure, since a fatal gtest assertion cannot be used in a function that returns
    // a value. The 0 lets the root run on to its end.
    ADD_FAILURE() << "a draw more than the case gives";
    return 0;
  }
  const int32_t d = calls.draws.front();
  calls.draws.pop_front();
  return d;
}
// The arguments left unnamed are not checked. The others become one line of text, and %g prints a
// whole float without decimals, so a height of 18.0f reads "height 18".
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float a, float b, float c, int32_t frames,
           addr_t) {
  char text[120];
  std::snprintf(text, sizeof text, "emote %d at %s height %g (%g %g %g) frames %d", kind,
                npc == kNpc ? "the npc" : "another", height, a, b, c, frames);
  calls.order.push_back(text);
}

// Named arrays with static storage, because a string literal cannot be a template argument. The
// same names serve as the expected entries in `order` and as keys of `sets`.
constexpr char kRoamBegin[] = "roam begin", kRoam[] = "roam", kPauseBegin[] = "pause begin", kPause[] = "pause";
constexpr char kWindupStart[] = "windup start", kWindupStep[] = "windup step", kDashStep[] = "dash step",
               kRecoverStep[] = "recover step";

// The root follows its room's four steps in every overlay, 0x394 bytes past the first.
TEST(TackleRootCopies, NameTheirOwnRoomsSteps) {
  // Fatal, so that a table which has lost or gained a row stops the test before the rows are
  // looked at.
  ASSERT_EQ(std::size(kTackleAIMainCopies), 32u);
  for (const auto& row : kTackleAIMainCopies) {
    const TackleRootCopy& c = row.values;
    // For section 460, whose first step is at 0x80240310, this puts the root at 0x802406A4, just
    // after the last step at 0x80240624.
    EXPECT_EQ(row.address - c.windup_start, 0x394u) << row.section;
    EXPECT_LT(c.windup_start, c.windup_step) << row.section;
    EXPECT_LT(c.windup_step, c.dash_step) << row.section;
    EXPECT_LT(c.dash_step, c.recover_step) << row.section;
    EXPECT_LT(c.recover_step, row.address) << row.section;
  }
  // Two rooms written out from the steps' tables.
  const std::map<size_t, std::vector<addr_t>> rooms = {
      {460, {0x80242038, 0x80240310, 0x8024038C, 0x802404C0, 0x80240624}},
      {609, {0x80247A90, 0x80242298, 0x80242314, 0x80242448, 0x802425AC}}};
  for (const auto& row : kTackleAIMainCopies) {
    if (const auto it = rooms.find(row.section); it != rooms.end()) {
      const TackleRootCopy& c = row.values;
      // The list order is the form table, then the four steps in the order of their states, 12 to
      // 15. The rows of other sections are passed over.
      EXPECT_EQ((std::vector<addr_t>{c.form_table, c.windup_start, c.windup_step, c.dash_step, c.recover_step}),
                it->second)
          << row.section;
    }
  }
}

class TackleRoot : public guest::testing::GuestTest {
 protected:
  // A tackler between calls: not variant 6, no request, no hold.
  void lay_out(int32_t state) {
    // Cleared first, so that whatever the previous case or the root wrote is gone and the fields
    // not set below read 0.
    for (addr_t a = kScript; a < kArgs + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    // The settings are reached in two hops: the script points at kArgs, whose first word holds the
    // address of kSettings.
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    // Not 0, so that the emote request, which leaves the counter at 0, can be told from paths that
    // leave it alone.
    ai_counter(script) = 5;
    enemy.flags() = 0x1;
    enemy.npc_id() = 3;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    // Entry i holds 0x00550000 + 4 * i, so an animation found on the NPC afterwards names its
    // entry: 0x0055000C is entry 3.
    for (int i = 0; i < 11; ++i)
      enemy.animation(i) = static_cast<int32_t>(0x00550000 + 4 * i);
    enemy.ai_flags() = 0x2001;
    enemy.fixed_centre_on() = 1;
    // The high half is set so that a root which restored the whole word would not give 36, and 36
    // differs from the NPC's present 18 so that a restore is visible.
    enemy.vars(kTackleSavedHeight) = 0x00010024;  // the height is its low half, 36
    enemy.vars(kTackleVariant) = 2;
    enemy.vars(kTackleAltForm) = 0;
    // Neither 0 nor 1, the two values the root writes for a form, so a 9 afterwards means the byte
    // was not touched.
    enemy.battle_byte() = 9;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.detect_centre(0) = 40, territory.detect_centre(2) = -60;
    territory.detect_size_x() = 90, territory.detect_size_z() = 30, territory.detect_shape() = 1;
    territory.airborne() = 0;
    npc.flags() = 0x00040809;
    // Not among the eleven table entries, so any animation the root sets can be told from this
    // one.
    npc.animation() = 0x00550099;
    npc.state_timer() = 12;
    npc.collision_height() = 18;
  }
  int32_t call_root(addr_t address, bool initial) {
    // Goes through the guest address, so the section that owns the address has to be resident
    // before the call.
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  // The base handlers sit at one address for all rooms, while the four steps are replaced at the
  // addresses of the given row. Another room's row therefore needs its own call of this.
  static void stand_in_at(const TackleRootCopy& copy) {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<3, kNpc>>);
    replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&base<kRoamBegin>>);
    replace_function(call::enemy_ai_roam.address, &guest::entry<&base<kRoam>>);
    replace_function(call::enemy_ai_pause_begin.address, &guest::entry<&base<kPauseBegin>>);
    replace_function(call::enemy_ai_pause.address, &guest::entry<&base<kPause>>);
    replace_function(call::enemy_ai_wait_resume.address, &guest::entry<&wait_resume>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(copy.windup_start, &step<kWindupStart>);
    replace_function(copy.windup_step, &step<kWindupStep>);
    replace_function(copy.dash_step, &step<kDashStep>);
    replace_function(copy.recover_step, &step<kRecoverStep>);
  }

  // Views onto guest memory and not copies, so reading them after a call shows what the root has
  // written.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// Every room's root runs the handlers of each state on a repeat call, the second of the
// pairs 0 and 12 whatever the first has set, and nothing for the states it has none for.
TEST_F(TackleRoot, EveryCopyRunsTheHandlersOfItsState) {
  struct Dispatch {
    int32_t state;
    std::map<std::string, int32_t> sets;
    std::vector<std::string> runs;
  };
  // The second row has the roam begin leave 40, a state with no handler, and the roam must still
  // run. The states with an empty list sit mostly right beside handled ones, such as 11 and 16
  // around 12 to 15, to catch a range test that is off by one.
  const std::vector<Dispatch> cases = {
      {0, {{kRoamBegin, 1}}, {kRoamBegin, kRoam}},
      {0, {{kRoamBegin, 40}}, {kRoamBegin, kRoam}},
      {1, {}, {kRoam}},
      {2, {{kPauseBegin, 3}}, {kPauseBegin, kPause}},
      {3, {}, {kPause}},
      {12, {{kWindupStart, 13}}, {kWindupStart, kWindupStep}},
      {12, {{kWindupStart, 0}}, {kWindupStart, kWindupStep}},
      {13, {}, {kWindupStep}},
      {14, {}, {kDashStep}},
      {15, {}, {kRecoverStep}},
      {99, {}, {"wait resume"}},
      {4, {}, {}},
      {10, {}, {}},
      {11, {}, {}},
      {16, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  for (const auto& row : kTackleAIMainCopies) {
    // A child for each room, so that one room's resident section and replaced functions do not
    // remain for the next.
    EXPECT_CHILD_OK([&] {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<TackleRootCopy>>(kTackleAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&TackleAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const Dispatch& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        calls = Calls{};
        calls.sets = c.sets;
        // The root reports blocked in the states that run nothing too, so the script calls it
        // again on the next frame.
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        // Only state 0 restores the height between its two handlers; nothing else changes.
        EXPECT_EQ(npc.collision_height(), c.state == 0 ? 36 : 18) << where;
        EXPECT_EQ(npc.animation(), 0x00550099u) << where;
        EXPECT_EQ(enemy.battle_byte(), 9) << where;
        EXPECT_EQ(npc.flags(), 0x00040809u) << where;
      }
    });
  }
}

// The initial call's set-up and reset, the two requests and the reset a later emote
// request makes, on one room's copy.
TEST_F(TackleRoot, TheSetUpAndTheRequestsResetTheEnemy) {
  // One call with its starting flags and all it should leave. `reset` says whether the reset is
  // expected, and picks the group of checks below.
  struct Request {
    const char* name;
    bool initial;
    uint32_t flags, ai_flags;
    int32_t airborne;
    std::vector<std::string> runs;
    int32_t state, counter;
    uint32_t flags_after, ai_flags_after, npc_flags_after;
    bool reset;
  };
  // The emote over the NPC at its height as the reset has just restored it.
  const std::string first_shown = "emote 2 at the npc height 18 (1 2 -20) frames 40";
  const std::string shown = "emote 2 at the npc height 36 (1 2 -20) frames 40";
  // The emote request is bit 4 of the AI flags and the tackle request is 0x40000000 of the enemy
  // flags. With both set the emote wins: state 99, and the tackle bit stays. The initial call also
  // sets bit 8 of the AI flags, so 0x2005 becomes 0x2009, against 0x2001 on a later call. The
  // reset takes the NPC flags from 0x00040809 to 0x00040201 on the ground, but to 0x00040009 when
  // airborne, where 0x8 is kept and 0x200 is not set.
  const std::vector<Request> cases = {
      {"first call", true, 0x1, 0x2001, 0, {kRoamBegin, kRoam}, 0, 5, 0x1, 0x2009, 0x00040201, true},
      {"first call, airborne", true, 0x1, 0x2001, 3, {kRoamBegin, kRoam}, 0, 5, 0x1, 0x2009, 0x00040009, true},
      {"first call, tackle",
       true,
       0x40000001,
       0x2001,
       0,
       {kWindupStart, kWindupStep},
       12,
       5,
       0x1,
       0x2009,
       0x00040201,
       true},
      {"first call, both requests",
       true,
       0x40000001,
       0x2005,
       0,
       {first_shown, "wait resume"},
       99,
       0,
       0x40000001,
       0x2009,
       0x00040201,
       true},
      {"later emote request",
       false,
       0x40000001,
       0x2005,
       0,
       {shown, "wait resume"},
       99,
       0,
       0x40000001,
       0x2001,
       0x00040201,
       true},
      // No reset, so the hold of 4 holds this call.
      {"later tackle request", false, 0x40000001, 0x2001, 0, {}, 13, 5, 0x40000001, 0x2001, 0x00040809, false},
  };
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<TackleRootCopy>>(kTackleAIMainCopies));
    const auto& row = kTackleAIMainCopies[19];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    stand_in_at(row.values);
    for (const Request& c : cases) {
      // Starts in 13, which no reset leaves behind, so the expected 0, 12 and 99 each prove a
      // change and a remaining 13 proves there was none.
      lay_out(13);
      enemy.flags() = c.flags;
      enemy.ai_flags() = c.ai_flags;
      // A hold left standing would keep the handlers from running. The reset rows expect handlers
      // in the same call, so the hold has to be cleared before the dispatch.
      enemy.vars(kTackleHold) = 4;
      enemy.vars(kTackleAltForm) = 1;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = c.airborne;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, c.initial), kScriptBlocked) << c.name;
      EXPECT_EQ(calls.order, c.runs) << c.name;
      EXPECT_TRUE(calls.faults.empty()) << c.name;
      EXPECT_EQ(ai_state(script), c.state) << c.name;
      EXPECT_EQ(ai_counter(script), c.counter) << c.name;
      EXPECT_EQ(enemy.flags(), c.flags_after) << c.name;
      EXPECT_EQ(enemy.ai_flags(), c.ai_flags_after) << c.name;
      EXPECT_EQ(npc.flags(), c.npc_flags_after) << c.name;
      if (c.reset) {
        EXPECT_EQ(npc.state_timer(), 0) << c.name;
        EXPECT_EQ(enemy.fixed_centre_on(), 0) << c.name;
        // Entry 0 of the animation table filled by lay_out.
        EXPECT_EQ(npc.animation(), 0x00550000u) << c.name;
        EXPECT_EQ(enemy.vars(kTackleHold), 0) << c.name;
      } else {
        EXPECT_EQ(npc.state_timer(), 12) << c.name;
        EXPECT_EQ(enemy.vars(kTackleHold), 3) << c.name;
      }
      // The initial call saves the height it then restores; a later reset restores the saved one.
      EXPECT_EQ(npc.collision_height(), c.initial ? 18 : c.reset ? 36 : 18) << c.name;
      EXPECT_EQ(enemy.vars(kTackleSavedHeight), c.initial ? 18 : 0x00010024) << c.name;
      EXPECT_EQ(enemy.vars(kTackleAltForm), c.initial ? 0 : 1) << c.name;
      EXPECT_EQ(enemy.battle_byte(), c.initial ? 0 : 9) << c.name;
    }
  });
}

// The hold after a form change, variant 6's form changes at a pause and its twins of the
// normal-form animations, on one room's copy.
TEST_F(TackleRoot, VariantSixChangesFormAndHolds) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<TackleRootCopy>>(kTackleAIMainCopies));
    const auto& row = kTackleAIMainCopies[3];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    stand_in_at(row.values);

    // Seven calls of a hold of 7: six without a dispatch, then the change's animation gives
    // way and state 3 runs; a hold of 0 or below is left as it is.
    for (const uint32_t change : {0x0055002Eu, 0x0055002Fu, 0x00550010u}) {
      lay_out(3);
      enemy.vars(kTackleHold) = 7;
      npc.animation() = change;
      calls = Calls{};
      // The hold goes 7, 6, and so on down to 1 over these six calls. The seventh call brings it
      // to 0 and dispatches at once, with no further frame lost.
      for (int i = 1; i <= 6; ++i) {
        call_root(row.address, false);
        EXPECT_EQ(enemy.vars(kTackleHold), 7 - i);
        EXPECT_EQ(npc.animation(), change);
      }
      EXPECT_TRUE(calls.order.empty());
      call_root(row.address, false);
      EXPECT_EQ(calls.order, std::vector<std::string>{kPause});
      EXPECT_EQ(npc.animation(), change == 0x00550010u ? change : 0x0055000Cu);
    }
    // Only a positive hold counts down, so -3 neither blocks the dispatch nor moves toward 0.
    for (const int32_t hold : {0, -3}) {
      lay_out(1);
      enemy.vars(kTackleHold) = hold;
      calls = Calls{};
      call_root(row.address, false);
      EXPECT_EQ(calls.order, std::vector<std::string>{kRoam});
      EXPECT_EQ(enemy.vars(kTackleHold), hold);
    }

    // A call in state 2 whose pause begin moves on to state 3. A `draw` of -1 means that the root
    // must not draw at all.
    struct Pause {
      int32_t variant, alt, draw;
      std::vector<std::string> runs;
      int32_t alt_after;
      uint8_t form_after;
      uint32_t animation;
      int32_t hold;
    };
    // The form flips on a draw up to 32 and stays from 33 on. A flip from form 0 with a draw of 32
    // gives form 1, animation 0x0055002E and a hold of 7, and skips the pause handler for this
    // call. Without a flip variant 6 still writes its form to the battle byte, while variant 5
    // leaves the 9.
    const std::vector<Pause> pauses = {
        {6, 0, 32, {kPauseBegin, "random 100"}, 1, 1, 0x0055002E, 7},
        {6, 1, 0, {kPauseBegin, "random 100"}, 0, 0, 0x0055002F, 7},
        {6, 0, 33, {kPauseBegin, "random 100", kPause}, 0, 0, 0x00550099, 0},
        {6, 1, 100, {kPauseBegin, "random 100", kPause}, 1, 1, 0x00550099, 0},
        {5, 0, -1, {kPauseBegin, kPause}, 0, 9, 0x00550099, 0},
    };
    for (const Pause& p : pauses) {
      const std::string where = "variant " + std::to_string(p.variant) + " draw " + std::to_string(p.draw);
      lay_out(2);
      enemy.vars(kTackleVariant) = p.variant;
      enemy.vars(kTackleAltForm) = p.alt;
      calls = Calls{};
      calls.sets = {{kPauseBegin, 3}};
      if (p.draw >= 0)
        calls.draws = {p.draw};
      call_root(row.address, false);
      EXPECT_EQ(calls.order, p.runs) << where;
      EXPECT_EQ(enemy.vars(kTackleAltForm), p.alt_after) << where;
      EXPECT_EQ(enemy.battle_byte(), p.form_after) << where;
      EXPECT_EQ(npc.animation(), p.animation) << where;
      EXPECT_EQ(enemy.vars(kTackleHold), p.hold) << where;
      // The state stays 3 after a form change too, so the pause handler takes over once the hold
      // has run out.
      EXPECT_EQ(ai_state(script), 3) << where;
    }

    // In the alternate form the normal-form ids 0x550000 + 4, 12, 14, 16, 18, 22 and 24
    // become the next; every other id stays, and so do all of them in the normal form.
    for (uint32_t id = 0x00550000; id <= 0x0055001E; ++id) {
      const bool twin = id == 0x00550004 || id == 0x0055000C || id == 0x0055000E || id == 0x00550010 ||
                        id == 0x00550012 || id == 0x00550016 || id == 0x00550018;
      for (const int32_t alt : {0, 1}) {
        // State 30 is not one of those with a handler, so the animation seen afterwards comes from
        // the root's own form handling.
        lay_out(30);
        enemy.vars(kTackleVariant) = 6;
        enemy.vars(kTackleAltForm) = alt;
        npc.animation() = id;
        call_root(row.address, false);
        // In the alternate form 0x0055000C becomes 0x0055000D, while 0x0055000D itself stays, so a
        // replaced id is not moved on again by the next call.
        EXPECT_EQ(npc.animation(), alt != 0 && twin ? id + 1 : id) << std::hex << id << " alt " << alt;
        EXPECT_EQ(enemy.battle_byte(), alt) << std::hex << id;
      }
    }
    // The low halves 4 and 0x10 are ones that have a twin under 0x0055. With another high half
    // they must stay, so the match has to be on the whole id.
    for (const uint32_t id : {0x00560004u, 0x00540010u, 0x00000004u}) {
      lay_out(30);
      enemy.vars(kTackleVariant) = 6;
      enemy.vars(kTackleAltForm) = 1;
      npc.animation() = id;
      call_root(row.address, false);
      EXPECT_EQ(npc.animation(), id) << std::hex << id;
    }
  });
}

}  // namespace
}  // namespace tackle_ai_main_test
}  // namespace game
