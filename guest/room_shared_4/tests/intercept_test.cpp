// The intercept behaviour's root and its short handlers, every room's copy called through
// the lookup with its section resident: the root's handlers are recording stand-ins at
// the addresses of its own room's copies, the handlers' services (the NPC lookup, the
// sight test, the sounds and the emote) recording stand-ins at theirs; each case's
// outcome is worked out from the behaviour's rules.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_4/intercept.h"
#include "script_interpreter/native.h"

namespace game {
namespace intercept_test {
namespace {

using guest::addr_t;

// The guest addresses of the records the tests build. lay_out zeroes each word from kScript up to
// just past kView, so a block placed outside that range would carry values from one case into the
// next.
constexpr addr_t kScript = 0x80300000, kEnemy = 0x80300400, kTerritory = 0x80300600, kNpc = 0x80300800,
                 kSettings = 0x80300C00, kArgs = 0x80300D00, kAnimations = 0x80300E00, kView = 0x80301000;
// The only id find_npc accepts without recording a fault; lay_out gives it to the enemy.
constexpr int16_t kNpcId = 4;
// A recognisable id for entry n of the enemy's animation table, so entry 8 reads 0x00C10008. The
// table has 16 entries, which leaves 0x00C100FF free to mean that a handler did not touch the
// animation.
constexpr uint32_t animation_id(int n) { return 0x00C10000u + static_cast<uint32_t>(n); }

struct World {
  std::vector<std::string> calls;
  std::vector<std::string> faults;
  std::map<std::string, int32_t> sets;
  bool sees = false;
  std::vector<float> sight;
  std::vector<std::vector<uint32_t>> emotes;
};
World world;

void saw(std::string call) { world.calls.push_back(std::move(call)); }

// Answers with the one NPC whatever the id, so the handler under test can carry on after a wrong
// lookup is noted.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (id != kNpcId)
    world.faults.push_back("NPC " + std::to_string(id) + " looked up");
  return NpcRecord(rdram, kNpc);
}
// Keeps the last sight query as three floats so that a test compares radius, look-ahead and flag
// in one step, then answers with what the case put in world.sees.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t flag) {
  if (view.address() != kView || enemy.address() != kEnemy)
    world.faults.push_back("the sight test's view or enemy");
  world.sight = {radius, ahead, static_cast<float>(flag)};
  saw("sees");
  return world.sees ? 1 : 0;
}
// Floats are kept as their bits, so one comparison of whole numbers covers the full argument list
// exactly. The last argument, an address, is left out of the row and only has to be non-zero.
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t x, float y, float z, float a, float b, int32_t frames,
           addr_t out) {
  world.emotes.push_back({static_cast<uint32_t>(kind), npc, static_cast<uint32_t>(x), std::bit_cast<uint32_t>(y),
                          std::bit_cast<uint32_t>(z), std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b),
                          static_cast<uint32_t>(frames)});
  if (out == 0)
    world.faults.push_back("the emote's word");
  saw("emote " + std::to_string(kind));
}
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  if (npc.address() != kNpc)
    world.faults.push_back("the sound's NPC");
  saw("sound " + std::to_string(id) + " " + std::to_string(flags));
}
// Changes neither the state nor the counter, so the 99 and the 0 that the suspend cases expect
// have to come from the root itself.
void wait_resume(guest::Rdram, ScriptInstance script) {
  if (script.address() != kScript)
    world.faults.push_back("wait resume: not the script");
  saw("wait resume");
}
// The emote the handlers show: (kind, the NPC, 0, the NPC's height 24, 1, 2, -20, frames).
std::vector<uint32_t> emote_of(int32_t kind, int32_t frames) {
  return {static_cast<uint32_t>(kind),
          kNpc,
          0,
          std::bit_cast<uint32_t>(24.0f),
          std::bit_cast<uint32_t>(1.0f),
          std::bit_cast<uint32_t>(2.0f),
          std::bit_cast<uint32_t>(-20.0f),
          static_cast<uint32_t>(frames)};
}

