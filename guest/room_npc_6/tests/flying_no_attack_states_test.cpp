// The flying no-attack behaviour's follow (state 13) and wait (state 20), every room's
// copy called through the lookup with its section resident; each copy's height-follow
// factor is a sentinel at its own address. Stand-ins find the NPC, answer the sight test
// and the floor probe, and record the moves and the emote.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_6/flying_no_attack.h"

namespace game {
namespace flying_no_attack_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310D00;

// The expected heights depend on this value. Being 6 to 10 above the player means a height of 56
// to 60, and a correction aims at the lower edge, 56.
constexpr float kPlayerY = 50.0f;
// Used in two results: the floor probe starts this far above the NPC's position, and the emote
// appears at this height.
constexpr int16_t kHeight = 20;

// The id must be the 7 that SetUp gives through own_enemy, so a step that looks up some other NPC
// fails here.
NpcRecord find_flyer(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 7);
  return NpcRecord(rdram, kNpc);
}

struct World {
  bool seen = true;
  bool floor_hit = false;
  float floor = 0.0f;
  int sights = 0;
  std::vector<std::array<float, 4>> probes;  // x, y, z, length
  std::vector<std::array<float, 2>> moves;   // distance, heading
  std::vector<std::array<float, 3>> emotes;  // kind, height, frames
};
World world;

// The radius and look-ahead must arrive as the two different values SetUp writes to the chase
// settings, so swapping them or reading another setting fails.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  ++world.sights;
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  EXPECT_EQ(radius, 44.0f);
  EXPECT_EQ(ahead, 12.5f);
  EXPECT_EQ(along_yaw, 1);
  return world.seen ? 1 : 0;
}
// Only records the call and leaves the NPC where it was, so a change in height after a step comes
// from the step itself.
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
}
// The coordinates and the length are passed by address and serve as both input and output. A hit
// replaces y with the floor's height and length with the distance down to it; a miss leaves them
// untouched.
int32_t probe_floor(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  // Read before the store below overwrites y, because the distance is measured from the starting
  // height. With the NPC at 30 and a floor at 35, the probe starts at 50 and reports 15.
  const float from = guest::load<float>(rdram, y);
  world.probes.push_back(
      {guest::load<float>(rdram, x), from, guest::load<float>(rdram, z), guest::load<float>(rdram, length)});
  // A hit is reported even when the floor lies beyond the length asked for, so the step has to
  // judge the returned distance itself.
  if (!world.floor_hit)
    return 0;
  guest::store<float>(rdram, y, world.floor);
  guest::store<float>(rdram, length, from - world.floor);
  return 1;
}
// Arguments with one expected value are checked here. The kind, height and frame count are kept as
// floats so that one array comparison covers them; such small integers convert exactly.
void emote_at(guest::Rdram, int32_t kind, addr_t npc, int32_t zero, float height, float a, float b, float c,
              int32_t frames, addr_t word) {
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, -20.0f);
  EXPECT_NE(word, 0u);
  world.emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}

class FlyingNoAttackStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 7, kView + 0x20);
    set_animations(enemy, kAnimations, 0x00D50000);
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 44.0f;
    settings.chase_look_ahead() = 12.5f;
    // Points the player pointer at the record whose height is set next, so a read through the
    // pointer finds 50.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_y() = kPlayerY;
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_flyer>);
    recomp::overlays::replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    recomp::overlays::replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
    recomp::overlays::replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_at>);
  }
  // Restores what a step may change, since the cases and the room copies run one after another on
  // the same records.
  void lay_out(int32_t state, float y, int16_t timer, uint32_t flags) {
    ai_state(script) = state;
    npc.flags() = flags;
    npc.pos().x() = -8.0f, npc.pos().y() = y, npc.pos().z() = 21.0f;
    npc.yaw() = 135.0f;
    npc.move_speed() = 2.5f;
    npc.collision_height() = kHeight;
    npc.collision_mask() = 0x40000;
    npc.state_timer() = timer;
    // Differs from the idle animation given in SetUp, so both keeping it and replacing it can be
    // seen.
    npc.animation() = 0x00E00003;
    // Starts away from zero so that the reset at the end of the wait shows.
    enemy.vars(kFlyingBobPhase) = 140;
    enemy.vars(kFlyingDetectHoldOff) = 0;
  }
  // Body names the handler, while the address selects which room's copy of it runs.
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// While the player stays in sight: one move along the yaw, the floor kept 1 below or the
// height drawn toward 6 to 10 above the player by the room's factor K, and the pursuit
// timer. The factors are chosen so that every expected height is exact.
TEST_F(FlyingNoAttackStates, FollowHoldsItsHeightAboveTheFloorOrThePlayer) {
  EXPECT_CHILD_OK([&] {
    struct Follow {
      float y;
      uint32_t flags;
      bool floor_hit;
      float floor;
      int16_t timer;
      // The expected height: `above_floor` when the floor is near, else y + shift x K.
      bool near_floor;
      // The shift is the full distance to 56, of which the step covers the fraction K: 56 - 64 =
      // -8, 56 - 40 = 16, 56 - 30 = 26.
      float above_floor, shift;
      int16_t timer_after;
      int32_t state_after;
    };
    // The timer is tested before it is lowered: 1 becomes 0 and stays in state 13, while 0 or -2
    // is left as it is and goes to state 12. For the floor, a distance of 15 or 19 from the
    // probe's start counts as near and 36 does not.
    const std::vector<Follow> cases = {
        {64.0f, 0, false, 0.0f, 5, false, 0.0f, -8.0f, 4, 13},                  // 14 above: drawn down by 8 K
        {40.0f, 0, false, 0.0f, 1, false, 0.0f, 16.0f, 0, 13},                  // 10 below the band: drawn up
        {56.0f, 0, false, 0.0f, 3, false, 0.0f, 0.0f, 2, 13},                   // 6 above: left alone
        {60.0f, 0, false, 0.0f, 3, false, 0.0f, 0.0f, 2, 13},                   // 10 above: left alone
        {56.0f, 0, true, 40.0f, 0, false, 0.0f, 0.0f, 0, 12},                   // floor 36 down: too far
        {30.0f, 0, true, 35.0f, 0, true, 36.0f, 0.0f, 0, 12},                   // floor 15 down: 1 above it
        {30.0f, 0, true, 31.0f, -2, true, 32.0f, 0.0f, -2, 12},                 // a floor above the NPC too
        {30.0f, kNpcNoDropToFloor, true, 35.0f, 9, false, 0.0f, 26.0f, 8, 13},  // no probe: the player
    };
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<FlyingNoAttackPursueCopy>>(kFlyingNoAttackAiPursueStepCopies));
    // Without this an empty table would pass, because the loop would check nothing.
    ASSERT_EQ(std::size(kFlyingNoAttackAiPursueStepCopies), 7u);
    double k = 0.25;
    for (const auto& row : kFlyingNoAttackAiPursueStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_no_attack_ai_pursue_step>(row, sections));
      // The other rooms' factors become 1000, so a copy that reads a factor not its own lands far
      // from the expected height.
      for (const auto& other : kFlyingNoAttackAiPursueStepCopies)
        guest::store<double>(rdram, other.values.height_follow_factor, 1000.0);
      // Cycles 0.5, 0.125, 0.25, so neighbouring rooms never share a factor.
      k = k == 0.25 ? 0.5 : k == 0.5 ? 0.125 : 0.25;
      guest::store<double>(rdram, row.values.height_follow_factor, k);
      for (const Follow& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " y " + std::to_string(c.y) + " floor " +
                                  std::to_string(c.floor_hit);
        lay_out(13, c.y, c.timer, c.flags);
        world = World{};
        world.floor_hit = c.floor_hit;
        world.floor = c.floor;
        step<&flying_no_attack_ai_pursue_step>(row.address);
        EXPECT_EQ(world.sights, 1) << where;
        EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>{{2.5f, 135.0f}})) << where;
        if ((c.flags & kNpcNoDropToFloor) != 0) {
          EXPECT_TRUE(world.probes.empty()) << where;
        } else {
          // From the NPC's top, its height and 3 more down.
          EXPECT_EQ(world.probes, (std::vector<std::array<float, 4>>{{-8.0f, c.y + 20.0f, 21.0f, 23.0f}})) << where;
        }
        // For example, a height of 64 with K at 0.5 gives 64 - 4 = 60.
        const float expected = c.near_floor ? c.above_floor : c.y + static_cast<float>(c.shift * k);
        EXPECT_EQ(npc.pos().y(), expected) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(ai_state(script), c.state_after) << where;
        EXPECT_EQ(npc.animation(), 0x00E00003u) << where;
        EXPECT_EQ(npc.yaw(), 135.0f) << where;
        EXPECT_TRUE(world.emotes.empty()) << where;
      }
    }
  });
}

