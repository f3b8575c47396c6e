// The tackling patroller's root, every room's copy called through the lookup with its
// section resident: its room's patrol and tackle copies are recording stand-ins that also
// note the NPC's height they find, the emote is a recording stand-in, and the calls of
// each state and each set-up are compared with the state table and the set-up as the
// game has them.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_states_testing/behaviour_root.h"
#include "recomp/overlays.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/rarir_patrol.h"
#include "room_shared_6/tackle.h"
#include "room_shared_7/ai_pause_start.h"
#include "script_interpreter/native.h"

namespace game {
namespace rarir_patrol_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kWalkStart,
  kWalkStep,
  kPauseStart,
  kPauseStep,
  kNextPoint,
  kWindupStart,
  kWindupStep,
  kDash,
  kRecover,
  kWaitResume,
  kCallees
};

// The NPC's height each handler found, in the order they ran.
std::vector<int16_t> heights_seen;

struct RarirPatrol {
  using Copy = RarirPatrolRootCopy;
  static constexpr auto kRoot = &RarirPatrolAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kRarirPatrolAIMainCopies; }
  static constexpr size_t kCopyCount = 5;
  static constexpr int kCallees = rarir_patrol_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{
      kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs, testing::kPatrolLayoutShift};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
    heights_seen.push_back(NpcRecord(rdram, kNpc).collision_height());
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<RarirPatrol>;
constexpr auto kStandIns = testing::recording_stand_ins<RarirPatrol>();

using testing::floor_answer;
using testing::probe_floor;

// The emotes shown: kind, height, frames.
std::vector<std::array<float, 3>> emotes;
void emote_at(guest::Rdram, int32_t kind, addr_t npc, int32_t zero, float height, float a, float b, float c,
              int32_t frames, addr_t word) {
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, -20.0f);
  EXPECT_NE(word, 0u);
  emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}

void RarirPatrol::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {
      copy.walk_start,   copy.walk_step,   copy.pause_start, copy.pause_step,   copy.next_point,
      copy.windup_start, copy.windup_step, copy.dash_step,   copy.recover_step, call::enemy_ai_wait_resume.address};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
  recomp::overlays::replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_at>);
}

constexpr int16_t kSavedHeight = 32;
constexpr int32_t kHeightWord = 0x00070000 | kSavedHeight;  // only the low half is put back
constexpr int16_t kLoweredHeight = 16;

class RarirPatrolRoot : public testing::BehaviourRootTest<RarirPatrol> {
 protected:
  // The ground scene with the NPC lowered by a dash, its own height in the enemy's word,
  // and the words the set-up clears holding values of their own.
  void lay_out(int32_t state) {
    lay_out_ground_scene(state, kAnimations, kNpc);
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.vars(kTackleHeightWord) = kHeightWord;
    enemy.vars(kRarirClearedWord) = 0x55;
    enemy.fixed_centre_on() = 1;
    enemy.battle_byte() = 3;
    NpcRecord(rdram, kNpc).collision_height() = kLoweredHeight;
    heights_seen.clear();
    emotes.clear();
    calls = Calls{};
  }
};

// Through the lookup, every handler address a room's root names is that family's copy,
// registered in the root's own section.
TEST_F(RarirPatrolRoot, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  using C = RarirPatrolRootCopy;
  const FamilyEntry families[] = {{&C::walk_start, &guest::copy_entry<&patrol_ai_walk_start>},
                                  {&C::walk_step, &guest::copy_entry<&patrol_ai_walk_step>},
                                  {&C::pause_start, &guest::copy_entry<&ai_pause_start>},
                                  {&C::pause_step, &guest::copy_entry<&patrol_ai_pause_step>},
                                  {&C::next_point, &guest::copy_entry<&patrol_ai_next_point>},
                                  {&C::windup_start, &guest::copy_entry<&tackle_windup_start>},
                                  {&C::windup_step, &guest::copy_entry<&tackle_windup_step>},
                                  {&C::dash_step, &guest::copy_entry<&tackle_dash_step>},
                                  {&C::recover_step, &guest::copy_entry<&tackle_recover_step>}};
  expect_callees_in_root_section(families);
}

struct DispatchCase {
  int32_t state;
  std::map<int, int32_t> sets;
  std::vector<int> runs;
  std::vector<int16_t> heights;  // the NPC's height each handler found
};

