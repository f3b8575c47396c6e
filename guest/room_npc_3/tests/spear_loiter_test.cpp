// The spear carrier's loiter, every room's copy called through the lookup with its section
// resident, one call a frame until the pause ends; the frames each routine and pose last
// are the game's, written here as numbers. Stand-ins find the NPC, draw the case's
// numbers, turn the NPC and record the closing effect.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/spear_loiter.h"

namespace game {
namespace spear_loiter_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kNpc = 0x80310800;

struct World {
  std::vector<int32_t> draws, bounds;
  int facings = 0;
  std::vector<std::array<float, 5>> effects;  // x, y, z, height, 0.0
  std::vector<std::string> faults;
};
World world;

NpcRecord find_loiterer(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 3);
  return NpcRecord(rdram, kNpc);
}
int32_t draw(guest::Rdram, int32_t bound) {
  world.bounds.push_back(bound);
  return world.draws.at(world.bounds.size() - 1);
}
void face(guest::Rdram, NpcRecord npc, float yaw) {
  ++world.facings;
  npc.yaw() = yaw;
  npc.facing_side() = 1;
  npc.facing_target() = 180;
}
void effect(guest::Rdram, int32_t kind, float x, float y, float z, float height, float zero, int32_t life) {
  if (kind != 0 || life != 10)
    world.faults.push_back("the closing effect's kind or life");
  world.effects.push_back({x, y, z, height, zero});
}

struct LoiterCase {
  const char* what;
  int32_t stage;
  std::vector<int32_t> draws;
  int32_t calls;      // until the AI state is 0 (or the calls made when it never is)
  int32_t turned_on;  // the call on which the angle becomes 90, 0 for none
  int32_t ai_state;   // after the last call
  int32_t stage_after;
  int facings, effects;
};

// Standing 51 calls, turning 61 (90 degrees on its 25th), closing 11.
const LoiterCase kCases[] = {
    {"one standing routine", 0, {49, 89}, 62, 0, 0, 7, 1, 1},
    {"one turning routine", 0, {50, 0}, 72, 25, 0, 7, 1, 1},
    {"standing twice, then turning", 0, {49, 94, 95, 89}, 62 + 62 + 72, 62 + 62 + 25, 0, 7, 1, 3},
    {"turning, then standing", 0, {100, 90, 89}, 72 + 62, 25, 0, 7, 1, 2},
    {"already finished", 7, {}, 1, 0, 0, 7, 0, 0},
    {"a sub-state past the last", 8, {}, 1, 0, 3, 8, 0, 0},
    {"a negative sub-state", -1, {}, 1, 0, 3, -1, 0, 0},
};

class SpearLoiter : public guest::testing::GuestTest {};

TEST_F(SpearLoiter, RunsItsRoutinesAndPosesForTheirFramesThenRoams) {
  EXPECT_CHILD_OK([&] {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (addr_t a = kScript; a < kNpc + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 3;
    npc.pos().x() = 7.0f, npc.pos().y() = -2.5f, npc.pos().z() = 40.0f;
    npc.collision_height() = 30;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_loiterer>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::npc_set_angle_and_facing.address, &guest::entry<&face>);
    replace_function(effects::spawn_effect_28.address, &guest::entry<&effect>);
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kRaderAzuAILoiterCopies));
    ASSERT_EQ(std::size(kRaderAzuAILoiterCopies), 6u);
    for (const auto& row : kRaderAzuAILoiterCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RaderAzuAI_Loiter>(row, sections));
      for (const LoiterCase& c : kCases) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        world = World{};
        world.draws = c.draws;
        enemy.vars(kLoiterStage) = c.stage;
        enemy.vars(kLoiterFrames) = 5;
        npc.yaw() = 10.0f;
        npc.facing_side() = 0;
        npc.facing_target() = 0;
        ai_state(script) = 3;
        int32_t calls = 0, turned_on = 0;
        while (calls < c.calls && ai_state(script) == 3) {
          ++calls;
          guest::call_copy<&RaderAzuAI_Loiter>(rdram, row.address, script, NpcAiSettings(rdram, 0),
                                               AiTerritoryView(rdram, 0));
          if (turned_on == 0 && npc.yaw() == 90.0f)
            turned_on = calls;
        }
        EXPECT_EQ(calls, c.calls) << where;
        EXPECT_EQ(turned_on, c.turned_on) << where;
        EXPECT_EQ(ai_state(script), c.ai_state) << where;
        EXPECT_EQ(enemy.vars(kLoiterStage), c.stage_after) << where;
        EXPECT_EQ(world.facings, c.facings) << where;
        EXPECT_EQ(world.effects.size(), static_cast<size_t>(c.effects)) << where;
        for (const auto& e : world.effects)
          EXPECT_EQ(e, (std::array<float, 5>{7.0f, -2.5f, 40.0f, 30.0f, 0.0f})) << where;
        EXPECT_EQ(world.bounds, std::vector<int32_t>(c.draws.size(), 100)) << where;
        EXPECT_TRUE(world.faults.empty()) << where;
        if (c.facings != 0) {
          // The turn to 90 is stored directly: the sprite's facing is the one the start set.
          EXPECT_EQ(npc.facing_side(), 1) << where;
          EXPECT_EQ(npc.facing_target(), 180) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace spear_loiter_test
}  // namespace game