// The root's handlers, in the order of its record.
constexpr addr_t InterceptRootCopy::*kHandler[] = {
    &InterceptRootCopy::rest, &InterceptRootCopy::watch,  &InterceptRootCopy::reposition, &InterceptRootCopy::hold,
    &InterceptRootCopy::act,  &InterceptRootCopy::settle, &InterceptRootCopy::recheck};
constexpr const char* kHandlerName[] = {"rest", "watch", "reposition", "hold", "act", "settle", "recheck"};

template <int I>
void handler_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const std::string name = kHandlerName[I];
  const AiTerritoryView view(rdram, static_cast<addr_t>(ctx->r6));
  const EnemyTerritoryRecord territory(rdram, kTerritory);
  if (static_cast<addr_t>(ctx->r4) != kScript || static_cast<addr_t>(ctx->r5) != kSettings || view.chance() != 0 ||
      view.shape() != territory.detect_shape() || view.centre_x() != territory.detect_centre(0) ||
      view.centre_z() != territory.detect_centre(2) || view.size_x() != territory.detect_size_x() ||
      view.size_z() != territory.detect_size_z() || view.height_band() != 200.0f || view.flags() != 0)
    world.faults.push_back(name + ": not (script, settings, view)");
  saw(name);
  // Written last, as a real handler's state change would be seen by the root on return. With
  // reposition set to 11, for example, the root finds 11 and goes on to hold.
  if (const auto set = world.sets.find(name); set != world.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
}
template <size_t... I>
constexpr std::array<recomp_func_t*, sizeof...(I)> handler_stand_ins(std::index_sequence<I...>) {
  return {&handler_stand_in<static_cast<int>(I)>...};
}
constexpr auto kHandlerStandIns = handler_stand_ins(std::make_index_sequence<std::size(kHandler)>());

// Looks for a row matching both section and address. Matching the address alone would accept a
// root that names another room's handler.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names its own room's handler copies.
TEST(InterceptRootCopies, NameTheirOwnRoomsHandlers) {
  // The loop below would pass on a table with rows missing, so the number of rooms is pinned
  // first.
  ASSERT_EQ(std::size(kInterceptAIMainCopies), 10u);
  for (const auto& row : kInterceptAIMainCopies) {
    const size_t s = row.section;
    const InterceptRootCopy& c = row.values;
    EXPECT_TRUE(placed(kInterceptAiRestStepCopies, s, c.rest)) << s;
    EXPECT_TRUE(placed(kInterceptAiWatchStepCopies, s, c.watch)) << s;
    EXPECT_TRUE(placed(kInterceptAiRepositionStepCopies, s, c.reposition)) << s;
    EXPECT_TRUE(placed(kInterceptAiHoldStepCopies, s, c.hold)) << s;
    EXPECT_TRUE(placed(kInterceptAiActStepCopies, s, c.act)) << s;
    EXPECT_TRUE(placed(kInterceptAiSettleStepCopies, s, c.settle)) << s;
    EXPECT_TRUE(placed(kInterceptAiRecheckStepCopies, s, c.recheck)) << s;
  }
}