// Each state's handlers, the second of a pair whatever the first has set; the patrol's
// start puts the NPC's own height back between its two handlers, and nothing else touches
// the height.
TEST_F(RarirPatrolRoot, EveryCopyRunsTheHandlersOfItsState) {
  constexpr int16_t L = kLoweredHeight, S = kSavedHeight;
  const std::vector<DispatchCase> cases = {
      {0, {{kWalkStart, 1}}, {kWalkStart, kWalkStep}, {L, S}},
      {0, {{kWalkStart, 12}}, {kWalkStart, kWalkStep}, {L, S}},
      {1, {{kWalkStep, 2}}, {kWalkStep}, {L}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}, {L, L}},
      {2, {{kPauseStart, 0}}, {kPauseStart, kPauseStep}, {L, L}},
      {3, {{kPauseStep, 4}}, {kPauseStep}, {L}},
      {4, {{kNextPoint, 1}}, {kNextPoint}, {L}},
      {12, {{kWindupStart, 13}}, {kWindupStart, kWindupStep}, {L, L}},
      {12, {{kWindupStart, 0}}, {kWindupStart, kWindupStep}, {L, L}},
      {13, {{kWindupStep, 14}}, {kWindupStep}, {L}},
      {14, {{kDash, 15}}, {kDash}, {L}},
      {15, {{kRecover, 0}}, {kRecover}, {L}},  // state 0 runs on the next frame
      {99, {}, {kWaitResume}, {L}},
      {5, {}, {}, {}},
      {10, {}, {}, {}},  // the patrol's alert hop has no handler here
      {11, {}, {}, {}},
      {16, {}, {}, {}},
      {98, {}, {}, {}},
      {100, {}, {}, {}},
      {-1, {}, {}, {}},
  };
  for_every_copy([&](const guest::CopyRow<RarirPatrolRootCopy>& row) {
    for (const DispatchCase& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " sets " + std::to_string(c.sets.size());
      lay_out(c.state);
      calls.sets = c.sets;
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      expect_calls(c.runs, where);
      EXPECT_EQ(heights_seen, c.heights) << where;
      const EnemyRecord enemy(rdram, kEnemy);
      EXPECT_EQ(enemy.vars(kRarirClearedWord), 0x55) << where;  // no set-up on a later call
      EXPECT_EQ(enemy.fixed_centre_on(), 1) << where;
      EXPECT_TRUE(emotes.empty()) << where;
      EXPECT_TRUE(floor_answer.probes.empty()) << where;
    }
  });
}

// The set-up of the first call and of a suspend request: the height kept on the first
// call and put back every time, the emote on a request, the starting state and the bits.
TEST_F(RarirPatrolRoot, SetUpKeepsAndRestoresTheHeight) {
  struct Setup {
    bool initial;
    int32_t state_before;
    uint32_t ai_bits, flag_bits;  // the suspend request, the start in pursuit
    int32_t flag_word;            // the territory's, at +0x98
    int32_t state, saved;
    uint32_t ai_flags, enemy_flags, npc_flags;
    int32_t height_word;  // the enemy's word after the call
    int16_t height;       // the NPC's
    std::vector<std::array<float, 3>> emotes;
    std::vector<int> runs;
  };
  constexpr uint32_t k2 = kEnemyAiRestartWaiting, k3 = kEnemyAiNoResetEmote, k30 = kEnemyStartsPursuing;
  constexpr int16_t L = kLoweredHeight, S = kSavedHeight;
  // AI flags before: 0x2001; NPC flags before: 0xA01 (0x800 and 0x200 set).
  const std::vector<Setup> setups = {
      // The first call keeps the NPC's height as it is, sign-extended, and puts it back.
      {true, 3, 0, 0, 0, 0, 77, 0x2001 | k3, 0x100, 0x201, L, L, {}, {kWalkStart, kWalkStep}},
      {true, 3, 0, k30, 7, 12, 77, 0x2001 | k3, 0x100, 0x009, L, L, {}, {kWindupStart, kWindupStep}},
      {true, 3, k2, k30, 0, 99, 0, 0x2001 | k3, 0x100 | k30, 0x201, L, L, {{2.0f, L, 40.0f}}, {kWaitResume}},
      // A request during a dash: parked at once at the kept height, the emote shown there.
      {false, 14, k2, 0, 0, 99, 0, 0x2001, 0x100, 0x201, kHeightWord, S, {{2.0f, S, 40.0f}}, {kWaitResume}},
      {false, 14, k2, k30, 1, 99, 0, 0x2001, 0x100 | k30, 0x009, kHeightWord, S, {{2.0f, S, 40.0f}}, {kWaitResume}},
  };
  for_every_copy([&](const guest::CopyRow<RarirPatrolRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const ScriptInstance script(rdram, kScript);
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(s.state) +
                                " initial " + std::to_string(s.initial) + " flags " + std::to_string(s.flag_bits);
      lay_out(s.state_before);
      enemy.ai_flags() |= s.ai_bits;
      enemy.flags() |= s.flag_bits;
      testing::detection_block(rdram, RarirPatrol::kFrame).airborne() = s.flag_word;
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      EXPECT_EQ(ai_state(script), s.state) << where;
      EXPECT_EQ(ai_counter(script), s.saved) << where;
      EXPECT_EQ(enemy.ai_flags(), s.ai_flags) << where;
      EXPECT_EQ(enemy.flags(), s.enemy_flags) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(enemy.vars(kTackleHeightWord), s.height_word) << where;
      EXPECT_EQ(npc.collision_height(), s.height) << where;
      EXPECT_EQ(enemy.fixed_centre_on(), 0) << where;
      EXPECT_EQ(enemy.battle_byte(), 0) << where;
      EXPECT_EQ(enemy.vars(kRarirClearedWord), 0) << where;
      EXPECT_EQ(emotes, s.emotes) << where;
      expect_calls(s.runs, where);
      EXPECT_TRUE(floor_answer.probes.empty()) << where;  // no floor snap in this root
    }
    // A negative height is kept sign-extended.
    lay_out(3);
    npc.collision_height() = -2;
    call_root(row.address, true);
    EXPECT_EQ(enemy.vars(kTackleHeightWord), -2);
    EXPECT_EQ(npc.collision_height(), -2);
  });
}

}  // namespace
}  // namespace rarir_patrol_ai_main_test
}  // namespace game
