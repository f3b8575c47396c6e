// The patrol behaviour's root, every room's copy called through the lookup with its
// section resident: every handler it may run is a recording stand-in at the address of
// that room's copy, and the calls of each state and of each reset are compared with the
// state table and the reset as the game has them. The floor probe is a stand-in
// that records what it is asked; the wait for a resume is the game's own.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_8/ai_states.h"
#include "script_interpreter/native.h"

namespace game {
namespace patrol_ai_main_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kAnimations = 0x80300500;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kArgs = 0x80300D00;

enum Callee {
  kWalkStart,
  kWalkStep,
  kPauseStart,
  kPauseStep,
  kNextPoint,
  kHopStart,
  kHopStep,
  kPursueStart,
  kPursueStep,
  kGiveUp,
  kRejoin,
  kCallees
};
constexpr addr_t PatrolRootCopy::*kCallee[] = {
    &PatrolRootCopy::walk_start,     &PatrolRootCopy::walk_step,    &PatrolRootCopy::pause_start,
    &PatrolRootCopy::pause_step,     &PatrolRootCopy::next_point,   &PatrolRootCopy::alert_hop_start,
    &PatrolRootCopy::alert_hop_step, &PatrolRootCopy::pursue_start, &PatrolRootCopy::pursue_step,
    &PatrolRootCopy::give_up_wait,   &PatrolRootCopy::rejoin_route};

struct Calls {
  std::vector<int> order;
  std::map<int, int32_t> sets;
  std::vector<std::string> faults;
};
Calls calls;

template <int I>
void stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.order.push_back(I);
  if (static_cast<addr_t>(ctx->r4) != kScript || static_cast<addr_t>(ctx->r5) != kSettings)
    calls.faults.push_back("handler " + std::to_string(I) + ": not (script, settings, view)");
  const AiTerritoryView view(rdram, static_cast<addr_t>(ctx->r6));
  if (view.chance() != 0 || view.shape() != 1 || view.centre_x() != -75 || view.centre_z() != 310 ||
      view.size_x() != 90 || view.size_z() != 40 || view.height_band() != 65.0f || view.flags() != 0)
    calls.faults.push_back("handler " + std::to_string(I) + ": the view differs");
  if (const auto set = calls.sets.find(I); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
}

template <size_t... I>
constexpr std::array<recomp_func_t*, sizeof...(I)> stand_ins(std::index_sequence<I...>) {
  return {&stand_in<static_cast<int>(I)>...};
}
constexpr auto kStandIns = stand_ins(std::make_index_sequence<kCallees>());

NpcRecord find_patroller(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -9);
  return NpcRecord(rdram, kNpc);
}

// The floor probe: what it was asked, and the floor it finds (none when not `hit`).
struct Probe {
  bool hit = true;
  float floor = 0.0f;
  std::vector<std::array<float, 4>> asked;  // x, y, z, length
  std::vector<uint32_t> masks;
};
Probe probe;
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  probe.masks.push_back(mask);
  probe.asked.push_back({guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
                         guest::load<float>(rdram, length)});
  if (!probe.hit)
    return 0;
  guest::store<float>(rdram, y, probe.floor);
  return 1;
}

