// The ranged attacker's root, called through the lookup with its room's section resident:
// the base enemy's states and the room's attack handlers are recording stand-ins, and the
// calls of each state are compared with the state table as the game has it; the
// throw decision of state 12 by the distance to the player, and the set-up on the first
// call and on a suspend request.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_6/ranged_attacker.h"
#include "script_interpreter/native.h"

namespace game {
namespace ranged_attacker_ai_main_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::set_animations;

using namespace room_npc_6_testing::root_layout;

enum Callee {
  kRoamBegin,
  kRoam,
  kPauseBegin,
  kPause,
  kNoticeBegin,
  kNotice,
  kPursueBegin,
  kPursue,
  kLoseTrack,
  kWaitResume,
  kWindupStart,
  kWindupStep,
  kRecoverStart,
  kWatch,
  kCountdown,
  kCallees
};
constexpr bool takes_script_alone(int i) { return i >= kWaitResume && i != kWindupStart; }

struct RangedAttacker {
  using Copy = RangedAttackRootCopy;
  static constexpr auto kRoot = &RangedAttackAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kRangedAttackAIMainCopies; }
  static constexpr size_t kCopyCount = 10;
  static constexpr int kCallees = ranged_attacker_ai_main_test::kCallees;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 40.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    if (handler != kWindupStart)
      return testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults, takes_script_alone(handler));
    // The chase test's radius and look-ahead as their bit patterns, then the view.
    const std::string who = "handler " + std::to_string(handler);
    if (static_cast<addr_t>(ctx->r4) != kScript)
      faults.push_back(who + ": not the script");
    if (static_cast<uint32_t>(ctx->r5) != std::bit_cast<uint32_t>(120.0f) ||
        static_cast<uint32_t>(ctx->r6) != std::bit_cast<uint32_t>(30.0f))
      faults.push_back(who + ": not the chase test's radius and look-ahead");
    testing::check_territory_view(rdram, static_cast<addr_t>(ctx->r7), kFrame, who, faults);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<RangedAttacker>;
constexpr auto kStandIns = testing::recording_stand_ins<RangedAttacker>();
float player_distance = 0.0f;  // what the distance stand-in answers

float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  if (x1 != 14.5f || z1 != 3.0f || x2 != -30.0f || z2 != 60.0f)
    calls.faults.push_back("the distance is not from the NPC to the player");
  return player_distance;
}

