// The Riz Eres' give-up states 14 to 17, every room's copy called through the lookup with
// its section resident; each copy's speed factor is a sentinel at its own address (the
// other copies' addresses hold another value). Stand-ins find the NPC, answer the wall
// probe and record the moves.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/rizere_behaviour.h"

namespace game {
namespace rizere_give_up_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;

constexpr float kYaw = 217.5f;
constexpr float kSpeed = 3.25f;

NpcRecord find_rizere(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 9);
  return NpcRecord(rdram, kNpc);
}

// What the wall probe answers, and what it and the move were given.
struct Probe {
  bool blocked = false;
  std::vector<float> factors, headings;
  std::vector<std::pair<float, float>> moves;  // distance, heading
  int bad_outputs = 0;
};
Probe probe;
int32_t steer(guest::Rdram rdram, NpcRecord npc, float factor, addr_t heading, addr_t a, addr_t b, addr_t c) {
  EXPECT_EQ(npc.address(), kNpc);
  probe.factors.push_back(factor);
  probe.headings.push_back(guest::load<float>(rdram, heading));
  probe.bad_outputs += (a != 0) + (b != 0) + (c != 0);
  guest::store<float>(rdram, heading, kYaw + 35.0f);  // a turned heading the run must not take
  return probe.blocked ? 1 : 0;
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  probe.moves.push_back({distance, heading});
}

// One frame of a handler: the state, timer and speed before and after.
struct GiveUpCase {
  int16_t timer;
  bool blocked;
  int16_t timer_after;
  int32_t state_after;
  int32_t animation_after;  // the entry, -1 for the NPC's own animation left alone
  bool scaled;              // the speed times the copy's factor
};

class RizEreGiveUp : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 9, kSettings + 0x40);
    set_animations(enemy, kAnimations, 0x00A10000);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_rizere>);
    recomp::overlays::replace_function(call::npc_steer_around_wall.address, &guest::entry<&steer>);
    recomp::overlays::replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
  }
  void lay_out(int32_t state, int16_t timer, bool blocked) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.yaw() = kYaw;
    npc.move_speed() = kSpeed;
    npc.animation() = 0x00B20007;
    probe = Probe{};
    probe.blocked = blocked;
  }
  // Runs every copy of a family through `cases` with state `state`; `factor` names the
  // copy's factor when the family has one.
  template <auto Body, class Values>
  void run_copies(std::span<const guest::CopyRow<Values>> rows, int32_t state, const std::vector<GiveUpCase>& cases,
                  bool moves, std::type_identity_t<addr_t (*)(const Values&)> factor) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      const double sentinel = 1.5 + 0.125 * static_cast<double>(row.section % 7) + row.address / 1e9;
      if (factor != nullptr) {
        for (const auto& other : rows)
          guest::store<double>(rdram, factor(other.values), 1000.0);
        guest::store<double>(rdram, factor(row.values), sentinel);
      }
      for (const GiveUpCase& c : cases) {
        const std::string where =
            "section " + std::to_string(row.section) + " at " + std::to_string(row.address) + " timer " +
            std::to_string(c.timer);
        lay_out(state, c.timer, c.blocked);
        guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, kSettings),
                               AiTerritoryView(rdram, 0));
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(ai_state(script), c.state_after) << where;
        EXPECT_EQ(npc.animation(), c.animation_after < 0 ? 0x00B20007u : 0x00A10000u + c.animation_after) << where;
        const float speed = c.scaled ? static_cast<float>(static_cast<double>(kSpeed) * sentinel) : kSpeed;
        EXPECT_EQ(npc.move_speed(), speed) << where;
        EXPECT_EQ(npc.yaw(), kYaw) << where;  // a run never turns
        if (moves) {
          // The probe looks speed times speed ahead along the heading, and only a free way moves.
          EXPECT_EQ(probe.factors, std::vector<float>{kSpeed}) << where;
          EXPECT_EQ(probe.headings, std::vector<float>{kYaw}) << where;
          EXPECT_EQ(probe.bad_outputs, 0) << where;
          const std::vector<std::pair<float, float>> expected =
              c.blocked ? std::vector<std::pair<float, float>>{} : std::vector<std::pair<float, float>>{{kSpeed, kYaw}};
          EXPECT_EQ(probe.moves, expected) << where;
        } else {
          EXPECT_TRUE(probe.factors.empty() && probe.moves.empty()) << where;
        }
      }
    }
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

addr_t factor_of(const RizEreGiveUpFactorCopy& copy) { return copy.factor; }

