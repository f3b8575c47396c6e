// The shared AI state handlers: every copy registered at its address in its section with
// the size of its code, its section brought in just before it is called through the
// lookup, and the NPC and the state word checked against worked values. Stand-ins find
// the NPC (seeing the id), hand out the random draws (seeing their bounds) and give the
// player's direction (seeing the two points); the angle arithmetic is the game's own.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/ai_states.h"

namespace game {
namespace ai_states_test {
namespace {

using guest::addr_t;

// Each record gets 0x1000 bytes of guest memory to itself, so a write to one cannot show up in
// another.
constexpr addr_t kScript = 0x80380000, kEnemy = 0x80381000, kNpc = 0x80382000, kSettings = 0x80383000,
                 kAnimations = 0x80384000, kPlayer = 0x80385000;
constexpr int16_t kNpcId = 9;
constexpr uint32_t kOtherFlags = 0x40001004;  // bits the hop leaves alone

std::vector<int32_t> npc_ids;
// Follows the MIPS call convention: the first argument arrives in r4 and the result leaves in r2.
// The cast to int32_t makes the address negative, so a wider register receives it sign-extended,
// as a MIPS register holds a 32-bit value.
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}
std::vector<int32_t> draws, bounds;
// The bound is recorded first, so bounds.size() - 1 is the index of this draw. A handler that
// draws more often than the case provides for makes at() throw instead of getting a made-up
// number. The two lists must be reset together or the index goes out of step.
void random_stand_in(uint8_t*, recomp_context* ctx) {
  bounds.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = draws.at(bounds.size() - 1);
}
// The player's direction handed out, and the points it was asked for.
float direction = 0.0f;
std::vector<std::array<float, 4>> points;
// With four float arguments the first two come in f12 and f14 and the other two as raw bits in r6
// and r7, hence the bit_cast: a plain conversion would turn the bit pattern itself into a number.
void angle_stand_in(uint8_t*, recomp_context* ctx) {
  points.push_back({ctx->f12.fl, ctx->f14.fl, std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                    std::bit_cast<float>(static_cast<uint32_t>(ctx->r7))});
  ctx->f0.fl = direction;
}

template <class Values>
std::string where(const char* name, const guest::CopyRow<Values>& row) {
  return std::string(name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
}

class AiStates : public guest::testing::GuestTest {
 protected:
  // The script leads to the enemy record through its owner id, and the enemy to the NPC id and the
  // animation list. Each of the eight list entries carries its own index in the low bits, so the
  // animation an NPC ends up with tells which entry was picked.
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = kNpcId;
    enemy.animations() = kAnimations;
    for (int i = 0; i < 8; ++i)
      guest::store<int32_t>(rdram, kAnimations + 4 * static_cast<addr_t>(i), 0x00B20000 + i);
  }
  // Brings the row's section in before each call and runs the handler registered at the row's
  // address; Body supplies the signature. The territory view is at address 0, as no territory is
  // laid out for these handlers. A section that was not bound makes sections.at throw.
  template <auto Body, class Values>
  void call(const guest::CopyRow<Values>& row, const std::map<size_t, addr_t>& sections) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }

  // The views are const but their fields are in guest memory, so the tests set up a record by
  // assigning through them and see what a handler wrote by reading the same view.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The timer becomes frames / 2 plus a draw asked for with the bound frames / 2 + 1, and the yaw
// moves toward the player by at most the limit, then wraps into one turn. With 30 frames and a
// draw of 16 the timer is 15 + 16 = 31; from 350 toward 10 the turn of 20 is cut to 15, and 365
// wraps to 5.
TEST_F(AiStates, EachPursueStartCopyDrawsTheLegTurnsByNoMoreThanItsLimitAndSetsState13) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    recomp::overlays::replace_function(call::angle_to_point.address, angle_stand_in);
    player_record_ptr.pointer(rdram) = kPlayer;
    struct Case {
      const char* name;
      int32_t frames, draw;
      float angle, target;
      int32_t limit;
      int16_t timer;
      float yaw;
    };
    // The last three numbers of a row are the limit, the timer and the yaw. At exactly 180 degrees
    // the turn goes downward, 0 - 15 giving 345. A limit of -10 is applied as it stands, so 100
    // becomes 90 though the player is at 110. For 0x10000 frames the half is 0x8000, which a
    // 16-bit timer holds as -32768.
    const Case cases[] = {
        {"wraps past 360", 30, 16, 350.0f, 10.0f, 15, 31, 5.0f},
        {"a turn of the limit reaches", 30, 0, 350.0f, 10.0f, 20, 15, 10.0f},
        {"wraps below 0", 7, 4, 10.0f, 350.0f, 15, 7, 355.0f},
        {"limit 0 keeps the angle", 1, 1, 100.0f, 200.0f, 0, 1, 100.0f},
        {"a negative limit turns away", 0, 0, 100.0f, 110.0f, -10, 0, 90.0f},
        {"straight behind", 198, 100, 0.0f, 180.0f, 15, 199, 345.0f},
        {"within the limit", 30, 0, 40.0f, 45.5f, 15, 15, 45.5f},
        // -5 / 2 truncates to -2: the draw is asked of -1.
        {"negative frames", -5, 1, 0.0f, 0.0f, 15, -1, 0.0f},
        {"timer past 16 bits", 0x10000, 0, 0.0f, 0.0f, 15, -32768, 0.0f},
    };
    const auto sections = guest::testing::bind_copy_sections<PursueStartCopy>(kAiPursueStartCopies);
    for (const auto& row : kAiPursueStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_pursue_start>(row, sections, kAiPursueStartSize));
      for (const Case& c : cases) {
        const std::string at = where(c.name, row);
        // The other variant's words hold values that would show.
        for (addr_t i = 0; i < NpcAiSettings::kSize; i += 4)
          guest::store<uint32_t>(rdram, kSettings + i, 0x42C60000);  // 99.0, or a large count
        // The offsets come from the row because the copies differ in where their settings keep
        // these three values. A handler reading at another variant's offset would get the filler.
        guest::store<float>(rdram, kSettings + row.values.pursuit_speed, 2.5f);
        guest::store<int32_t>(rdram, kSettings + row.values.turn_limit, c.limit);
        guest::store<int32_t>(rdram, kSettings + row.values.pursuit_frames, c.frames);
        npc.yaw() = c.angle;
        npc.pos().x() = 11.0f;
        npc.pos().y() = 7.0f;
        npc.pos().z() = -13.0f;
        npc.move_speed() = 0.0f;
        npc.flags() = kOtherFlags;
        PlayerRecord(rdram, kPlayer).pos_x() = 40.0f;
        PlayerRecord(rdram, kPlayer).pos_z() = 60.0f;
        ai_state(script) = kAiPursueBegin;
        direction = c.target;
        draws = {c.draw};
        npc_ids.clear();
        bounds.clear();
        points.clear();
        call<&ai_pursue_start>(row, sections);
        EXPECT_EQ(npc_ids, std::vector<int32_t>{kNpcId}) << at;
        EXPECT_EQ(bounds, std::vector<int32_t>{c.frames / 2 + 1}) << at;
        // The direction is asked for from the NPC to the player on the ground plane, x and z of
        // each. The y of 7 is in neither point.
        EXPECT_EQ(points, (std::vector<std::array<float, 4>>{{11.0f, -13.0f, 40.0f, 60.0f}})) << at;
        EXPECT_EQ(npc.state_timer(), c.timer) << at;
        EXPECT_EQ(npc.yaw(), c.yaw) << at;
        EXPECT_EQ(npc.animation(), 0x00B20003u) << at;
        EXPECT_EQ(npc.move_speed(), 2.5f) << at;
        EXPECT_EQ(npc.pos().y(), 7.0f) << at;
        EXPECT_EQ(npc.flags(), kOtherFlags) << at;
        EXPECT_EQ(ai_state(script), kAiPursue) << at;
      }
    }
  });
}

