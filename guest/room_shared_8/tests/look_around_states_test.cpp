// The look-around start and the countdown to the walk home: every copy registered at its
// address in its section with the size of its code, its section brought in just before it
// is called through the lookup, each countdown copy reading a divisor of its own planted
// in its overlay, and the NPC and the AI words checked against worked values for draws
// that a stand-in hands out.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_states/enemy_ai.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/look_around_states.h"

namespace game {
namespace look_around_states_test {
namespace {

using guest::addr_t;

// Each test presets a script, an enemy and an NPC at fixed guest addresses, calls one registered
// copy, then compares the NPC and the AI words with values worked out by hand. The copy reaches
// the NPC only through the replaced lookup, and its random numbers come from a queue the test
// fills first. Both tests loop over all rows of a copy table and run the whole case table on each,
// so whatever a call changes must be preset again for every case.
constexpr addr_t kScript = 0x80380000, kEnemy = 0x80381000, kNpc = 0x80382000, kSettings = 0x80383000,
                 kAnimations = 0x80384000, kTerritory = 0x80385000;
constexpr int16_t kNpcId = 4;

std::vector<int32_t> npc_ids;
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}
std::vector<int32_t> draws, bounds;
// Records the bound asked for, then uses the number of bounds so far as the index into draws. The
// first call gets draws[0], the second draws[1], and a call beyond the queue makes at() throw.
void random_stand_in(uint8_t*, recomp_context* ctx) {
  bounds.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = draws.at(bounds.size() - 1);
}

class LookAroundStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    // The script's owner word holds the enemy record's address, which is how a copy gets from the
    // script to the enemy.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = kNpcId;
    enemy.animations() = kAnimations;
    enemy.territory() = kTerritory;
    // Every animation word carries its own index in the low digits, so the value found in the NPC
    // tells which entry was picked: 0x00C30001 is entry 1.
    for (int i = 0; i < 4; ++i)
      guest::store<int32_t>(rdram, kAnimations + 4 * static_cast<addr_t>(i), 0x00C30000 + i);
  }
  // The territory view passed here has address 0, so the territory record at kTerritory can be
  // found only through the enemy's pointer set in SetUp.
  template <auto Body, class Values>
  void call(const guest::CopyRow<Values>& row) {
    guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(LookAroundStates, EachLookAroundCopyTurnsTheNpcDrawsTheLooksAndMovesToItsNextState) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint32_t angle;  // bits
      int32_t turn_draw, look_draw;
      uint32_t want_angle;
      int32_t looks;
    };
    // The expected angle is the old one plus the draw less 90, brought into one turn: 350 + 180 -
    // 90 = 440, which becomes 80. The expected looks are 2 for the even draws (0, 1000) and 3 for
    // the odd ones (999, 1).
    const Case cases[] = {
        {"440 wraps", std::bit_cast<uint32_t>(350.0f), 180, 0, std::bit_cast<uint32_t>(80.0f), 2},
        {"-80 wraps", std::bit_cast<uint32_t>(10.0f), 0, 1000, std::bit_cast<uint32_t>(280.0f), 2},
        {"no turn", std::bit_cast<uint32_t>(45.0f), 90, 999, std::bit_cast<uint32_t>(45.0f), 3},
        // 350 + 2^-15 plus 180 rounds to 530 before the offset comes off: exactly 80.
        {"draw added first", 0x43AF0001, 180, 1, 0x42A00000, 3},
    };
    const auto sections = guest::testing::bind_copy_sections<LookAroundStartCopy>(kAiLookAroundStartCopies);
    for (const auto& row : kAiLookAroundStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_look_around_start>(row, sections, kAiLookAroundStartSize));
      // The cleft behaviour's rooms go on to state 5, the napping behaviour's to state 4.
      const int32_t next = row.section < 570 ? 5 : 4;
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        npc.yaw() = std::bit_cast<float>(c.angle);
        npc.state_timer() = -3;
        npc.move_speed() = 1.5f;
        ai_state(script) = 4;
        ai_counter(script) = 9;
        draws = {c.turn_draw, c.look_draw};
        // Clearing the bounds also rewinds the draw queue, since their count is its index.
        bounds.clear();
        npc_ids.clear();
        call<&ai_look_around_start>(row);
        EXPECT_EQ(npc_ids, std::vector<int32_t>{kNpcId}) << where;
        // Fixes the order as well as the bounds: the turn is drawn first, out of 180, then the
        // looks, out of 1000.
        EXPECT_EQ(bounds, (std::vector<int32_t>{180, 1000})) << where;
        // Compared as bits because the last case differs only in rounding: taking 90 off before
        // adding the draw would leave 80 + 2^-15.
        EXPECT_EQ(std::bit_cast<uint32_t>(npc.yaw().get()), c.want_angle) << where;
        EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
        EXPECT_EQ(ai_counter(script), c.looks) << where;
        EXPECT_EQ(ai_state(script), next) << where;
        // The timer and the speed were preset to odd values to show that this state leaves both
        // alone.
        EXPECT_EQ(npc.state_timer(), -3) << where;
        EXPECT_EQ(npc.move_speed(), 1.5f) << where;
      }
    }
  });
}