// Losing the player: the emote, the idle animation, 30 frames of state 20 and the 30
// frames in which the flying steps do not look for the player; no move.
TEST_F(FlyingNoAttackStates, LosingThePlayerStartsTheWait) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<FlyingNoAttackPursueCopy>>(kFlyingNoAttackAiPursueStepCopies));
    for (const auto& row : kFlyingNoAttackAiPursueStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_no_attack_ai_pursue_step>(row, sections));
      const std::string where = "section " + std::to_string(row.section);
      // At 70 the NPC is 20 above the player, outside the band, so a height correction made after
      // losing sight would show. The timer of 6 likewise differs from the 30 expected afterwards.
      lay_out(13, 70.0f, 6, 0);
      world = World{};
      world.seen = false;
      step<&flying_no_attack_ai_pursue_step>(row.address);
      EXPECT_EQ(world.emotes, (std::vector<std::array<float, 3>>{{2.0f, 20.0f, 15.0f}})) << where;
      EXPECT_TRUE(world.moves.empty() && world.probes.empty()) << where;
      EXPECT_EQ(npc.pos().y(), 70.0f) << where;
      EXPECT_EQ(npc.state_timer(), 30) << where;
      EXPECT_EQ(npc.animation(), 0x00D50000u) << where;
      EXPECT_EQ(ai_state(script), 20) << where;
      EXPECT_EQ(enemy.vars(kFlyingDetectHoldOff), 30) << where;
    }
  });
}

// Each step lowers the timer and then tests the new value. Above zero the wait goes on; otherwise
// the state and the bob phase return to 0.
TEST_F(FlyingNoAttackStates, WaitCountsDownThenRoamsWithAFreshBob) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingNoAttackAiGiveUpWaitCopies));
    ASSERT_EQ(std::size(kFlyingNoAttackAiGiveUpWaitCopies), 7u);
    struct Wait {
      int16_t timer, timer_after;
      int32_t state_after, bob_after;
    };
    // A timer of 0 also ends the wait and is left at 0, not -1. The lowest 16-bit value wraps to
    // 32767 when lowered, which is positive, so the wait continues.
    const Wait waits[] = {{30, 29, 20, 140}, {2, 1, 20, 140}, {1, 0, 0, 0}, {0, 0, 0, 0}, {-32768, 32767, 20, 140}};
    for (const auto& row : kFlyingNoAttackAiGiveUpWaitCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_no_attack_ai_give_up_wait>(row, sections));
      for (const Wait& w : waits) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(w.timer);
        lay_out(20, 33.0f, w.timer, 0);
        world = World{};
        step<&flying_no_attack_ai_give_up_wait>(row.address);
        EXPECT_EQ(npc.state_timer(), w.timer_after) << where;
        EXPECT_EQ(ai_state(script), w.state_after) << where;
        EXPECT_EQ(enemy.vars(kFlyingBobPhase), w.bob_after) << where;
        EXPECT_EQ(npc.pos().y(), 33.0f) << where;
        EXPECT_EQ(npc.animation(), 0x00E00003u) << where;
        EXPECT_EQ(world.sights, 0) << where;
      }
    }
  });
}

}  // namespace
}  // namespace flying_no_attack_states_test
}  // namespace game