template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names copies of its own room, and in the room with two roots each
// root the copies the game pairs with it.
TEST(PatrolRootCopies, NameTheirOwnRoomsHandlerCopies) {
  ASSERT_EQ(std::size(kPatrolNoAttackAIMainCopies), 30u);
  for (const auto& row : kPatrolNoAttackAIMainCopies) {
    const size_t s = row.section;
    const PatrolRootCopy& c = row.values;
    EXPECT_TRUE(placed(kPatrolAiWalkStartCopies, s, c.walk_start)) << s;
    EXPECT_TRUE(placed(kPatrolAiWalkStepCopies, s, c.walk_step)) << s;
    EXPECT_TRUE(placed(kAiPauseStartCopies, s, c.pause_start)) << s;
    EXPECT_TRUE(placed(kPatrolAiPauseStepCopies, s, c.pause_step)) << s;
    EXPECT_TRUE(placed(kPatrolAiNextPointCopies, s, c.next_point)) << s;
    EXPECT_TRUE(placed(kAiAlertHopStartCopies, s, c.alert_hop_start)) << s;
    EXPECT_TRUE(placed(kAiAlertHopStepCopies, s, c.alert_hop_step)) << s;
    EXPECT_TRUE(placed(kAiPursueStartCopies, s, c.pursue_start)) << s;
    EXPECT_TRUE(placed(kAiPursueStepCopies, s, c.pursue_step)) << s;
    EXPECT_TRUE(placed(kAiGiveUpWaitCopies, s, c.give_up_wait)) << s;
    EXPECT_TRUE(placed(kPatrolAiRejoinRouteCopies, s, c.rejoin_route)) << s;
  }
  // mac_01: the root at 0x80241C14 and its intro at 0x802460E4.
  const std::map<addr_t, std::array<addr_t, 5>> pairs = {
      {0x80241C14, {0x80241080, 0x80241480, 0x80241824, 0x8024189C, 0x80241AEC}},
      {0x802460E4, {0x80245550, 0x80245950, 0x80245CF4, 0x80245D6C, 0x80245FBC}}};
  int seen = 0;
  for (const auto& row : kPatrolNoAttackAIMainCopies) {
    if (row.section != 308)
      continue;
    ++seen;
    const PatrolRootCopy& c = row.values;
    const std::array<addr_t, 5> named = {c.walk_start, c.pause_start, c.alert_hop_step, c.pursue_start, c.give_up_wait};
    EXPECT_EQ(named, pairs.at(row.address)) << row.address;
  }
  EXPECT_EQ(seen, 2);
}

struct DispatchCase {
  int32_t state;
  std::map<int, int32_t> sets;
  std::vector<int> runs;
};

// A reset: the call, the requests and the territory's gravity word, and what follows.
struct ResetCase {
  const char* what;
  bool initial;
  uint32_t ai_flags, enemy_flags;
  int8_t suspended;
  int32_t no_gravity;
  bool floor_hit;
  std::vector<int> runs;
  int32_t state;
  uint32_t ai_flags_after, enemy_flags_after;
  float y;
};

