// The shared pause start: every copy registered at its address in its section with the
// size of its code, its section brought in just before it is called through the lookup,
// and the NPC's timer, yaw and animation and the behaviour's state checked against worked
// values for draws that stand-ins hand out (the stand-ins also see the bounds and the
// order of the draws and the id the NPC is looked up by).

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
#include "room_shared_7/ai_pause_start.h"

namespace game {
namespace ai_pause_start_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kEnemy = 0x80381000, kNpc = 0x80382000, kSettings = 0x80383000,
                 kAnimations = 0x80384000;
constexpr int16_t kNpcId = 7;

std::vector<int32_t> npc_ids;
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}
// The draws handed out in turn, and the bounds they were asked for.
std::vector<int32_t> draws, bounds;
void random_stand_in(uint8_t*, recomp_context* ctx) {
  bounds.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = draws.at(bounds.size() - 1);
}

class AiPauseStart : public guest::testing::GuestTest {};

TEST_F(AiPauseStart, EachCopyArmsTheTimerTurnsTheNpcAndMovesToState3) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    struct Case {
      const char* name;
      int32_t pause_frames;
      uint32_t yaw;  // bits of the yaw before
      int32_t timer_draw, turn_draw;
      int16_t timer;
      uint32_t want_yaw;
    };
    const Case cases[] = {
        {"even pause", 10, std::bit_cast<uint32_t>(100.0f), 3, 0, 8, std::bit_cast<uint32_t>(10.0f)},
        {"odd pause", 11, std::bit_cast<uint32_t>(100.0f), 6, 90, 11, std::bit_cast<uint32_t>(100.0f)},
        {"pause of 1", 1, std::bit_cast<uint32_t>(0.0f), 1, 180, 1, std::bit_cast<uint32_t>(90.0f)},
        {"pause of 0", 0, std::bit_cast<uint32_t>(0.0f), 0, 90, 0, std::bit_cast<uint32_t>(0.0f)},
        // -3 / 2 truncates to -1: the draw is asked of 0.
        {"negative pause", -3, std::bit_cast<uint32_t>(0.0f), 0, 90, -1, std::bit_cast<uint32_t>(0.0f)},
        {"turn below 0 wraps", 20, std::bit_cast<uint32_t>(10.0f), 0, 0, 10, std::bit_cast<uint32_t>(280.0f)},
        // 350 + 2^-15: the draw added first rounds 530 + 2^-15 to 530, so the turn comes to
        // 80 exactly (adding -90 + 180 at once would keep the fraction).
        {"draw added before the offset", 20, 0x43AF0001, 0, 180, 10, 0x42A00000},
        // Only the low 16 bits of the timer are kept.
        {"timer past 16 bits", 0x30000, std::bit_cast<uint32_t>(45.0f), 0x8000, 90, 0, std::bit_cast<uint32_t>(45.0f)},
    };
    const std::map<size_t, addr_t> sections =
        guest::testing::bind_copy_sections<guest::NoCopyValues>(kAiPauseStartCopies);
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const NpcAiSettings settings(rdram, kSettings);
    for (const Row& row : kAiPauseStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_pause_start>(row, sections, kAiPauseStartSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        script.ownerActorId() = static_cast<int32_t>(kEnemy);
        ai_state(script) = kAiPauseBegin;
        ai_counter(script) = 5;
        enemy.npc_id() = kNpcId;
        enemy.animations() = kAnimations;
        guest::store<int32_t>(rdram, kAnimations, 0x00A10002);
        guest::store<int32_t>(rdram, kAnimations + 4, 0x00A10003);
        settings.pause_frames() = c.pause_frames;
        npc.yaw() = std::bit_cast<float>(c.yaw);
        npc.animation() = 0x00A10009;
        npc.state_timer() = 77;
        npc.pos().x() = 12.5f;
        npc_ids.clear();
        bounds.clear();
        draws = {c.timer_draw, c.turn_draw};
        guest::call_copy<&ai_pause_start>(rdram, row.address, script, settings, AiTerritoryView(rdram, 0));
        EXPECT_EQ(npc_ids, std::vector<int32_t>{kNpcId}) << where;
        EXPECT_EQ(bounds, (std::vector<int32_t>{c.pause_frames / 2 + 1, 180})) << where;
        EXPECT_EQ(npc.state_timer(), c.timer) << where;
        EXPECT_EQ(std::bit_cast<uint32_t>(npc.yaw().get()), c.want_yaw) << where;
        EXPECT_EQ(npc.animation(), 0x00A10002u) << where;
        EXPECT_EQ(npc.pos().x(), 12.5f) << where;
        EXPECT_EQ(ai_state(script), kAiPause) << where;
        EXPECT_EQ(ai_counter(script), 5) << where;
      }
    }
  });
}

}  // namespace
}  // namespace ai_pause_start_test
}  // namespace game