// Each step adds the speed to the height and then takes jump_scale from the speed. When the height
// is no longer above target y, the NPC is set to exactly that height, its speed is zeroed, flag
// 0x800 is cleared and the state moves on.
TEST_F(AiStates, EachAlertHopCopyRisesAndFallsAndLandsAtItsHeightInState12) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      float start, speed;
      int steps;  // the step on which the NPC lands
    };
    // From 0.0 the heights are 10, 18, 24, 28, 30, 30, 28, 24, 18, 10 and 0; from 0.1 the
    // rounding leaves the 11th a little above the landing height.
    const Case cases[] = {{"from 0", 0.0f, 10.0f, 11},
                          {"from 37.5", 37.5f, 10.0f, 11},
                          {"from 0.1", 0.1f, 10.0f, 12},
                          {"at rest", 5.0f, 0.0f, 1}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAiAlertHopStepCopies);
    for (const auto& row : kAiAlertHopStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_alert_hop_step>(row, sections, kAiAlertHopStepSize));
      for (const Case& c : cases) {
        const std::string at = where(c.name, row);
        npc.pos().y() = c.start;
        npc.target().y() = c.start;
        npc.vertical_speed() = c.speed;
        npc.jump_scale() = 2.0f;
        npc.flags() = kOtherFlags | 0x800;
        ai_state(script) = kAiNotice;
        // The expected values are stepped with the same float operations in the same order as the
        // hop, so exact comparison holds even from 0.1, where rounding decides the landing step.
        float height = c.start, speed = c.speed;
        for (int step = 1; step <= c.steps; ++step) {
          call<&ai_alert_hop_step>(row, sections);
          height += speed;
          speed -= 2.0f;
          // The landing step is left out because the sum no longer holds there: from 0.1 the 12th
          // step would reach about -11.9, while the NPC is put back at 0.1.
          if (step < c.steps) {
            EXPECT_EQ(npc.pos().y(), height) << at << " step " << step;
            EXPECT_EQ(npc.vertical_speed(), speed) << at << " step " << step;
            EXPECT_EQ(npc.flags(), kOtherFlags | 0x800) << at << " step " << step;
            EXPECT_EQ(ai_state(script), kAiNotice) << at << " step " << step;
          }
        }
        EXPECT_EQ(npc.pos().y(), c.start) << at;
        EXPECT_EQ(npc.vertical_speed(), 0.0f) << at;
        EXPECT_EQ(npc.flags(), kOtherFlags) << at;
        EXPECT_EQ(ai_state(script), kAiPursueBegin) << at;
      }
    }
    // Here the ids pile up over the whole test, so the list is checked for being non-empty first;
    // the loop alone would pass if no NPC had ever been looked up.
    EXPECT_FALSE(npc_ids.empty());
    for (const int32_t id : npc_ids)
      EXPECT_EQ(id, kNpcId);
  });
}

// The timer is lowered first and tested afterwards, and the state changes once the result is 0 or
// less. That is why a timer of 0 ends on its first call, at -1, just as a timer of 1 does at 0.
TEST_F(AiStates, EachCountdownCopyCountsTheTimerDownToState0) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int16_t timer;
      int calls;      // calls until state 0 (0: none of the three)
      int16_t after;  // the timer after the last call made
    };
    const Case cases[] = {{"from 3", 3, 3, 0},
                          {"from 1", 1, 1, 0},
                          {"from 0", 0, 1, -1},
                          // -32768 less 1 wraps to 32767: the countdown goes on.
                          {"wrapping", -32768, 0, 32765}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAiCountdownToRoamCopies);
    for (const auto& row : kAiCountdownToRoamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_countdown_to_roam>(row, sections, kAiCountdownToRoamSize));
      for (const Case& c : cases) {
        const std::string at = where(c.name, row);
        npc.state_timer() = c.timer;
        ai_state(script) = 14;
        // A case with 0 calls is run three times, and as n never equals 0 the state has to stay 14
        // throughout: -32768 goes to 32767, 32766 and 32765.
        const int limit = c.calls == 0 ? 3 : c.calls;
        for (int n = 1; n <= limit; ++n) {
          npc_ids.clear();
          call<&ai_countdown_to_roam>(row, sections);
          EXPECT_EQ(npc_ids, std::vector<int32_t>{kNpcId}) << at;
          EXPECT_EQ(ai_state(script), n == c.calls ? kAiRoamBegin : 14) << at << " call " << n;
        }
        EXPECT_EQ(npc.state_timer(), c.after) << at;
      }
    }
  });
}

}  // namespace
}  // namespace ai_states_test
}  // namespace game