TEST_F(LookAroundStates, EachCountdownCopyEndsInTheWalkHomeAtItsOwnDivisorsSpeed) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int16_t timer;
      int32_t speed_word;
      int calls;  // the call that starts the walk
    };
    // A timer of 15 reaches zero on the 15th call, while one already at or below zero ends on the
    // first. A speed word of 0 still counts as an override and gives speed 0; only a negative one
    // falls back to the roam speed.
    const Case cases[] = {{"from 15", 15, 10, 15},
                          {"from 0", 0, 10, 1},
                          {"from -32767", -32767, 7, 1},
                          {"no territory speed", 2, -1, 2},
                          {"speed word 0", 1, 0, 1}};
    const auto sections = guest::testing::bind_copy_sections<CountdownToReturnCopy>(kAiCountdownToReturnCopies);
    for (const auto& row : kAiCountdownToReturnCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_countdown_to_return>(row, sections, kAiCountdownToReturnSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // A divisor of the copy's own: a shared constant would not give each room its speed.
        const double divisor = 3.0 + static_cast<double>(row.section % 7);
        guest::store<double>(rdram, row.values.divisor, divisor);
        EnemyTerritoryRecord(rdram, kTerritory).speed_override() = c.speed_word;
        NpcAiSettings(rdram, kSettings).roam_speed() = 1.75f;
        npc.state_timer() = c.timer;
        npc.animation() = 0x00C30009;
        npc.move_speed() = 0.5f;
        ai_state(script) = 40;
        // Runs the calls before the last one, 14 for a timer of 15 and none when calls is 1, and
        // checks that nothing but the countdown shows yet.
        for (int n = 1; n < c.calls; ++n) {
          call<&ai_countdown_to_return>(row);
          EXPECT_EQ(ai_state(script), 40) << where << " call " << n;
          EXPECT_EQ(npc.animation(), 0x00C30009u) << where;
          EXPECT_EQ(npc.move_speed(), 0.5f) << where;
        }
        call<&ai_countdown_to_return>(row);
        EXPECT_EQ(ai_state(script), 41) << where;
        EXPECT_EQ(npc.animation(), 0x00C30001u) << where;
        // The quotient is taken in double and rounded to float once, so exact equality can be
        // asked for. With a section remainder of 2 the divisor is 5, and a speed word of 10 gives
        // 2.0.
        const float want = c.speed_word < 0 ? 1.75f : static_cast<float>(c.speed_word / divisor);
        EXPECT_EQ(npc.move_speed(), want) << where;
      }
    }
  });
}

}  // namespace
}  // namespace look_around_states_test
}  // namespace game