class Intercept : public guest::testing::GuestTest {
 protected:
  std::map<size_t, addr_t> set_up() {
    const auto sections = guest::testing::bind_copy_sections<InterceptRootCopy>(kInterceptAIMainCopies);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::enemy_ai_wait_resume.address, &guest::entry<&wait_resume>);
    return sections;
  }
  // Rebuilds everything for one case. It clears world as well, so a case must set world.sets or
  // world.sees after this call. The counter 7, the phase 9 and the animation 0x00C100FF are
  // markers: a handler that resets a field replaces its marker, and one that leaves it alone does
  // not.
  void lay_out(int32_t state) {
    world = World{};
    for (addr_t a = kScript; a < kView + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    ai_counter(script) = 7;
    enemy.npc_id() = kNpcId;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    for (int n = 0; n < 16; ++n)
      enemy.animation(n) = static_cast<int32_t>(animation_id(n));
    enemy.vars(kInterceptPhaseWord) = 9;
    territory.detect_centre(0) = -75;
    territory.detect_centre(2) = 310;
    territory.detect_size_x() = 90;
    territory.detect_size_z() = 45;
    territory.detect_shape() = 1;
    npc.animation() = 0x00C100FF;
    npc.collision_height() = 24;
    settings.roam_radius() = 70.0f;
    settings.roam_look_ahead() = 12.0f;
  }
  void expect_no_faults(const std::string& where) {
    EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
  }
  // Calls a handler's copy with the settings and a view of the test's own.
  template <auto Body, class Values>
  void call_handler(const guest::CopyRow<Values>& row) {
    guest::call_copy<Body>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
  }
  // These are handles onto guest memory, not copies: being const fixes the address, while writes
  // through them still change the record the guest code reads.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const EnemyTerritoryRecord territory{rdram, kTerritory};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// Every room's root runs the handler of its state, the watch after the rest whatever the
// rest set, and the chain from state 10 while each handler moves to the next state.
TEST_F(Intercept, EveryRootRunsItsStateAndTheChain) {
  struct Case {
    int32_t state;
    std::map<std::string, int32_t> sets;
    std::vector<std::string> calls;
  };
  // In the case starting at 11, hold stores 12, act runs and stores 13, then settle runs and
  // stores nothing, so recheck is not reached. Settle storing 12 does not send the chain back to
  // act. States with no handler, such as 2, 15 or -1, call nothing.
  const std::vector<Case> cases = {
      {0, {}, {"rest", "watch"}},
      {0, {{"rest", 1}}, {"rest", "watch"}},
      {1, {{"watch", 10}}, {"watch"}},
      {10, {}, {"reposition"}},
      {10, {{"reposition", 11}}, {"reposition", "hold"}},
      {10,
       {{"reposition", 11}, {"hold", 12}, {"act", 13}, {"settle", 14}, {"recheck", 0}},
       {"reposition", "hold", "act", "settle", "recheck"}},
      {11, {{"hold", 12}, {"act", 13}}, {"hold", "act", "settle"}},
      {12, {{"act", 12}}, {"act"}},
      {13, {{"settle", 12}}, {"settle"}},
      {14, {{"recheck", 15}}, {"recheck"}},
      {99, {}, {"wait resume"}},
      {2, {}, {}},
      {9, {}, {}},
      {15, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  for (const auto& row : kInterceptAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections = set_up();
      ASSERT_TRUE(guest::testing::expect_copy_entry<&InterceptAI_Main>(row, sections, kInterceptAIMainSize));
      for (size_t i = 0; i < std::size(kHandler); ++i)
        recomp::overlays::replace_function(row.values.*kHandler[i], kHandlerStandIns[i]);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        world.sets = c.sets;
        npc.state_timer() = 6;
        // Every case expects blocked, including states that run no handler: the behaviour does not
        // end by itself. The timer and phase checked below must survive a call that is neither a
        // start nor a suspend request.
        EXPECT_EQ(guest::call_copy<&InterceptAI_Main>(rdram, row.address, script, false), kScriptBlocked) << where;
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        EXPECT_EQ(npc.state_timer(), 6) << where;
        EXPECT_EQ(enemy.vars(kInterceptPhaseWord), 9) << where;
      }
      // The start, and the suspend request: both reset the state, the timer, the
      // animation and the phase; the request waits in state 99 that same call.
      struct Start {
        bool initial;
        uint32_t flags;
        std::vector<std::string> calls;
        int32_t state, counter;
        uint32_t flags_after;
      };
      // A plain start leaves the counter at 7, while the suspend request zeroes it. The request
      // wins when both come together, and only its own bit is cleared: 0x101 remains in the flags.
      const Start starts[] = {
          {true, 0x101, {"rest", "watch"}, 0, 7, 0x101},
          {false, 0x101 | kEnemyAiRestartWaiting, {"wait resume"}, 99, 0, 0x101},
          {true, 0x101 | kEnemyAiRestartWaiting, {"wait resume"}, 99, 0, 0x101},
      };
      for (const Start& s : starts) {
        const std::string where = "section " + std::to_string(row.section) + " start " + std::to_string(s.initial) +
                                  " flags " + std::to_string(s.flags);
        // Starting from the act's state makes the reset visible, since a root that ignored the
        // start would run act instead of rest and watch.
        lay_out(12);
        npc.state_timer() = 6;
        enemy.ai_flags() = s.flags;
        guest::call_copy<&InterceptAI_Main>(rdram, row.address, script, s.initial);
        expect_no_faults(where);
        EXPECT_EQ(world.calls, s.calls) << where;
        EXPECT_EQ(ai_state(script), s.state) << where;
        EXPECT_EQ(ai_counter(script), s.counter) << where;
        EXPECT_EQ(enemy.ai_flags(), s.flags_after) << where;
        EXPECT_EQ(npc.state_timer(), 0) << where;
        EXPECT_EQ(npc.animation(), animation_id(0)) << where;
        EXPECT_EQ(enemy.vars(kInterceptPhaseWord), 0) << where;
      }
    });
  }
}