void RangedAttacker::stand_in_at(const Copy& copy) {
  const std::array<addr_t, kCallees> at = {call::enemy_ai_roam_begin.address,
                                           call::enemy_ai_roam.address,
                                           call::enemy_ai_pause_begin.address,
                                           call::enemy_ai_pause.address,
                                           call::enemy_ai_notice_begin.address,
                                           call::enemy_ai_notice.address,
                                           call::enemy_ai_pursue_begin.address,
                                           call::enemy_ai_pursue.address,
                                           call::enemy_ai_lose_track.address,
                                           call::enemy_ai_wait_resume.address,
                                           copy.windup_start,
                                           copy.windup_step,
                                           copy.recover_start,
                                           copy.watch_projectile,
                                           copy.countdown};
  for (size_t i = 0; i < at.size(); ++i)
    recomp::overlays::replace_function(at[i], kStandIns[i]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
  recomp::overlays::replace_function(call::planar_distance.address, &guest::entry<&distance>);
}

class RangedAttackerRoot : public testing::BehaviourRootTest<RangedAttacker> {
 protected:
  void lay_out(int32_t state) {
    lay_out_frame(state, 4, {-75, 310, 90, 40, 1});
    ai_counter(script) = 77;
    set_animations(enemy, kAnimations, 0x00C30000);
    enemy.ai_flags() = 0x2001;
    enemy.flags() = 0x00000100;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.airborne() = 0;
    npc.flags() = 0x00000A09;
    npc.state_timer() = 12;
    npc.animation() = 0x00C40009;
    npc.pos().x() = 14.5f, npc.pos().y() = -20.0f, npc.pos().z() = 3.0f;
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 120.0f, settings.chase_look_ahead() = 30.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = -30.0f;
    player_record(rdram).pos_z() = 60.0f;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

struct Dispatch {
  int32_t state;
  std::map<int, int32_t> sets;
  std::vector<int> runs;
  int32_t close_range = 0;
  float distance = 250.0f;
};

// The state table: the base pairs run their second handler whatever the first has set,
// the attack states their room's handler alone, the states without a handler nothing; in
// state 12 the throw decision comes first unless the player is within the close range, and
// the chase follows while the state still reads 12.
TEST_F(RangedAttackerRoot, TheCopyRunsTheHandlersOfItsState) {
  const std::vector<Dispatch> cases = {
      {0, {{kRoamBegin, 1}}, {kRoamBegin, kRoam}},
      {0, {{kRoamBegin, 3}}, {kRoamBegin, kRoam}},
      {1, {{kRoam, 12}}, {kRoam}},
      {2, {{kPauseBegin, 0}}, {kPauseBegin, kPause}},
      {3, {}, {kPause}},
      {10, {{kNoticeBegin, 11}}, {kNoticeBegin, kNotice}},
      {11, {{kNotice, 12}}, {kNotice}},
      {13, {{kPursue, 12}}, {kPursue}},
      {14, {{kLoseTrack, 0}}, {kLoseTrack}},
      {30, {{kWindupStep, 33}}, {kWindupStep}},
      {31, {{kRecoverStart, 33}}, {kRecoverStart}},
      {32, {}, {kWatch}},
      {33, {{kCountdown, 0}}, {kCountdown}},
      {99, {{kWaitResume, 0}}, {kWaitResume}},
      {4, {}, {}},
      {9, {}, {}},
      {15, {}, {}},
      {29, {}, {}},
      {34, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
      // No close range: the decision whatever the distance.
      {12, {{kWindupStart, 30}}, {kWindupStart}, 0, 1.0f},
      {12, {{kWindupStart, 33}}, {kWindupStart}, 0, 250.0f},
      {12, {}, {kWindupStart, kPursueBegin, kPursue}, 0, 250.0f},
      {12, {{kPursueBegin, 13}}, {kWindupStart, kPursueBegin, kPursue}, 0, 250.0f},
      // A player at the close range is chased; one beyond it sees the decision first.
      {12, {{kWindupStart, 30}}, {kPursueBegin, kPursue}, 100, 100.0f},
      {12, {{kWindupStart, 30}}, {kPursueBegin, kPursue}, 100, 40.0f},
      {12, {{kWindupStart, 30}}, {kWindupStart}, 100, 100.5f},
      {12, {}, {kWindupStart, kPursueBegin, kPursue}, 100, 100.5f},
  };
  for_every_copy([&](const guest::CopyRow<RangedAttackRootCopy>& row) {
    for (const Dispatch& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " close " + std::to_string(c.close_range) + " at " + std::to_string(c.distance) +
                                " sets " + std::to_string(c.sets.size());
      lay_out(c.state);
      enemy.vars(0) = c.close_range;
      calls = Calls{};
      calls.sets = c.sets;
      player_distance = c.distance;
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      expect_calls(c.runs, where);
      // A later call without a suspend request sets nothing up.
      EXPECT_EQ(npc.flags(), 0x00000A09u) << where;
      EXPECT_EQ(npc.state_timer(), 12) << where;
      EXPECT_EQ(npc.animation(), 0x00C40009u) << where;
    }
  });
}

// The standard set-up on the first call and on any call with a suspend request: state 0,
// the timer 0, the idle animation, the floor flags by the territory; a suspend request
// wins (state 99, saved state 0) over the start-in-pursuit bit, and both bits are cleared
// whichever was acted on.
TEST_F(RangedAttackerRoot, SetUpOnTheFirstCallAndOnASuspendRequest) {
  struct Setup {
    bool initial;
    uint32_t enemy_flags, ai_flags;
    int32_t airborne;
    std::vector<int> runs;
    int32_t state_after, saved_after;
    uint32_t npc_flags_after;
  };
  constexpr uint32_t kPursuit = 0x40000000;
  constexpr uint32_t kSuspend = 0x4;
  const std::vector<Setup> setups = {
      {true, 0x100, 0x2001, 0, {kRoamBegin, kRoam}, 0, 77, 0x00000201},
      {true, 0x100, 0x2001, 1, {kRoamBegin, kRoam}, 0, 77, 0x00000009},
      {true, 0x100 | kPursuit, 0x2001, 0, {kWindupStart, kPursueBegin, kPursue}, 12, 77, 0x00000201},
      {true, 0x100 | kPursuit, 0x2001 | kSuspend, 0, {kWaitResume}, 99, 0, 0x00000201},
      {false, 0x100, 0x2001 | kSuspend, 0, {kWaitResume}, 99, 0, 0x00000201},
      {false, 0x100 | kPursuit, 0x2001 | kSuspend, 1, {kWaitResume}, 99, 0, 0x00000009},
  };
  for_every_copy([&](const guest::CopyRow<RangedAttackRootCopy>& row) {
    for (const Setup& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(s.initial) +
                                " flags " + std::to_string(s.enemy_flags) + " ai " + std::to_string(s.ai_flags);
      lay_out(32);
      enemy.flags() = s.enemy_flags;
      enemy.ai_flags() = s.ai_flags;
      EnemyTerritoryRecord(rdram, kTerritory).airborne() = s.airborne;
      calls = Calls{};
      player_distance = 250.0f;
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      expect_calls(s.runs, where);
      EXPECT_EQ(ai_state(script), s.state_after) << where;
      EXPECT_EQ(ai_counter(script), s.saved_after) << where;
      EXPECT_EQ(enemy.flags(), 0x100u) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;
      EXPECT_EQ(npc.flags(), s.npc_flags_after) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
    }
  });
}

}  // namespace
}  // namespace ranged_attacker_ai_main_test
}  // namespace game
