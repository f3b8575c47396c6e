// The patrol's pursue step (state 13), every room's copy called through the lookup with
// its section resident. Stand-ins find the NPC, answer the sight test, record the
// footsteps and the emote, and move the NPC by a rule of the test's own.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {
namespace patrol_pursue_step_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

struct World {
  bool sees = false;
  int tests = 0, emotes = 0;
  // Holds the mode of each footsteps call, so one comparison covers both the number of calls and
  // the mode asked for.
  std::vector<int32_t> footsteps;
  // An entry is added per move, which lets a lost leg prove that no move was made, and not merely
  // that the distance was zero.
  std::vector<std::array<float, 2>> moves;  // distance, heading
};
World world;

NpcRecord find_chaser(guest::Rdram rdram, int32_t id) {
  // The id comes from the enemy record that the script's owner field points to, so a match shows
  // that the step followed that chain.
  EXPECT_EQ(id, 8);
  return NpcRecord(rdram, kNpc);
}
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  ++world.tests;
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  EXPECT_EQ(radius, 120.0f);
  EXPECT_EQ(ahead, 14.0f);
  EXPECT_EQ(along_yaw, 1);  // along the NPC's angle, the way it runs
  return world.sees ? 1 : 0;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t zero, float height, float a, float b, float c,
           int32_t frames, addr_t instance) {
  ++world.emotes;
  // Losing the player shows kind 2, and nothing is shown while the chase goes on.
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(height, 18.0f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, -20.0f);
  EXPECT_EQ(frames, 15);
  // Only a nonzero address is required, as the place of the instance is not fixed by this test.
  EXPECT_NE(instance, 0u);
}
void footsteps(guest::Rdram, NpcRecord, int32_t mode) { world.footsteps.push_back(mode); }
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  world.moves.push_back({distance, heading});
  // A rule simple enough to predict: the distance goes onto x whatever the heading is. From 5.0 at
  // speed 6.5 the NPC lands on 11.5.
  npc.pos().x() = npc.pos().x() + distance;
}

// Adds nothing to the base fixture. The records and replacements are set up in the test body,
// inside the child process.
class PatrolPursueStep : public guest::testing::GuestTest {};

TEST_F(PatrolPursueStep, RunsTheLegWhileThePlayerIsInSightAndGivesUpOtherwise) {
  EXPECT_CHILD_OK([&] {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    const NpcAiSettings settings(rdram, kSettings);
    // Zeroes the records from the script up to the view, the animation table included, before the
    // few fields that matter are filled in.
    for (addr_t a = kScript; a < kView + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 8;
    enemy.animations() = kAnimations;
    // Gives each slot a value that carries its own index, so the animation found on the NPC tells
    // which slot was used.
    for (int i = 0; i < 8; ++i)
      enemy.animation(i) = 0x00A40000 + i;
    npc.collision_height() = 18;
    settings.chase_radius() = 120.0f;
    settings.chase_look_ahead() = 14.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_chaser>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::npc_surface_spawn_fx.address, &guest::entry<&footsteps>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiPursueStepCopies));
    ASSERT_EQ(std::size(kAiPursueStepCopies), 30u);
    struct Leg {
      // Decides the path alone: a lost player ends the pursuit whether the timer is 10 or -3.
      bool sees;
      // While the player is in sight, a timer above 0 is lowered and state 13 stays, even when 1
      // becomes 0. A timer already at 0 or below is left as it is and the state becomes 12, so the
      // change comes one step after the count reaches 0.
      int16_t timer;
      // Passed on as the distance of the move. At 0.0 the footsteps and the move are still
      // expected, so speed is no condition for running.
      float speed;
      int32_t state;
      int16_t timer_after;
      bool runs;
    };
    // The 0 and -5 legs still run on the step that changes to state 12. Both lost legs end with a
    // timer of 25, which replaces the old value and is not added to it.
    const Leg legs[] = {{true, 3, 6.5f, 13, 2, true},     {true, 0, 6.5f, 12, 0, true},
                        {true, -5, 6.5f, 12, -5, true},   {true, 1, 0.0f, 13, 0, true},
                        {false, 10, 6.5f, 14, 25, false}, {false, -3, 6.5f, 14, 25, false}};
    for (const auto& row : kAiPursueStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_pursue_step>(row, sections));
      for (const Leg& leg : legs) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(leg.timer) +
                                  (leg.sees ? " in sight" : " lost");
        world = World{};
        world.sees = leg.sees;
        npc.state_timer() = leg.timer;
        npc.move_speed() = leg.speed;
        // The step has to hand this on as the heading and leave it alone on both paths, since
        // pursuing does not turn the NPC toward the player.
        npc.yaw() = 147.0f;
        npc.pos().x() = 5.0f;
        // Starts on slot 3, so that staying on it while running and going to slot 0 on giving up
        // can be told apart.
        npc.animation() = 0x00A40003;
        ai_state(script) = 13;
        guest::call_copy<&ai_pursue_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
        EXPECT_EQ(world.tests, 1) << where;
        EXPECT_EQ(ai_state(script), leg.state) << where;
        EXPECT_EQ(npc.state_timer(), leg.timer_after) << where;
        EXPECT_EQ(npc.yaw(), 147.0f) << where;
        // Giving up does not clear the speed; the NPC stops because no move is made.
        EXPECT_EQ(npc.move_speed(), leg.speed) << where;
        if (leg.runs) {
          EXPECT_EQ(world.footsteps, std::vector<int32_t>{1}) << where;
          EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>{{leg.speed, 147.0f}})) << where;
          EXPECT_EQ(npc.pos().x(), 5.0f + leg.speed) << where;
          EXPECT_EQ(world.emotes, 0) << where;
          EXPECT_EQ(npc.animation(), 0x00A40003u) << where;
        } else {
          EXPECT_TRUE(world.footsteps.empty()) << where;
          EXPECT_TRUE(world.moves.empty()) << where;
          EXPECT_EQ(npc.pos().x(), 5.0f) << where;
          EXPECT_EQ(world.emotes, 1) << where;
          EXPECT_EQ(npc.animation(), 0x00A40000u) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace patrol_pursue_step_test
}  // namespace game