TEST_F(Intercept, TheRestCountsOutAndTheWatchRaisesTheAlert) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    for (size_t i = 0; i < std::size(kInterceptAiRestStepCopies); ++i) {
      const auto& rest = kInterceptAiRestStepCopies[i];
      const auto& watch = kInterceptAiWatchStepCopies[i];
      // The two tables are walked by the same index, so this makes sure that both rows belong to
      // one room.
      ASSERT_EQ(rest.section, watch.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&intercept_ai_rest_step>(rest, sections, kInterceptAiRestStepSize));
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&intercept_ai_watch_step>(watch, sections, kInterceptAiWatchStepSize));
      const std::string section = "section " + std::to_string(rest.section);
      // The timer is tested before it is counted. A timer of 1 drops to 0 and the rest goes on;
      // the next call finds 0, moves to state 1 and resets the counter, phase and animation. A
      // negative timer ends the rest at once and keeps its value.
      for (const int16_t timer : {3, 1, 0, -2}) {
        const std::string where = section + " rest timer " + std::to_string(timer);
        lay_out(0);
        npc.state_timer() = timer;
        call_handler<&intercept_ai_rest_step>(rest);
        expect_no_faults(where);
        const bool over = timer <= 0;
        EXPECT_EQ(npc.state_timer(), over ? timer : timer - 1) << where;
        EXPECT_EQ(ai_state(script), over ? 1 : 0) << where;
        EXPECT_EQ(ai_counter(script), over ? 0 : 7) << where;
        EXPECT_EQ(enemy.vars(kInterceptPhaseWord), over ? 0 : 9) << where;
        EXPECT_EQ(npc.animation(), over ? animation_id(0) : 0x00C100FFu) << where;
      }
      // The delay is the signed low half of its word: 0x00030005 gives a timer of 5 and 0x0000FFFF
      // gives -1. When the player is not seen, the timer keeps the 3 set below.
      struct Watch {
        bool sees;
        int32_t delay_word;
        int16_t timer;
      };
      for (const Watch& w :
           {Watch{false, 5, 3}, Watch{true, 5, 5}, Watch{true, 0x00030005, 5}, Watch{true, 0x0000FFFF, -1}}) {
        const std::string where = section + " watch " + std::to_string(w.sees) + " " + std::to_string(w.delay_word);
        lay_out(1);
        npc.state_timer() = 3;
        enemy.vars(kInterceptDelayWord) = w.delay_word;
        world.sees = w.sees;
        call_handler<&intercept_ai_watch_step>(watch);
        expect_no_faults(where);
        // The radius and look-ahead come from the settings' roaming values, and the query is made
        // whether or not the player is seen.
        EXPECT_EQ(world.sight, (std::vector<float>{70.0f, 12.0f, 0.0f})) << where;
        EXPECT_EQ(npc.state_timer(), w.timer) << where;
        EXPECT_EQ(ai_counter(script), 7) << where;
        EXPECT_EQ(enemy.vars(kInterceptPhaseWord), 9) << where;
        if (!w.sees) {
          EXPECT_EQ(world.calls, std::vector<std::string>{"sees"}) << where;
          EXPECT_EQ(ai_state(script), 1) << where;
          EXPECT_EQ(npc.animation(), 0x00C100FFu) << where;
          continue;
        }
        EXPECT_EQ(world.calls, (std::vector<std::string>{"sees", "sound 802 0", "emote 0", "sound 756 2097152"}))
            << where;
        EXPECT_EQ(world.emotes, std::vector<std::vector<uint32_t>>{emote_of(0, 10)}) << where;
        EXPECT_EQ(npc.animation(), animation_id(8)) << where;
        EXPECT_EQ(ai_state(script), kInterceptReposition) << where;
      }
    }
  });
}