TEST_F(RizEreGiveUp, StartScalesTheChaseSpeedAndBeginsTheFirstRun) {
  EXPECT_CHILD_OK([&] {
    ASSERT_EQ(std::size(kRizereAiGiveUpStartCopies), 9u);
    // Whatever the timer held (the pursuit's 20, or 0), the first run lasts 5 frames.
    run_copies<&rizere_ai_give_up_start>(std::span<const guest::CopyRow<RizEreGiveUpFactorCopy>>(kRizereAiGiveUpStartCopies),
                                         kRizEreGiveUpStart,
                                         {{20, false, 5, 15, 12, true}, {0, true, 5, 15, 12, true}}, false, &factor_of);
  });
}

TEST_F(RizEreGiveUp, FirstRunMovesUntilItsTimerEndsThenScalesAgain) {
  EXPECT_CHILD_OK([&] {
    run_copies<&rizere_ai_give_up_first_run_step>(
        std::span<const guest::CopyRow<RizEreGiveUpFactorCopy>>(kRizereAiGiveUpFirstRunStepCopies),
        kRizEreGiveUpFirstRun,
        {{5, false, 4, 15, -1, false},
         {3, true, 2, 15, -1, false},  // a wall holds the NPC, the timer runs on
         {1, false, 10, 16, 11, true},
         {1, true, 10, 16, 11, true},
         {0, false, -1, 15, -1, false},  // exactly 0 ends it: from 0 it wraps
         {-5, false, -6, 15, -1, false}},
        true, &factor_of);
  });
}

TEST_F(RizEreGiveUp, SecondRunMovesAtTheSameSpeedThenRests) {
  EXPECT_CHILD_OK([&] {
    run_copies<&rizere_ai_give_up_second_run_step>(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kRizereAiGiveUpSecondRunStepCopies),
        kRizEreGiveUpSecondRun,
        {{10, false, 9, 16, -1, false}, {1, true, 30, 17, -1, false}, {1, false, 30, 17, -1, false},
         {0, true, -1, 16, -1, false}},
        true, nullptr);
  });
}

TEST_F(RizEreGiveUp, RestStandsStillThenRoamsAgain) {
  EXPECT_CHILD_OK([&] {
    run_copies<&rizere_ai_give_up_rest_step>(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kRizereAiGiveUpRestStepCopies), kRizEreGiveUpRest,
        {{30, false, 29, 17, -1, false}, {1, false, 0, 0, 0, false}, {0, false, -1, 17, -1, false}}, false, nullptr);
  });
}

// The timer is a 16-bit word: one below its lowest value wraps to the highest.
TEST_F(RizEreGiveUp, TheTimerWrapsAsASixteenBitWord) {
  EXPECT_CHILD_OK([&] {
    run_copies<&rizere_ai_give_up_rest_step>(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kRizereAiGiveUpRestStepCopies), kRizEreGiveUpRest,
        {{-32768, false, 32767, 17, -1, false}}, false, nullptr);
  });
}

// Each room's copy of a handler is the one its root's row names, in the root's section,
// and the room with two behaviours holds two copies of each, each with its own factors.
TEST(RizEreGiveUpCopies, EachRootNamesItsRoomsHandlers) {
  const auto placed = [](auto& rows, size_t section, addr_t address) {
    for (const auto& row : rows) {
      if (row.section == section && row.address == address)
        return true;
    }
    return false;
  };
  for (const auto& row : kRizEreWanderAIMainCopies) {
    EXPECT_TRUE(placed(kRizereAiGiveUpStartCopies, row.section, row.values.give_up_start)) << row.section;
    EXPECT_TRUE(placed(kRizereAiGiveUpFirstRunStepCopies, row.section, row.values.give_up_first_run)) << row.section;
    EXPECT_TRUE(placed(kRizereAiGiveUpSecondRunStepCopies, row.section, row.values.give_up_second_run)) << row.section;
    EXPECT_TRUE(placed(kRizereAiGiveUpRestStepCopies, row.section, row.values.give_up_rest)) << row.section;
  }
  // The first and second factors of one room and behaviour lie eight bytes apart.
  ASSERT_EQ(std::size(kRizereAiGiveUpStartCopies), std::size(kRizereAiGiveUpFirstRunStepCopies));
  for (size_t i = 0; i < std::size(kRizereAiGiveUpStartCopies); ++i) {
    const auto& start = kRizereAiGiveUpStartCopies[i];
    const auto& first = kRizereAiGiveUpFirstRunStepCopies[i];
    EXPECT_EQ(start.section, first.section);
    EXPECT_EQ(first.values.factor, start.values.factor + 8) << start.section;
  }
}

}  // namespace
}  // namespace rizere_give_up_states_test
}  // namespace game