class PatrolRoot : public guest::testing::GuestTest {
 protected:
  void lay_out(int32_t state) {
    for (addr_t a = kScript; a < kArgs + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    ai_counter(script) = 7;
    enemy.npc_id() = -9;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    for (int i = 0; i < 8; ++i)
      enemy.animation(i) = 0x00B30000 + i;
    territory.detect_centre_x() = -75;
    guest::store<int32_t>(rdram, kTerritory + 0x84, 555);  // read by no one
    territory.detect_centre_z() = 310;
    territory.detect_size_x() = 90;
    territory.detect_size_z() = 40;
    territory.detect_shape() = 1;
    npc.flags() = 0x00040A09;  // airborne, held above the floor, keeping its facing
    npc.pos().x() = 12.0f, npc.pos().y() = 40.5f, npc.pos().z() = -30.0f;
    npc.collision_height() = 24;
    npc.collision_mask() = 0x00040000;
    npc.state_timer() = 33;
    npc.animation() = 0x00B30007;
  }
  int32_t call_root(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  static void stand_in_at(const PatrolRootCopy& copy) {
    for (int i = 0; i < kCallees; ++i)
      recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_patroller>);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const PatrolTerritory territory{rdram, kTerritory};
};

TEST_F(PatrolRoot, EveryCopyRunsTheHandlersOfItsStateAndResets) {
  const std::vector<DispatchCase> dispatches = {
      {0, {{kWalkStart, 1}}, {kWalkStart, kWalkStep}},
      {0, {{kWalkStart, 1}, {kWalkStep, 2}}, {kWalkStart, kWalkStep}},
      {1, {{kWalkStep, 4}}, {kWalkStep}},
      {2, {{kPauseStart, 3}}, {kPauseStart, kPauseStep}},
      {2, {{kPauseStart, 7}}, {kPauseStart, kPauseStep}},  // the second runs whatever the first set
      {3, {}, {kPauseStep}},
      {4, {{kNextPoint, 1}}, {kNextPoint}},
      {10, {{kHopStart, 11}}, {kHopStart, kHopStep}},
      {11, {{kHopStep, 12}}, {kHopStep}},
      {12, {{kPursueStart, 13}}, {kPursueStart, kPursueStep}},
      {13, {{kPursueStep, 14}}, {kPursueStep}},
      {14, {{kGiveUp, 15}}, {kGiveUp}},
      {15, {{kRejoin, 1}}, {kRejoin}},
      {5, {}, {}},
      {7, {}, {}},
      {9, {}, {}},
      {16, {}, {}},
      {50, {}, {}},
      {98, {}, {}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  // Floors: 24 above the feet at the body's top; the probe finds 38.0 when it hits.
  const std::vector<ResetCase> resets = {
      {"a first call walks at once", true, 0x1, 0x0, 0, 0, true, {kWalkStart, kWalkStep}, 1, 0x1, 0x0, 38.0f},
      {"a first call pursues now", true, 0x0, 0x40000000, 0, 0, true, {kPursueStart, kPursueStep}, 13, 0x0, 0x0, 38.0f},
      {"a suspend resumes at once", false, 0x5, 0x0, 0, 0, false, {}, 0, 0x1, 0x0, 40.5f},
      {"a suspend waits while suspended", false, 0x4, 0x0, 3, 1, true, {}, 99, 0x0, 0x0, 38.0f},
      {"both requests: the suspend", true, 0x4, 0x40000001, 2, 0, true, {}, 99, 0x0, 0x40000001, 38.0f},
      {"no floor within reach", true, 0x0, 0x0, 0, 5, false, {kWalkStart, kWalkStep}, 1, 0x0, 0x0, 40.5f},
  };
  // One child a room: a stand-in stays at its address for the process, and one room's
  // root may lie where another room's handler does.
  for (const auto& row : kPatrolNoAttackAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections = guest::testing::bind_copy_sections(
          std::span<const guest::CopyRow<PatrolRootCopy>>(kPatrolNoAttackAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PatrolNoAttackAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const DispatchCase& c : dispatches) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        calls = Calls{};
        calls.sets = c.sets;
        probe = Probe{};
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        EXPECT_TRUE(probe.asked.empty()) << where;
        EXPECT_EQ(npc.flags(), 0x00040A09u) << where;
        EXPECT_EQ(npc.state_timer(), 33) << where;
        EXPECT_EQ(ai_counter(script), 7) << where;
      }
      for (const ResetCase& c : resets) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        lay_out(0);
        enemy.ai_flags() = c.ai_flags;
        enemy.flags() = c.enemy_flags;
        enemy.suspend_countdown() = c.suspended;
        territory.no_gravity() = c.no_gravity;
        calls = Calls{};
        calls.sets = {{kWalkStart, 1}, {kPursueStart, 13}};
        probe = Probe{c.floor_hit, 38.0f, {}, {}};
        EXPECT_EQ(call_root(row.address, c.initial), kScriptBlocked) << where;
        EXPECT_EQ(calls.order, c.runs) << where;
        EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(enemy.ai_flags(), c.ai_flags_after) << where;
        EXPECT_EQ(enemy.flags(), c.enemy_flags_after) << where;
        EXPECT_EQ(npc.state_timer(), 0) << where;
        EXPECT_EQ(npc.animation(), 0x00B30000u) << where;
        // Not airborne; held above the floor or falling onto it by the territory's word.
        EXPECT_EQ(npc.flags(), c.no_gravity != 0 ? 0x00040009u : 0x00040201u) << where;
        const std::vector<std::array<float, 4>> asked = {{12.0f, 64.5f, -30.0f, 100.0f}};
        EXPECT_EQ(probe.asked, asked) << where;
        EXPECT_EQ(probe.masks, std::vector<uint32_t>{0x00040000u}) << where;
        EXPECT_EQ(npc.pos().y(), c.y) << where;
        if (c.state == 99 || (!c.initial && c.runs.empty()))
          EXPECT_EQ(ai_counter(script), 0) << where;  // the suspend's second work word
        else
          EXPECT_EQ(ai_counter(script), 7) << where;
      }
    });
  }
}

}  // namespace
}  // namespace patrol_ai_main_test
}  // namespace game
