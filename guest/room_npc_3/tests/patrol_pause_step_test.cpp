// The patrol's pause step (state 3), every room's copy called through the lookup with its
// section resident. Stand-ins find the NPC, answer the sight test, give the player's
// bearing, wrap angles, draw the case's numbers and record the emote and the sound.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {
namespace patrol_pause_step_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kEnemySettings = 0x80310500;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

// What the stand-ins answer and what they were asked.
struct World {
  bool sees = false;
  // The two lists advance together: the n-th bound asked for gets the n-th listed draw. Comparing
  // bounds afterwards checks both how many draws were made and the range of each.
  std::vector<int32_t> draws, bounds;
  int tests = 0, emotes = 0, sounds = 0;
  std::vector<std::string> faults;
};
World world;

NpcRecord find_pauser(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 14);
  return NpcRecord(rdram, kNpc);
}
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  ++world.tests;
  if (view.address() != kView || enemy.address() != kEnemy || radius != 70.0f || ahead != 9.5f || along_yaw != 0)
    world.faults.push_back("the sight test's arguments");
  return world.sees ? 1 : 0;
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t zero, float height, float a, float b, float c,
           int32_t frames, addr_t instance) {
  ++world.emotes;
  if (kind != 0 || npc != kNpc || zero != 0 || height != 26.0f || a != 1.0f || b != 2.0f || c != -20.0f ||
      frames != 15 || instance == 0)
    world.faults.push_back("the emote's arguments");
}
// The player's bearing by a rule of the test's own: (x2 - x1) + 2 (z2 - z1).
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  ++world.sounds;
  if (npc.address() != kNpc || id != 0x2F4 || flags != 0x200000u)
    world.faults.push_back("the sound's arguments");
}
float wrap(guest::Rdram, float angle) {
  // fmod keeps the sign of its input, so a negative remainder needs one full turn added. For
  // example, 359 + 180 = 539 gives 179, and -90 gives 270.
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
int32_t draw(guest::Rdram, int32_t bound) {
  world.bounds.push_back(bound);
  // The bound was pushed just above, so its position is size - 1. at() throws when the step draws
  // more often than the case lists, which keeps an unexpected draw from passing unnoticed.
  return world.draws.at(world.bounds.size() - 1);
}

struct PauseCase {
  const char* what;
  // Negative means the sight test is not made at all, even with the player in view. Both 0 and 5
  // lead to one test in the call.
  int32_t detect;  // the settings' detection switch
  bool sees;
  // A nonzero turning value holds the timer and the period count, but the sight test still comes
  // first and can end the pause. The timer is lowered and then compared with 0: 1 ends a period,
  // while 0 becomes -1 and does not.
  int16_t turning, timer;
  // Lowered when a period ends, and only a result of exactly 0 moves on to state 4. A count of 1
  // therefore finishes, while 0 becomes -1 and the pause goes on with a fresh period.
  int32_t periods;
  // Bit 0x1 selects state 10 on noticing the player, and without it the state is 12. Bit 0x10
  // keeps the NPC from turning about between periods.
  uint16_t behaviour;
  // A new period lasts half of this, rounded toward zero, plus a draw bounded by that half + 1.
  // With 30 the half is 15, the bound 16, and a draw of 7 gives 22; with -3 the half is -1, the
  // bound 0 and the timer -1.
  int32_t pause_frames;
  float yaw;
  std::vector<int32_t> draws;
  // What follows.
  int32_t state;
  int16_t timer_after;
  int32_t periods_after;
  float yaw_after;
  std::vector<int32_t> bounds;
  int tests, alarms;  // an alarm is the emote and the sound
};

// The player at (20, -4) and the NPC at (-12.5, 8): the bearing is 32.5 - 24 = 8.5.
const PauseCase kCases[] = {
    {"noticed: the hop", 0, true, 0, 1, 2, 0x1, 30, 270.0f, {}, 10, 1, 2, 8.5f, {}, 1, 1},
    {"noticed: the chase", 5, true, 0, 1, 2, 0x0, 30, 270.0f, {}, 12, 1, 2, 8.5f, {}, 1, 1},
    {"noticed while the sprite turns", 0, true, 3, 9, 2, 0x10, 30, 270.0f, {}, 12, 9, 2, 8.5f, {}, 1, 1},
    {"never watches", -1, true, 0, 5, 2, 0x1, 30, 270.0f, {}, 3, 4, 2, 270.0f, {}, 0, 0},
    {"the sprite turns: no count", 0, false, 3, 1, 1, 0x0, 30, 270.0f, {}, 3, 1, 1, 270.0f, {}, 1, 0},
    {"the last period ends", 0, false, 0, 1, 1, 0x0, 30, 270.0f, {}, 4, 0, 0, 270.0f, {}, 1, 0},
    {"an about-turn and a new period", 0, false, 0, 1, 3, 0x0, 30, 270.0f, {7}, 3, 22, 2, 90.0f, {16}, 1, 0},
    {"no about-turn", 0, false, 0, 1, 3, 0x10, 31, 270.0f, {16}, 3, 31, 2, 270.0f, {16}, 1, 0},
    {"359 turns to 179", -4, false, 0, 1, 2, 0x0, 1, 359.0f, {1}, 3, 1, 1, 179.0f, {1}, 0, 0},
    {"180 turns to 0", 0, false, 0, 1, 2, 0x0, 1, 180.0f, {0}, 3, 0, 1, 0.0f, {1}, 1, 0},
    {"90.5 turns to 270.5", 0, false, 0, 1, 2, 0x0, -3, 90.5f, {0}, 3, -1, 1, 270.5f, {0}, 1, 0},
    {"a timer at 0 wraps", 0, false, 0, 0, 2, 0x0, 30, 270.0f, {}, 3, -1, 2, 270.0f, {}, 1, 0},
    {"a count already 0 runs below", 0, false, 0, 1, 0, 0x0, 30, 270.0f, {0}, 3, 15, -1, 90.0f, {16}, 1, 0},
    {"a period still running", 0, false, 0, 6, 2, 0x0, 30, 270.0f, {}, 3, 5, 2, 270.0f, {}, 1, 0},
};

class PatrolPauseStep : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Clears the whole span that holds the records, so a field not set below reads as 0 and not as
    // whatever was there before.
    for (addr_t a = kScript; a < kView + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 14;
    enemy.settings() = kEnemySettings;
    npc.pos().x() = -12.5f, npc.pos().y() = 30.0f, npc.pos().z() = 8.0f;
    npc.collision_height() = 26;
    settings.chase_radius() = 70.0f;
    settings.chase_look_ahead() = 9.5f;
    // The pointer is aimed at the same record whose position is written next, so a read through
    // either one finds the player at (20, -4).
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_pauser>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
  }

  // These are handles onto guest memory, so const fixes the address and not the contents. They are
  // built before SetUp runs and need rdram to be usable by then.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

TEST_F(PatrolPauseStep, WatchesCountsAndTurnsAboutBetweenPeriods) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kPatrolAiPauseStepCopies));
    // Pins the table's size, since a loop over a shortened table would pass while covering fewer
    // rooms.
    ASSERT_EQ(std::size(kPatrolAiPauseStepCopies), 30u);
    for (const auto& row : kPatrolAiPauseStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&patrol_ai_pause_step>(row, sections));
      for (const PauseCase& c : kCases) {
        const std::string where = "section " + std::to_string(row.section) + ": " + c.what;
        // Filled by position, so the order here has to follow World's members. It also empties
        // bounds, which restarts the draws at the first one.
        world = World{c.sees, c.draws, {}, 0, 0, 0, {}};
        settings.detect_interval() = c.detect;
        settings.pause_frames() = c.pause_frames;
        npc.turn_angle() = c.turning;
        npc.state_timer() = c.timer;
        npc.yaw() = c.yaw;
        ai_counter(script) = c.periods;
        EnemySettingsRecord(rdram, kEnemySettings).ai_flags() = c.behaviour;
        ai_state(script) = 3;
        guest::call_copy<&patrol_ai_pause_step>(rdram, row.address, script, settings, AiTerritoryView(rdram, kView));
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(ai_counter(script), c.periods_after) << where;
        EXPECT_EQ(npc.yaw(), c.yaw_after) << where;
        EXPECT_EQ(world.bounds, c.bounds) << where;
        EXPECT_EQ(world.tests, c.tests) << where;
        EXPECT_EQ(world.emotes, c.alarms) << where;
        EXPECT_EQ(world.sounds, c.alarms) << where;
        EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
        // Height is no part of the pause, so it must come through unchanged in every case, alarms
        // and turns included.
        EXPECT_EQ(npc.pos().y(), 30.0f) << where;
      }
    }
  });
}

}  // namespace
}  // namespace patrol_pause_step_test
}  // namespace game