TEST_F(Intercept, TheClosingStepsCountTheirTimesAndPlayTheSequence) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    // The hold: the hidden flags cleared once the count is at or below the reveal word.
    struct Hold {
      int16_t timer;
      int32_t reveal;
      bool cleared, ended;
    };
    const Hold holds[] = {{5, 3, false, false}, {4, 3, true, false},   {1, -1, false, true},
                          {1, 0, true, true},   {0, 100, true, false}, {0, -2, false, false}};
    // The act: the count's animation and phase words and the end.
    struct Act {
      int16_t timer;
      int32_t end, animation, phase;
      uint32_t animation_after;
      int32_t phase_after;
      bool ended;
    };
    const Act acts[] = {
        {0, 5, 1, 2, animation_id(11), 9, false}, {1, 5, 1, 2, 0x00C100FFu, 3, false},
        {4, 5, 5, 5, animation_id(0), 4, true},   {0, 1, 1, 1, animation_id(0), 4, true},
        {0, -5, 7, 7, animation_id(0), 4, true},  {32767, 5, -32768, 9, animation_id(11), 9, false},
        {2, 9, 2, 2, 0x00C100FFu, 9, false},
    };
    // Index i is taken as the same room in all four tables, and the messages name the hold row's
    // section.
    for (size_t i = 0; i < std::size(kInterceptAiHoldStepCopies); ++i) {
      const auto& hold = kInterceptAiHoldStepCopies[i];
      const auto& act = kInterceptAiActStepCopies[i];
      const auto& settle = kInterceptAiSettleStepCopies[i];
      const auto& recheck = kInterceptAiRecheckStepCopies[i];
      ASSERT_TRUE(guest::testing::expect_copy_entry<&intercept_ai_hold_step>(hold, sections, kInterceptAiHoldStepSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&intercept_ai_act_step>(act, sections, kInterceptAiActStepSize));
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&intercept_ai_settle_step>(settle, sections, kInterceptAiSettleStepSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&intercept_ai_recheck_step>(recheck, sections,
                                                                                kInterceptAiRecheckStepSize));
      const std::string section = "section " + std::to_string(hold.section);
      for (const Hold& h : holds) {
        const std::string where = section + " hold " + std::to_string(h.timer) + " " + std::to_string(h.reveal);
        lay_out(11);
        npc.state_timer() = h.timer;
        enemy.vars(kInterceptRevealWord) = h.reveal;
        enemy.flags() = kInterceptHiddenFlags | 0x3;
        call_handler<&intercept_ai_hold_step>(hold);
        expect_no_faults(where);
        EXPECT_EQ(enemy.flags(), h.cleared ? 0x3u : kInterceptHiddenFlags | 0x3) << where;
        EXPECT_EQ(npc.state_timer(), h.ended ? 0 : h.timer - 1) << where;
        EXPECT_EQ(ai_state(script), h.ended ? kInterceptAct : kInterceptHold) << where;
        EXPECT_EQ(npc.animation(), h.ended ? animation_id(10) : 0x00C100FFu) << where;
      }
      for (const Act& a : acts) {
        const std::string where = section + " act " + std::to_string(a.timer) + " end " + std::to_string(a.end);
        lay_out(12);
        npc.state_timer() = a.timer;
        enemy.vars(kInterceptActEndWord) = a.end;
        enemy.vars(kInterceptActAnimationWord) = a.animation;
        enemy.vars(kInterceptActPhaseWord) = a.phase;
        call_handler<&intercept_ai_act_step>(act);
        expect_no_faults(where);
        EXPECT_EQ(npc.animation(), a.animation_after) << where;
        EXPECT_EQ(enemy.vars(kInterceptPhaseWord), a.phase_after) << where;
        EXPECT_EQ(ai_state(script), a.ended ? kInterceptSettle : kInterceptAct) << where;
        // Ending the act loads 8, the time the settle step then counts down. The cast keeps the
        // expected value in 16 bits, as the case starting at 32767 needs.
        EXPECT_EQ(npc.state_timer(), a.ended ? 8 : static_cast<int16_t>(a.timer + 1)) << where;
        EXPECT_EQ(world.emotes,
                  a.ended ? std::vector<std::vector<uint32_t>>{emote_of(3, 10)} : std::vector<std::vector<uint32_t>>{})
            << where;
      }
      // Only a count that lands on exactly 0 ends the settle. A timer of 1 does so and is reloaded
      // with 6, the low half of 0x00010006; a timer of 0 goes to -1 and stays in this state.
      for (const int16_t timer : {8, 1, 0}) {
        const std::string where = section + " settle " + std::to_string(timer);
        lay_out(13);
        npc.state_timer() = timer;
        enemy.vars(kInterceptRecheckWord) = 0x00010006;
        call_handler<&intercept_ai_settle_step>(settle);
        expect_no_faults(where);
        EXPECT_EQ(npc.state_timer(), timer == 1 ? 6 : timer - 1) << where;
        EXPECT_EQ(ai_state(script), timer == 1 ? kInterceptRecheck : kInterceptSettle) << where;
      }
      struct Recheck {
        int16_t timer;
        bool sees;
        std::vector<std::string> calls;
      };
      // The look happens once, on the call where the timer goes from 1 to 0. The state returns to
      // rest whether or not the player is seen; losing sight only adds emote 2. Timers 3 and 0
      // become 2 and -1 without a look.
      for (const Recheck& r : {Recheck{3, false, {}}, Recheck{0, false, {}}, Recheck{1, true, {"sees"}},
                               Recheck{1, false, {"sees", "emote 2"}}}) {
        const std::string where = section + " recheck " + std::to_string(r.timer) + " " + std::to_string(r.sees);
        lay_out(14);
        npc.state_timer() = r.timer;
        world.sees = r.sees;
        call_handler<&intercept_ai_recheck_step>(recheck);
        expect_no_faults(where);
        EXPECT_EQ(world.calls, r.calls) << where;
        const bool ended = r.timer == 1;
        EXPECT_EQ(npc.state_timer(), ended ? 0 : r.timer - 1) << where;
        EXPECT_EQ(ai_state(script), ended ? kInterceptRest : kInterceptRecheck) << where;
        // Before the end no sight query is made, so there is nothing recorded to compare.
        if (ended) {
          EXPECT_EQ(world.sight, (std::vector<float>{70.0f, 12.0f, 0.0f})) << where;
        }
        if (r.calls.size() == 2) {
          EXPECT_EQ(world.emotes, std::vector<std::vector<uint32_t>>{emote_of(2, 15)}) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace intercept_test
}  // namespace game
